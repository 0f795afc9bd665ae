/*
 * Turns characters into cells of 8-bit coverage with FreeType and keeps them for reuse. open
 * starts the library and loads the regular and the bold face; render then looks a cell up by code
 * point, size and weight, and on a miss draws the glyph or a hollow box and stores it. What render
 * returns is a view into that cache, so trimCache must not run while a caller still reads one.
 * Library, faces and cache live together in one Faces object, which releases them in its
 * destructor.
 */
#include "display/outline/outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace display {
namespace {

/// Where the baseline stands in a cell, as a share of its height: the ideographic em box of the
/// CJK faces reaches 0.88 em above the baseline and 0.12 em below it, and the cell is one em tall.
constexpr double BASELINE_SHARE = 0.88;
/// Rendered cells kept at most; beyond it they are rendered again (a resize makes most of them
/// useless at once).
constexpr std::size_t CACHE_LIMIT_BYTES = 6u << 20;

// FreeType returns null here when it was built without its error texts; the number is reported
// then.
std::string freetypeError(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text != nullptr ? text : "FreeType error " + std::to_string(error);
}

// Holds everything the coverage depends on. Colour is absent because it is applied only when the
// cell is blended; a new input that changes the pixels has to become a field here, or wrong cells
// would be reused.
struct CacheKey {
    char32_t codePoint;
    int width;
    int height;
    bool bold;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        std::size_t hash = key.codePoint;
        // Multiplication binds tighter than ^, so each step scales the hash first and then mixes
        // in the next field.
        hash = hash * 1'000'003u ^ static_cast<std::size_t>(key.width);
        hash = hash * 1'000'003u ^ static_cast<std::size_t>(key.height);
        return hash * 2u + (key.bold ? 1u : 0u);
    }
};

/// The hollow box of the bitmap font (columns 1 to the last but one, rows 2 to 13 of 16), its
/// sides one sixteenth of the cell's height thick.
void drawHollowBox(std::vector<std::uint8_t>& cell, int width, int height) {
    const double unit = height / 16.0;
    // Below a height of 8 the unit rounds to 0, and the minimum of 1 keeps the sides visible. In a
    // cell of 16 × 32 the unit is 2: the box spans columns 2 to 13 and rows 4 to 27, with sides 2
    // pixels thick.
    const int thickness = std::max(1, static_cast<int>(std::lround(unit)));
    const int left = static_cast<int>(std::lround(unit));
    const int right = width - static_cast<int>(std::lround(unit)) - 1;
    const int top = static_cast<int>(std::lround(2 * unit));
    const int bottom = static_cast<int>(std::lround(14 * unit)) - 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const bool edge = y < top + thickness || y > bottom - thickness || x < left + thickness ||
                              x > right - thickness;
            if (edge && x >= 0 && x < width && y >= 0 && y < height) {
                cell[static_cast<std::size_t>(y * width + x)] = 255;
            }
        }
    }
}

}  // namespace

OutlineFontFiles defaultOutlineFontFiles() {
    return {RAVIK_OUTLINE_FONT_REGULAR, RAVIK_OUTLINE_FONT_BOLD, RAVIK_OUTLINE_FONT_FAMILY};
}

struct OutlineFont::Faces {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
    std::unordered_map<CacheKey, std::vector<std::uint8_t>, CacheKeyHash> cache;
    std::size_t cachedBytes = 0;

