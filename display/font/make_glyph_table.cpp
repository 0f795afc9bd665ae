// Build-time tool: turns a Unifont .hex file into the glyph table of the built-in font, holding
// only the characters Shift JIS can express, indexed by their Shift JIS bytes. The program then
// finds a glyph with two array reads and never decodes text or parses the font at run time.
//
// Usage: ravik-make-glyph-table <unifont_jp.hex> <output.cpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/font/glyph_table_layout.h"
#include "platform/atomic_file.h"
#include "platform/sjis.h"

namespace {

using glyph_table::FULL_WIDTH_BYTES;
using glyph_table::HALF_WIDTH_BYTES;

struct HexGlyph {
    int widthPixels;                 // 8 or 16
    std::vector<std::uint8_t> rows;  // 16 rows of widthPixels / 8 bytes
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// Reads "CODE:BITMAP" lines; glyphs of any size other than 8 × 16 or 16 × 16 are skipped.
std::unordered_map<char32_t, HexGlyph> readHexFont(std::istream& in) {
    std::unordered_map<char32_t, HexGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string bitmap = line.substr(colon + 1);
        if (bitmap.size() != 32 && bitmap.size() != 64)
            continue;
        HexGlyph glyph{bitmap.size() == 32 ? 8 : 16, {}};
        bool valid = true;
        for (std::size_t i = 0; i + 1 < bitmap.size(); i += 2) {
            const int high = hexDigit(bitmap[i]);
            const int low = hexDigit(bitmap[i + 1]);
            if (high < 0 || low < 0)
                valid = false;
            glyph.rows.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        if (!valid)
            continue;
        glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = std::move(glyph);
    }
    return glyphs;
}

/// Byte 5Ch is the yen sign of JIS X 0201 on this machine: its key is marked ¥ and its screen
/// font shows ¥. iconv decodes it as the backslash of ASCII, so its glyph is taken from U+00A5.
constexpr int YEN_BYTE = 0x5C;
constexpr char32_t YEN_SIGN = 0x00A5;

/// Box-drawing and block characters join their neighbours, so a narrow one is stretched to the
/// full-width cell; any other narrow glyph is centred in it.
bool joinsNeighbours(char32_t codePoint) {
    return codePoint >= 0x2500 && codePoint <= 0x259F;
}

std::vector<std::uint8_t> toFullWidth(const HexGlyph& glyph, char32_t codePoint) {
    if (glyph.widthPixels == 16)
        return glyph.rows;
    std::vector<std::uint8_t> rows;
    for (const std::uint8_t narrow : glyph.rows) {
        unsigned wide = 0;
        if (joinsNeighbours(codePoint)) {
            for (int bit = 0; bit < 8; ++bit) {
                if (narrow & (0x80u >> bit))
                    wide |= 0xC000u >> (2 * bit);
            }
        } else {
            wide = static_cast<unsigned>(narrow) << 4;
        }
        rows.push_back(static_cast<std::uint8_t>(wide >> 8));
        rows.push_back(static_cast<std::uint8_t>(wide & 0xFF));
    }
    return rows;
}

void writeBytes(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ");
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X,", bytes[i]);
        out << text;
    }
    out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ravik-make-glyph-table <unifont .hex> <output .cpp>\n";
        return 2;
    }
    std::ifstream hexFile(argv[1]);
    if (!hexFile) {
        std::cerr << "ravik-make-glyph-table: cannot read " << argv[1] << "\n";
        return 1;
    }
    const auto font = readHexFont(hexFile);

    // Single bytes: each of the 256 has a slot; one without a narrow glyph stays empty (its
    // presence flag 0) and is drawn as the replacement box.
    std::vector<std::uint8_t> halfWidth(256 * HALF_WIDTH_BYTES, 0);
    std::vector<std::uint8_t> halfWidthPresent(256, 0);
    int halfWidthCount = 0;
    for (int byte = 1; byte < 256; ++byte) {
        if (platform::isSjisLeadByte(static_cast<std::uint8_t>(byte)))
            continue;
        const std::string character(1, static_cast<char>(byte));
        auto codePoint = platform::sjisCharToCodePoint(character);
        if (!codePoint)
            continue;
        if (byte == YEN_BYTE)
            codePoint = YEN_SIGN;
        const auto found = font.find(*codePoint);
        if (found == font.end() || found->second.widthPixels != 8)
            continue;
        std::copy(found->second.rows.begin(), found->second.rows.end(),
                  halfWidth.begin() + byte * HALF_WIDTH_BYTES);
        halfWidthPresent[byte] = 1;
        ++halfWidthCount;
    }

    // Two bytes: one index slot per lead and trail byte; glyphs are stored once each.
    std::vector<std::uint16_t> fullWidthIndex(glyph_table::FULL_WIDTH_SLOTS, glyph_table::NO_GLYPH);
    std::vector<std::uint8_t> fullWidth;
    std::unordered_map<char32_t, std::uint16_t> stored;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!platform::isSjisLeadByte(static_cast<std::uint8_t>(lead)))
            continue;
        for (int trail = glyph_table::FIRST_TRAIL; trail <= glyph_table::LAST_TRAIL; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const auto codePoint = platform::sjisCharToCodePoint(character);
            if (!codePoint)
                continue;
            const auto found = font.find(*codePoint);
            if (found == font.end())
                continue;
            auto [entry, isNew] = stored.try_emplace(
                *codePoint, static_cast<std::uint16_t>(fullWidth.size() / FULL_WIDTH_BYTES));
            if (isNew) {
                const auto rows = toFullWidth(found->second, *codePoint);
                fullWidth.insert(fullWidth.end(), rows.begin(), rows.end());
            }
            const auto slot =
                glyph_table::fullWidthSlot(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            fullWidthIndex[static_cast<std::size_t>(*slot)] = entry->second;
        }
    }

    std::ostringstream out;
    out << "// Generated by ravik-make-glyph-table from " << argv[1] << "; do not edit.\n"
        << "// " << halfWidthCount << " half-width and " << stored.size() << " full-width glyphs.\n"
        << "#include \"display/font/glyph_table_layout.h\"\n\nnamespace glyph_table {\n\n"
        << "extern const std::uint8_t HALF_WIDTH_PRESENT[256] = {";
    writeBytes(out, halfWidthPresent);
    out << "};\n\nextern const std::uint8_t HALF_WIDTH_GLYPHS[256 * HALF_WIDTH_BYTES] = {";
    writeBytes(out, halfWidth);
    out << "};\n\nextern const std::uint16_t FULL_WIDTH_INDEX[FULL_WIDTH_SLOTS] = {";
    for (std::size_t i = 0; i < fullWidthIndex.size(); ++i) {
        out << (i % 12 == 0 ? "\n    " : " ") << fullWidthIndex[i] << ",";
    }
    out << "\n};\n\nextern const std::uint8_t FULL_WIDTH_GLYPHS[" << fullWidth.size() << "] = {";
    writeBytes(out, fullWidth);
    out << "};\n\nextern const std::size_t FULL_WIDTH_GLYPH_COUNT = " << stored.size()
        << ";\n\n}  // namespace glyph_table\n";

    // Written as a whole: a build that fails half way must not leave a cut-off table behind.
    if (const auto written = platform::writeFileAtomically(argv[2], out.str()); !written) {
        std::cerr << "ravik-make-glyph-table: cannot write " << argv[2] << ": "
                  << platform::describeFailure(written, "unknown error") << "\n";
        return 1;
    }
    return 0;
}
