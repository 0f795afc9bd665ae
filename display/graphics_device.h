#pragma once
// The one graphics state behind the BGI operations: the framebuffer drawn into, the viewport,
// the current position, colours, fill and text style. Coordinates are viewport-relative; every
// pixel written is clipped to the screen, and to the viewport while its clip flag is set.

#include <cstdint>
#include <string_view>

#include "display/bgi.h"
#include "display/display_observer.h"
#include "display/outline/text_layer.h"
#include "platform/framebuffer.h"

namespace bgi {

class GraphicsDevice {
  public:
    /// Binds the device to a framebuffer and selects mode 0 with its defaults. observer: told
    /// what the program draws until the device is closed; none: nobody listens.
    void open(platform::Framebuffer& framebuffer, DisplayObserver* observer = nullptr);
    /// Unbinds it and lets its observer go: drawing does nothing until the next open.
    void close();
    DisplayObserver* observer() const { return observer_; }
    bool isOpen() const { return framebuffer_ != nullptr; }

    /// Screen cleared; full-screen viewport with clipping; colour 7 (white) for lines and text;
    /// solid fill in colour 7; built-in font at size 1; current position (0, 0).
    void setDefaults();

    void clearDevice();
    void setViewport(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                     std::int16_t clip);
    viewporttype viewport() const { return viewport_; }
    void clearViewport();

    void setColor(std::int16_t colour) { colour_ = colour; }
    void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
    void lineTo(std::int16_t x, std::int16_t y);
    void moveTo(std::int16_t x, std::int16_t y) {
        currentX_ = x;
        currentY_ = y;
    }
    std::int16_t x() const { return currentX_; }
    std::int16_t y() const { return currentY_; }

    void setFillStyle(std::int16_t pattern, std::int16_t colour) {
        fillPattern_ = pattern;
        fillColour_ = colour;
    }
    void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);

    void setTextStyle(std::int16_t font, std::int16_t direction, std::int16_t charSize);
    std::int16_t charSize() const { return charSize_; }
    std::int16_t textHeight(std::string_view text) const;
    std::int16_t textWidth(std::string_view text) const;
    void outText(std::string_view text);
    /// Text goes into this layer instead of the framebuffer's pixels; nullptr for the bitmap font.
    void setTextLayer(display::TextLayer* layer) { textLayer_ = layer; }
    void setBoldText(bool bold) { bold_ = bold; }

  private:
    struct Area {
        int left, top, right, bottom;  // screen pixels, inclusive
    };
    /// Where pixels may land: the viewport when clipping, else the whole screen.
    Area drawableArea() const;
    void plot(int x, int y, std::uint8_t colour, const Area& area);
    void fillArea(Area area, std::uint8_t colour);
    void drawCharacter(std::string_view character);

    platform::Framebuffer* framebuffer_ = nullptr;
    DisplayObserver* observer_ = nullptr;
    viewporttype viewport_{0, 0, platform::SCREEN_WIDTH - 1, platform::SCREEN_HEIGHT - 1, 1};
    std::int16_t currentX_ = 0;
    std::int16_t currentY_ = 0;
    std::int16_t colour_ = 7;
    std::int16_t fillPattern_ = SOLID_FILL;
    std::int16_t fillColour_ = 7;
    std::int16_t font_ = 0;
    std::int16_t direction_ = 0;
    std::int16_t charSize_ = 1;
    display::TextLayer* textLayer_ = nullptr;
    bool bold_ = false;
};

}  // namespace bgi
