// Any bytes written with putString into each panel geometry of the program: the cursor stays
// inside the grid unless the box reports it full, and nothing is drawn outside the panel.

#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/headless/headless_screen.h"
#include "display/graphics_mode.h"
#include "display/zoom_box.h"
#include "fuzz_support.h"

namespace {

struct Geometry {
    JBRect rect;
    std::int16_t charSize;
};

/// Every panel the program shows, as its panels are laid out; the key panels and their
/// indicators both where free practice puts them and 100 pixels to the left.
std::vector<Geometry> panelGeometries() {
    std::vector<Geometry> panels = {
        {{1, 1, 639, 30}, 1},      // title
        {{2, 350, 639, 399}, 2},   // message
        {{1, 50, 639, 399}, 3},    // menu, closing panel
        {{100, 50, 550, 350}, 3},  // farewell
        {{1, 40, 319, 240}, 5},    // question, named key
        {{1, 40, 130, 240}, 10},   // question, one character
        {{1, 250, 300, 340}, 2},   // header
        {{1, 1, 380, 399}, 3},     // statistics
        {{450, 1, 600, 399}, 6},   // verdict
    };
    for (const std::int16_t offset : {std::int16_t{0}, std::int16_t{100}}) {
        auto at = [offset](int x) { return static_cast<std::int16_t>(x - offset); };
        panels.push_back({{at(320), 40, at(639), 240}, 5});   // key with a name
        panels.push_back({{at(320), 40, at(450), 240}, 10});  // key without a name
        panels.push_back({{at(320), 250, at(410), 290}, 2});  // SHIFT
        panels.push_back({{at(420), 250, at(510), 290}, 2});  // CTRL
        panels.push_back({{at(520), 250, at(610), 290}, 2});  // GRPH
        panels.push_back({{at(320), 300, at(410), 340}, 2});  // CAPS
        panels.push_back({{at(420), 300, at(510), 340}, 2});  // Kana
    }
    return panels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Geometry> panels = panelGeometries();
    fuzz::InputCursor input(data, size);
    const std::uint8_t choice = input.byte();
    const Geometry& panel = panels[choice % panels.size()];
    const bool centred = (choice & 0x80) != 0;
    const std::string_view text = input.rest();

    platform::HeadlessScreen screen;
    GRAPHICS graphics(screen, 1, 0);
    const platform::Framebuffer before = screen.framebuffer();
    {
        ZoomBox box(panel.charSize, 0, panel.rect);
        if (centred) {
            box.centre();
        }
        const std::int16_t result = box.putString(text);
        if (result == BOX_FULL) {
            FUZZ_CHECK(box.cursorRow > box.rows);
        } else {
            FUZZ_CHECK(result == 0);
            FUZZ_CHECK(box.cursorColumn >= 1 && box.cursorColumn <= box.columns);
            FUZZ_CHECK(box.cursorRow >= 1 && box.cursorRow <= box.rows);
        }
        // Row by row: whole rows above and below the panel, the parts left and right of it,
        // compared as blocks; inside, every pixel one of the eight colours.
        const auto was = before.pixels();
        const auto now = screen.framebuffer().pixels();
        FUZZ_CHECK(fuzz::allColourNumbers(now));
        const int left = std::clamp(static_cast<int>(panel.rect.left), 0, platform::SCREEN_WIDTH);
        const int right = std::clamp(static_cast<int>(panel.rect.right) + 1, left, platform::SCREEN_WIDTH);
        for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
            const auto row = static_cast<std::size_t>(y) * platform::SCREEN_WIDTH;
            const bool panelRow = y >= panel.rect.top && y <= panel.rect.bottom;
            const auto same = [&](int from, int to) {
                return std::memcmp(now.data() + row + static_cast<std::size_t>(from),
                                   was.data() + row + static_cast<std::size_t>(from),
                                   static_cast<std::size_t>(to - from)) == 0;
            };
            if (!panelRow) {
                FUZZ_CHECK(same(0, platform::SCREEN_WIDTH));
            } else {
                FUZZ_CHECK(same(0, left));
                FUZZ_CHECK(same(right, platform::SCREEN_WIDTH));
            }
        }
    }
    return 0;
}