    // The faces go before the library, because FT_Done_FreeType also destroys the faces still open
    // in it. The null checks cover an open that failed halfway.
    ~Faces() {
        if (bold != nullptr) {
            FT_Done_Face(bold);
        }
        if (regular != nullptr) {
            FT_Done_Face(regular);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Walks through the file's faces until the family name matches exactly, closing each one that
    // does not. The caller owns the face returned. The library must be initialised first.
    platform::Result<FT_Face> open(const std::filesystem::path& path, std::string_view family) const {
        FT_Face face = nullptr;
        if (const FT_Error error = FT_New_Face(library, path.c_str(), 0, &face); error != 0) {
            return platform::fail(path.string() + ": " + freetypeError(error));
        }
        // Read now because this face may be closed before the loop needs the count.
        const FT_Long count = face->num_faces;
        for (FT_Long index = 0;;) {
            if (family.empty() || (face->family_name != nullptr && family == face->family_name)) {
                return face;
            }
            FT_Done_Face(face);
            face = nullptr;
            if (++index >= count) {
                break;
            }
            if (const FT_Error error = FT_New_Face(library, path.c_str(), index, &face); error != 0) {
                return platform::fail(path.string() + ": " + freetypeError(error));
            }
        }
        return platform::fail(path.string() + ": no face of the family " + std::string(family));
    }
};

OutlineFont::OutlineFont() : faces_(std::make_unique<Faces>()) {}

platform::Result<std::unique_ptr<OutlineFont>> OutlineFont::open(const OutlineFontFiles& files) {
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<OutlineFont> font(new OutlineFont());
    Faces& faces = *font->faces_;
    if (const FT_Error error = FT_Init_FreeType(&faces.library); error != 0) {
        return platform::fail("FreeType: " + freetypeError(error));
    }
    // Each face is stored as soon as it is open, so if the bold one fails, destroying font
    // releases the regular one and the library.
    for (auto [face, path] :
         {std::pair{&faces.regular, &files.regular}, std::pair{&faces.bold, &files.bold}}) {
        auto opened = faces.open(*path, files.family);
        if (!opened) {
            return std::move(opened).failure();
        }
        *face = *opened;
    }
    return font;
}

// Defined here, where Faces is a complete type, as the unique_ptr needs for deleting it.
OutlineFont::~OutlineFont() = default;

std::size_t OutlineFont::cachedBytes() const {
    return faces_->cachedBytes;
}

// Drops all cells at once, with no regard to age. The limit is checked only here, so the cache may
// grow past it between calls.
void OutlineFont::trimCache() {
    if (faces_->cachedBytes > CACHE_LIMIT_BYTES) {
        faces_->cache.clear();
        faces_->cachedBytes = 0;
    }
}

CellCoverage OutlineFont::render(char32_t codePoint, int width, int height, bool bold) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const CacheKey key{codePoint, width, height, bold};
    if (const auto found = faces_->cache.find(key); found != faces_->cache.end()) {
        return {width, height, found->second};
    }
    std::vector<std::uint8_t> cell(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    FT_Face face = bold ? faces_->bold : faces_->regular;
    // FreeType uses index 0 for a character the face lacks, so code point 0 and missing characters
    // take the same way to the hollow box.
    const FT_UInt index = codePoint == 0 ? 0 : FT_Get_Char_Index(face, codePoint);
    bool drawn = false;
    // The size is set on every miss, since one face serves all cell heights. FT_LOAD_NO_BITMAP
    // passes over bitmaps embedded in the font, so the outline is what gets rendered.
    if (index != 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) == 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The advance is in 1/64 pixel. A glyph advancing 16 pixels in a cell 20 wide starts its
        // pen at column 2.
        const int advance = static_cast<int>(slot->advance.x >> 6);
        const int penX = (width - advance) / 2;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction. In a cell 32 high the baseline is at 28, and a glyph reaching 25 above it
        // starts in row 3.
        const int baseline = static_cast<int>(std::lround(BASELINE_SHARE * height));
        const int left = penX + slot->bitmap_left;
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= height) {
                continue;
            }
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                if (x >= 0 && x < width) {
                    cell[static_cast<std::size_t>(y * width + x)] = source[column];
                }
            }
        }
        // A glyph without pixels, such as a space, also counts as drawn: its cell stays blank and
        // gets no box.
        drawn = true;
    }
    if (!drawn) {
        drawHollowBox(cell, width, height);
    }
    // The size is added before the move below, which leaves cell without its contents.
    faces_->cachedBytes += cell.size();
    // An unordered_map does not move its elements when it grows, so views returned earlier stay
    // valid after this insertion.
    const auto placed = faces_->cache.emplace(key, std::move(cell)).first;
    return {width, height, placed->second};
}

}  // namespace display
