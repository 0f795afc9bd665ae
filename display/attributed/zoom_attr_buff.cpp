#include "display/attributed/zoom_attr_buff.h"

#include <algorithm>

#include "display/attributed/character_type.h"
#include "display/attributed/make_d_str.h"
#include "display/bgi.h"
#include "platform/run_state.h"

std::array<char, 80>& lastShownText() {
    struct LastShown {
        std::array<char, 80> text{};
    };
    return platform::perRun<LastShown>().text;
}

namespace {

constexpr std::int16_t CARET_BAR_COLOUR = 14;
constexpr std::int16_t SHOWN_WINDOW_CELLS = 80;
constexpr std::int16_t SHOWN_SCROLL_STEP = 10;
constexpr std::int16_t SHOWN_TAB_WIDTH = 4;

constexpr std::int16_t narrow(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

void ZoomAttrBuff::drawCaretBar() {
    const std::int16_t x = bgi::getx();
    const std::int16_t y = narrow(bgi::gety() + narrow(rowPitch() * 9) / 10);
    bgi::setfillstyle(bgi::SOLID_FILL, CARET_BAR_COLOUR);
    bgi::bar(x, y, narrow(x + columnPitch()), narrow(y + charSize));
    barX = x;
    barY = y;
}

void ZoomAttrBuff::eraseCaretBar() {
    bgi::setfillstyle(fillPattern, fillColor);
    bgi::bar(barX, barY, narrow(barX + columnPitch()), narrow(barY + charSize));
}

void ZoomAttrBuff::caretBarBefore(std::int16_t cells) {
    // A two-byte character that finds one cell left goes to the next row (putChar's rule); the
    // bar goes with it rather than under the empty cell it leaves.
    if (narrow(cursorColumn + cells - 1) > columns) {
        if (cursorRow >= rows) {
            return;  // the character finds no row either
        }
        setCursor(1, narrow(cursorRow + 1));
    }
    if (cursorRow > rows || cursorColumn > columns) {
        return;
    }
    setCursor(cursorColumn, cursorRow);
    drawCaretBar();
}

void ZoomAttrBuff::drawLine(const AttrBuff& line) {
    if (serial != lastActiveSerial()) {
        activate();
    }
    redraw();
    setCursor(1, 1);

    const std::string_view text = line.textView();
    const auto attributes = line.attributes();
    lastShownText().fill('\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), lastShownText().size() - 1),
                lastShownText().begin());

    std::size_t k = 0;
    while (k < text.size()) {
        const std::uint8_t attribute = attributes[k];
        // A lead byte just before the terminator is drawn as a character of its own.
        const std::size_t bytes =
            characterType(text.data() + k, 0) == CHAR_LEAD && k + 1 < text.size() ? 2 : 1;
        if ((attribute & ATTR_CARET) != 0) {
            caretBarBefore(narrow(static_cast<int>(bytes)));
        }
        bgi::setcolor(attributeColour(attribute));
        if (putChar(text.substr(k, bytes)) != 0) {
            return;
        }
        k += bytes;
    }
    // The caret after the last character: the bar shows where the next one will go.
    if (k < attributes.size() && (attributes[k] & ATTR_CARET) != 0) {
        caretBarBefore(1);
    }
}

void ZoomAttrBuff::show(const AttrBuff& source) {
    AttrBuff line(SHOWN_WINDOW_CELLS);
    MakeDStr maker(&source, SHOWN_SCROLL_STEP, SHOWN_TAB_WIDTH);
    maker.setTarget(&line);
    maker.make(source.getPosition());
    drawLine(line);
}
