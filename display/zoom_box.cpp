/*
 * Lays out a framed panel as a grid of character cells and writes text into it through the shared
 * graphics state. A reset sets the viewport and text style, then redraws the empty panel and
 * counts its cells. putString first activates the box if another set the state last, then hands
 * characters to putChar, which wraps, draws and advances the cursor until the rows run out.
 */
#include "display/zoom_box.h"

#include "display/display_observer.h"
#include "platform/run_state.h"
#include "platform/sjis.h"

namespace {

/// What every box shares, for one run of the program.
struct ZoomBoxShared {
    std::int16_t serialCounter = 0;
    // The first box gets serial 1, so 0 here matches no box yet.
    std::int16_t lastActiveSerial = 0;
    bgi::viewporttype viewportSettings{};
};

ZoomBoxShared& shared() {
    return platform::perRun<ZoomBoxShared>();
}

}  // namespace

std::int16_t& serialCounter() {
    return shared().serialCounter;
}
std::int16_t& lastActiveSerial() {
    return shared().lastActiveSerial;
}
bgi::viewporttype& viewportSettings() {
    return shared().viewportSettings;
}

namespace {

// All box arithmetic is 16-bit signed: computed in int, then narrowed (wrapping, never undefined).
constexpr std::int16_t narrow(int value) {
    return static_cast<std::int16_t>(value);
}

// A pitch below one pixel cannot lay out a grid; such a box gets no cells rather than a division
// by zero.
constexpr std::int16_t cellsAcross(std::int16_t extent, std::int16_t pitch) {
    return pitch > 0 ? narrow(extent / pitch) : std::int16_t{0};
}

}  // namespace

ZoomBox::ZoomBox(std::int16_t charSize, std::int16_t font, JBRect rect) {
    setCharSize(charSize);
    setFont(font);
    setRect(rect);
    setColors(15, 3, 1);
    setSpacing(1, 2);
    fillPattern = bgi::SOLID_FILL;
    // reset draws with the size, font, rectangle, colours, spacing and pattern, so they must be
    // set before it.
    reset();
    serialCounter() = narrow(serialCounter() + 1);
    lastActiveSerial() = serialCounter();
    serial = lastActiveSerial();
}

ZoomBox::~ZoomBox() {
    // clearviewport erases whatever viewport is current, so this box has to set its own first or
    // another box would be wiped.
    if (serial != lastActiveSerial()) {
        activate();
    }
    bgi::clearviewport();
    if (DisplayObserver* observer = bgi::displayObserver())
        observer->boxErased(rect);
}

void ZoomBox::setColors(std::int16_t text, std::int16_t frame, std::int16_t fill) {
    textColor = text;
    frameColor = frame;
    fillColor = fill;
}

// Spacing counts tenths of a cell: a 16-pixel cell with spacing 1 gives 11 · 16 / 10 = 17 pixels,
// rounded down.
std::int16_t ZoomBox::columnPitch() const {
    return narrow(narrow((10 + spacingX) * cellWidth) / 10);
}

std::int16_t ZoomBox::rowPitch() const {
    return narrow(narrow((10 + spacingY) * cellHeight) / 10);
}

void ZoomBox::redraw() {
    bgi::clearviewport();
    bgi::setcolor(frameColor);
    measure();
    columns = cellsAcross(width, columnPitch());
    rows = cellsAcross(height, rowPitch());
    // In BGI, line leaves the current position alone, so the lineto calls start from the corner
    // where clearviewport put it: down the left edge, along the bottom, up the right.
    bgi::line(0, 0, width, 0);
    bgi::lineto(0, height);
    bgi::lineto(width, height);
    bgi::lineto(width, 0);
    fillBackground(fillColor, fillPattern);
}

// Splits the space the whole cells leave over: width 99 with 5 columns of 17 leaves 14, so originX
// is 7. It needs the counts from redraw, and has to be repeated after a reset, which zeroes the
// origin.
void ZoomBox::centre() {
    originX = narrow(narrow(width - narrow(columnPitch() * columns)) / 2);
    originY = narrow(narrow(height - narrow(rowPitch() * rows)) / 2);
}

