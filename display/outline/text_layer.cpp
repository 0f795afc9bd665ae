/*
 * Records which character owns each screen pixel. owners_ holds 0 or a number that is one more
 * than an index into characters_; placing a character overwrites the numbers in its cell, and
 * erasing sets them to 0. A character that lost all its pixels stays in the list until compact or
 * clear. generation_ rises when the picture may have changed, and the painter passes it on.
 */
#include "display/outline/text_layer.h"

#include <algorithm>
#include <limits>

namespace display {
namespace {

// Owners are 16-bit and 0 is taken, so 65535 is the last usable number.
constexpr std::size_t MAX_CHARACTERS = std::numeric_limits<std::uint16_t>::max();
/// Characters drawn over wholly are dropped once this many are kept: a screen at the smallest
/// size has 2000 cells, so the live ones are always far fewer.
constexpr std::size_t COMPACT_AT = 4096;

std::size_t rowStart(int y) {
    return static_cast<std::size_t>(y) * platform::SCREEN_WIDTH;
}

}  // namespace

TextLayer::TextLayer()
    : owners_(static_cast<std::size_t>(platform::SCREEN_WIDTH) * platform::SCREEN_HEIGHT, 0) {}

void TextLayer::place(const PlacedCharacter& character, int clipLeft, int clipTop, int clipRight,
                      int clipBottom) {
    // The clip edges must lie on the screen, since the fill below is not checked. A cell 16 wide
    // at column 632 ends at 647 and is cut to 639.
    const int left = std::max<int>(character.left, clipLeft);
    const int top = std::max<int>(character.top, clipTop);
    const int right = std::min(character.left + character.width - 1, clipRight);
    const int bottom = std::min(character.top + character.height - 1, clipBottom);
    if (left > right || top > bottom) {
        return;
    }
    // The modulo spares a list that stays long after compaction from a full scan at every
    // placement.
    if (characters_.size() >= COMPACT_AT && characters_.size() % COMPACT_AT == 0) {
        compact();
    }
    if (characters_.size() >= MAX_CHARACTERS) {
        // Every one of them still shows: the oldest give way, as when drawn over.
        clear();
    }
    characters_.push_back(character);
    // Taken after the push, which makes the numbers start at 1, and after compact, which changes
    // them.
    const auto owner = static_cast<std::uint16_t>(characters_.size());
    for (int y = top; y <= bottom; ++y) {
        const auto row = owners_.begin() + static_cast<std::ptrdiff_t>(rowStart(y));
        std::fill(row + left, row + right + 1, owner);
    }
    ++generation_;
}

// The caller clamps the edges to the screen. With no characters every owner is already 0.
void TextLayer::erase(int left, int top, int right, int bottom) {
    if (characters_.empty() || left > right || top > bottom) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        const auto row = owners_.begin() + static_cast<std::ptrdiff_t>(rowStart(y));
        std::fill(row + left, row + right + 1, std::uint16_t{0});
    }
    ++generation_;
}

void TextLayer::erasePixel(int x, int y) {
    std::uint16_t& owner = owners_[rowStart(y) + static_cast<std::size_t>(x)];
    // Drawing over a pixel without text leaves the generation as it is.
    if (owner != 0) {
        owner = 0;
        ++generation_;
    }
}

void TextLayer::clear() {
    std::ranges::fill(owners_, std::uint16_t{0});
    characters_.clear();
    ++generation_;
}

// Marks the owners still in use, then numbers them anew in their old order: if 2 of 1, 2, 3 is
// hidden, 1 stays 1 and 3 becomes 2. What shows is unchanged, so the generation is not raised.
void TextLayer::compact() {
    std::vector<std::uint16_t> renumbered(characters_.size() + 1, 0);
    for (const std::uint16_t owner : owners_) {
        renumbered[owner] = 1;
    }
    std::vector<PlacedCharacter> kept;
    for (std::size_t owner = 1; owner < renumbered.size(); ++owner) {
        if (renumbered[owner] != 0) {
            kept.push_back(characters_[owner - 1]);
            renumbered[owner] = static_cast<std::uint16_t>(kept.size());
        }
    }
    // Pixels without an owner marked this entry too; left at 1, it would give them all to the
    // first character.
    renumbered[0] = 0;
    for (std::uint16_t& owner : owners_) {
        owner = renumbered[owner];
    }
    characters_ = std::move(kept);
}

}  // namespace display
