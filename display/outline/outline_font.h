#pragma once
// Characters drawn from an outline font at any cell size: the coverage (0 … 255) of every pixel
// of a character's cell, rendered once per size and kept. FreeType stays behind this header.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/result.h"

namespace display {

/// Where the faces come from. A face is chosen in the file by its family name (a collection
/// holds several); an empty family takes the file's first face.
struct OutlineFontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
    std::string family;
};

/// The faces the program ships with: Noto Sans Mono CJK JP, regular and bold, whose half-width
/// characters are exactly half as wide as the full-width ones, as the screen's cells are.
OutlineFontFiles defaultOutlineFontFiles();

/// One character rendered into its cell, row by row.
struct CellCoverage {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> coverage;

    std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y * width + x)]; }
};

class OutlineFont {
  public:
    /// Opens both faces; a failure, saying which file and why, when one cannot be opened or
    /// holds no such family.
    static platform::Result<std::unique_ptr<OutlineFont>> open(const OutlineFontFiles& files);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    /// The character in a cell of width × height pixels, standing on the cell's baseline and
    /// centred across it as the bitmap font's glyphs stand in theirs. A character the font
    /// lacks, and code point zero, give the hollow box the bitmap font shows. The result stays
    /// valid until the next trimCache.
    CellCoverage render(char32_t codePoint, int width, int height, bool bold);

    /// Forgets the rendered cells when they take more than the cache's limit.
    void trimCache();
    /// Bytes of rendered cells kept for reuse.
    std::size_t cachedBytes() const;

  private:
    struct Faces;
    OutlineFont();
    std::unique_ptr<Faces> faces_;
};

}  // namespace display
