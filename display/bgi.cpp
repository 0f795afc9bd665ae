#include "display/bgi.h"

#include "display/display_observer.h"

#include "display/graphics_device.h"
#include "platform/run_state.h"

namespace bgi {
namespace {

// The graphics system has one state for the whole screen, as the operations' callers expect,
// for as long as the run of the program lasts.
GraphicsDevice& device() {
    return platform::perRun<GraphicsDevice>();
}

}  // namespace

std::int16_t registerfarbgidriver() {
    return PC98_DRIVER;
}

void initgraph(platform::Framebuffer& framebuffer, DisplayObserver* observer) {
    device().open(framebuffer, observer);
}

void initgraph(std::int16_t& driver, std::int16_t& mode, std::string_view, platform::Framebuffer& framebuffer,
               DisplayObserver* observer) {
    device().open(framebuffer, observer);
    driver = PC98_DRIVER;
    mode = PC98_MODE_640X400_8COLOR;
}

// The driver has one mode, so every mode number selects it.
void setgraphmode(std::int16_t) {
    device().setDefaults();
}

DisplayObserver* displayObserver() {
    return device().observer();
}

void closegraph() {
    device().close();
}

void cleardevice() {
    device().clearDevice();
    // Only the program's own clears are reported, not the one that starting graphics makes.
    if (DisplayObserver* observer = displayObserver()) {
        observer->screenCleared();
    }
}

void setviewport(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                 std::int16_t clip) {
    device().setViewport(left, top, right, bottom, clip);
}

void getviewsettings(viewporttype& settings) {
    settings = device().viewport();
}

void clearviewport() {
    device().clearViewport();
}

void setcolor(std::int16_t colour) {
    device().setColor(colour);
}

void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    device().line(x1, y1, x2, y2);
}

void lineto(std::int16_t x, std::int16_t y) {
    device().lineTo(x, y);
}

void moveto(std::int16_t x, std::int16_t y) {
    device().moveTo(x, y);
}

std::int16_t getx() {
    return device().x();
}

std::int16_t gety() {
    return device().y();
}

void setfillstyle(std::int16_t pattern, std::int16_t colour) {
    device().setFillStyle(pattern, colour);
}

void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    device().bar(left, top, right, bottom);
}

void settextstyle(std::int16_t font, std::int16_t direction, std::int16_t charSize) {
    device().setTextStyle(font, direction, charSize);
}

std::int16_t textheight(std::string_view text) {
    return device().textHeight(text);
}

std::int16_t textwidth(std::string_view text) {
    return device().textWidth(text);
}

void outtext(std::string_view text) {
    device().outText(text);
}

void settextlayer(display::TextLayer* layer) {
    device().setTextLayer(layer);
}

void setboldtext(bool bold) {
    device().setBoldText(bold);
}

}  // namespace bgi
