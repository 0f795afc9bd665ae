#pragma once
// The graphics operations the panels draw with, in the shape of the Borland Graphics Interface:
// one graphics state for the whole screen (viewport, current position, colour, fill, text
// style), coordinates relative to the viewport, drawing into the framebuffer of the screen that
// initgraph was given. Colours count by their low three bits only.

#include <cstdint>
#include <string_view>

#include "platform/framebuffer.h"

class DisplayObserver;

namespace display {
class TextLayer;
}

namespace bgi {

/// The driver that detection reports: the PC-9801's, built in.
constexpr std::int16_t PC98_DRIVER = 1;
/// Mode 0 of that driver: "640 x 400 PC-9801 8-Color".
constexpr std::int16_t PC98_MODE_640X400_8COLOR = 0;

/// Fill patterns of setfillstyle: empty paints in colour 0 (the background); every other
/// pattern paints solid in the fill colour.
constexpr std::int16_t EMPTY_FILL = 0;
constexpr std::int16_t SOLID_FILL = 1;

/// The largest magnification of the built-in font; settextstyle keeps sizes within 1 to this.
/// 12 lets one character stand 192 pixels tall, about half the screen.
constexpr std::int16_t MAX_CHAR_SIZE = 12;

struct viewporttype {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    std::int16_t clip;
};

/// Makes the built-in PC-9801 driver known, so that no driver file is needed. Returns the
/// driver's number.
std::int16_t registerfarbgidriver();
/// Graphics on, drawing into this framebuffer, in mode 0 with the defaults of setgraphmode.
/// The built-in font is part of the program, so nothing is loaded from a file. observer: told
/// of every text put into a box, box erased and screen cleared until closegraph; none: nobody.
void initgraph(platform::Framebuffer& framebuffer, DisplayObserver* observer = nullptr);
/// The same, in the old calling form: driver 0 asks for detection; the detected driver and mode
/// are written back. Nothing is read through the search path.
void initgraph(std::int16_t& driver, std::int16_t& mode, std::string_view searchPath,
               platform::Framebuffer& framebuffer, DisplayObserver* observer = nullptr);
/// Who the graphics mode tells what is drawn; none outside graphics mode.
DisplayObserver* displayObserver();
/// Mode 0, 640 × 400 in eight colours: screen cleared, full-screen viewport with clipping,
/// solid one-pixel lines, the built-in font.
void setgraphmode(std::int16_t mode);
/// Text mode again: the operations draw nothing until the next initgraph.
void closegraph();

/// Whole screen colour 0, current position (0, 0); the viewport stays.
void cleardevice();
/// Refused, leaving the viewport as it was, for a rectangle off the screen or inverted.
void setviewport(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                 std::int16_t clip);
void getviewsettings(viewporttype& settings);
/// The viewport filled with colour 0 whatever the clip flag; current position (0, 0).
void clearviewport();
void setcolor(std::int16_t colour);
/// Lines of one pixel, clipped to the viewport when its clip flag is set and always to the
/// screen; line keeps the current position, lineto moves it to the end point.
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void lineto(std::int16_t x, std::int16_t y);
void moveto(std::int16_t x, std::int16_t y);
std::int16_t getx();
std::int16_t gety();
void setfillstyle(std::int16_t pattern, std::int16_t colour);
/// Filled rectangle, corners included, no outline.
void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
/// Only font 0 (built in) and horizontal text exist; the size is kept within 1 to MAX_CHAR_SIZE.
void settextstyle(std::int16_t font, std::int16_t direction, std::int16_t charSize);
/// 16 × size pixels.
std::int16_t textheight(std::string_view text);
/// 8 × size pixels per byte: a two-byte character covers two cells.
std::int16_t textwidth(std::string_view text);
/// Shift JIS text in the current colour, each character's cell with its top-left corner at the
/// current position, which then moves right by the cell's width. With clipping on, a character
/// whose cell is not wholly inside the viewport is not drawn. A character without a glyph is
/// drawn as a hollow box of its cell's size.
void outtext(std::string_view text);

// Beyond the old interface: text drawn from an outline font at the window's resolution.
/// From now on text is recorded in this layer (the same cells, colours and clipping) instead of
/// being drawn into the framebuffer with the bitmap font; nullptr draws bitmaps again. Kept
/// across initgraph and setgraphmode, for the run of the program.
void settextlayer(display::TextLayer* layer);
/// The bold weight of the outline font for the text that follows; the bitmap font has one weight.
void setboldtext(bool bold);

}  // namespace bgi
