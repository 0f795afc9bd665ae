#pragma once
// The graphics operations the panels draw with, in the shape of the Borland Graphics Interface:
// one graphics state for the whole screen (viewport, current position, colour, fill, text
// style), coordinates relative to the viewport, drawing into the framebuffer of the screen that
// initgraph was given. Colours count by their low three bits only.

#include <cstdint>
#include <string_view>

#include "platform/framebuffer.h"

namespace bgi {

constexpr std::int16_t SOLID_FILL = 1;

struct viewporttype {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    std::int16_t clip;
};

/// Graphics on, drawing into this framebuffer; the glyphs are loaded here, once.
void initgraph(platform::Framebuffer& framebuffer);
/// Mode 0, 640 × 400 in eight colours: screen cleared, full-screen viewport with clipping,
/// solid one-pixel lines, the built-in font.
void setgraphmode(std::int16_t mode);
/// Text mode again: the operations draw nothing until the next initgraph.
void closegraph();

void cleardevice();
/// Refused, leaving the viewport as it was, for a rectangle off the screen or inverted.
void setviewport(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::int16_t clip);
void getviewsettings(viewporttype& settings);
void clearviewport();
void setcolor(std::int16_t colour);
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void lineto(std::int16_t x, std::int16_t y);
void moveto(std::int16_t x, std::int16_t y);
std::int16_t getx();
std::int16_t gety();
void setfillstyle(std::int16_t pattern, std::int16_t colour);
/// Filled rectangle, corners included, no outline.
void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
void settextstyle(std::int16_t font, std::int16_t direction, std::int16_t charSize);
std::int16_t textheight(std::string_view text);
std::int16_t textwidth(std::string_view text);
/// One Shift JIS character of 1 or 2 bytes, its cell's top-left corner at the current
/// position; not drawn unless the whole cell lies inside the viewport.
void outtext(std::string_view character);

}  // namespace bgi
