// Display figures: drawing the main-menu panel with its text, and making the built-in font
// ready. Prints "name: value" lines only.
//
//   ravik-bench-display [--snapshot menu.ppm]   also writes the drawn menu panel as a PPM image

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/headless/headless_screen.h"
#include "display/font/glyph_font.h"
#include "display/graphics_mode.h"
#include "display/zoom_box.h"
#include "platform/sjis.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string menuText() {
    const std::string utf8 = std::string("   数字で選んでね") + std::string(6, ' ') + "１　練習　" +
                             std::string(14, ' ') + "２　ｱﾙﾌｧﾍﾞｯﾄ挑戦" + std::string(8, ' ') +
                             "３　ｶﾅ挑戦　" + std::string(12, ' ') + "４　その他挑戦　" +
                             std::string(8, ' ') + "５ やめる  ？ ﾚﾍﾞﾙ ｸﾘｱ";
    const auto sjis = platform::utf8ToSjis(utf8);
    if (!sjis || sjis->size() != 141) {
        std::cerr << "ravik-bench-display: the menu text is not the 141 Shift JIS bytes expected\n";
        std::exit(1);
    }
    return *sjis;
}

void writePpm(const platform::Framebuffer& fb, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << platform::SCREEN_WIDTH << " " << platform::SCREEN_HEIGHT << "\n255\n";
    for (const std::uint8_t colour : fb.pixels()) {
        const std::uint32_t rgb = platform::PALETTE_RGB[colour & 7];
        const char bytes[3] = {static_cast<char>(rgb >> 16), static_cast<char>((rgb >> 8) & 0xFF),
                               static_cast<char>(rgb & 0xFF)};
        out.write(bytes, 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string snapshotPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--snapshot")
            snapshotPath = argv[i + 1];
    }

    // The font is a table compiled into the program: making it ready is the first lookup,
    // which faults its pages in. This is the cold cost, measured once, before anything else
    // has touched the table.
    const auto fontStart = Clock::now();
    std::size_t found = 0;
    for (const char* character : {"A", "\xB1", "\x8D\x87", "\xEA\xA2"}) {
        found += glyph_font::findGlyph(character) ? 1 : 0;
    }
    const double fontLoadMs = millisecondsSince(fontStart);
    if (found != 4) {
        std::cerr << "ravik-bench-display: glyphs missing from the built-in font\n";
        return 1;
    }

    const std::string menu = menuText();
    auto screen = std::make_unique<platform::HeadlessScreen>();
    GRAPHICS graphics(*screen, 1, 0);

    constexpr int RUNS = 501;
    std::vector<double> panelMs;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = Clock::now();
        {
            ZoomBox panel(3, 0, {1, 50, 639, 399});
            panel.centre();
            panel.putString(menu);
            if (run == 0 && !snapshotPath.empty())
                writePpm(screen->framebuffer(), snapshotPath);
        }
        if (run > 0 || snapshotPath.empty())
            panelMs.push_back(millisecondsSince(start));
    }

    std::printf("panel-draw-median-ms: %.4f\n", median(panelMs));
    std::printf("font-load-ms: %.4f\n", fontLoadMs);
    return 0;
}