std::int16_t ZoomBox::putString(std::string_view text) {
    if (serial != lastActiveSerial()) {
        activate();
    }
    bgi::setcolor(textColor);
    text = text.substr(0, text.find('\0'));
    if (DisplayObserver* observer = bgi::displayObserver())
        observer->boxText(rect, text);
    while (!text.empty()) {
        // A lead byte takes the next byte with it, unless the text ends there.
        const std::size_t length =
            platform::isSjisLeadByte(static_cast<std::uint8_t>(text[0])) && text.size() >= 2 ? 2 : 1;
        const std::int16_t result = putChar(text.substr(0, length));
        // BOX_FULL also comes back when this character was drawn and filled the last cell; the
        // remaining text is then dropped.
        if (result != 0) {
            return result;
        }
        text.remove_prefix(length);
    }
    return 0;
}

std::int16_t ZoomBox::putChar(std::string_view character) {
    character = character.substr(0, character.find('\0'));
    const auto cells = narrow(static_cast<int>(character.size() < 2 ? character.size() : 2));
    character = character.substr(0, static_cast<std::size_t>(cells));
    // A two-byte character needs both cells on one row: with 10 columns, at column 10 it would end
    // in column 11, so it wraps first.
    if (narrow(cursorColumn + cells - 1) > columns) {
        if (newLine() == BOX_FULL) {
            return BOX_FULL;
        }
    }
    setCursor(cursorColumn, cursorRow);
    bgi::outtext(character);
    return advance(cells);
}

// Columns and rows count from 1; the extra pixel steps past the frame line when the origin is 0.
void ZoomBox::setCursor(std::int16_t column, std::int16_t row) {
    cursorColumn = column;
    cursorRow = row;
    bgi::moveto(narrow(originX + narrow(columnPitch() * narrow(column - 1)) + 1),
                narrow(originY + narrow(rowPitch() * narrow(row - 1)) + 1));
}

std::int16_t ZoomBox::advance(std::int16_t cells) {
    cursorColumn = narrow(cursorColumn + cells);
    if (cursorColumn > columns) {
        // The result can be ignored, as the return below repeats the same row test.
        newLine();
    }
    return cursorRow > rows ? BOX_FULL : std::int16_t{0};
}

std::int16_t ZoomBox::newLine() {
    cursorRow = narrow(cursorRow + 1);
    cursorColumn = 1;
    return cursorRow > rows ? BOX_FULL : std::int16_t{0};
}

void ZoomBox::activate() {
    reset();
    lastActiveSerial() = serial;
}

void ZoomBox::reset() {
    cursorColumn = 1;
    cursorRow = 1;
    originX = 0;
    originY = 0;
    bgi::setviewport(rect.left, rect.top, rect.right, rect.bottom, 1);
    // The style comes before redraw, whose column and row counts depend on the cell size measured
    // here.
    applyTextStyle();
    redraw();
}

void ZoomBox::applyTextStyle() {
    bgi::settextstyle(font, 0, charSize);
    bgi::setboldtext(bold);
    cellHeight = bgi::textheight(" ");
    cellWidth = bgi::textwidth(" ");
}

void ZoomBox::measure() {
    bgi::getviewsettings(viewportSettings());
    width = narrow(viewportSettings().right - viewportSettings().left);
    height = narrow(viewportSettings().bottom - viewportSettings().top);
}

// The colour and pattern are stored so that later redraws repeat them. The bar stops one pixel
// short of the frame on each side, and covers any text already written.
void ZoomBox::fillBackground(std::int16_t color, std::int16_t pattern) {
    fillColor = color;
    fillPattern = pattern;
    bgi::setfillstyle(fillPattern, fillColor);
    bgi::bar(1, 1, narrow(width - 1), narrow(height - 1));
}

void ZoomBox::setSpacing(std::int16_t x, std::int16_t y) {
    spacingX = x;
    spacingY = y;
}
