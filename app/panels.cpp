#include "app/panels.h"

#include "app/c_text.h"
#include "panels_texts.h"
#include "sound/tune.h"
#include "speech/speak.h"

namespace {

/// Where a panel stands and how it is drawn. Colours are text / frame / fill; a panel without
/// its own colours keeps the box's defaults.
struct PanelStyle {
    JBRect rect;
    std::int16_t charSize;
    bool ownColours = false;
    std::int16_t text = 0;
    std::int16_t frame = 0;
    std::int16_t fill = 0;
};

constexpr std::int16_t ESC_CHAR = 27;

std::int16_t shifted(std::int16_t x, std::int16_t offset) { return static_cast<std::int16_t>(x - offset); }

/// Creating a panel is the same for every slot: the old box goes first (its rectangle is
/// blacked out), the new one is built, coloured, centred and written.
void fill(std::unique_ptr<ZoomBox>& slot, const PanelStyle& style, std::string_view drawn) {
    slot.reset();
    slot = std::make_unique<ZoomBox>(style.charSize, std::int16_t{0}, style.rect);
    if (style.ownColours) {
        slot->setColors(style.text, style.frame, style.fill);
        slot->redraw();
    }
    slot->centre();
    slot->putString(cText(drawn));
}

void show(std::unique_ptr<ZoomBox>& slot, const PanelStyle& style, std::string_view drawn, std::string_view spoken) {
    fill(slot, style, drawn);
    speak(cText(spoken));
}

PanelStyle coloured(JBRect rect, std::int16_t size, std::int16_t text, std::int16_t frame, std::int16_t fillColour) {
    return PanelStyle{rect, size, true, text, frame, fillColour};
}

PanelStyle plain(JBRect rect, std::int16_t size) { return PanelStyle{rect, size}; }

const JBRect FULL_BELOW_TITLE{1, 50, 639, 399};

}  // namespace

void Panels::showTitle() {
    show(titlePanel, coloured({1, 1, 639, 30}, 1, 4, 15, 2), texts::TITLE_TEXT, texts::TITLE_SPOKEN);
}

void Panels::showMessage(std::string_view text) {
    show(messagePanel, coloured({2, 350, 639, 399}, 2, 14, 14, 1), text, text);
}

void Panels::hideMessage() { messagePanel.reset(); }

std::uint8_t Panels::runMenu() {
    show(menuPanel, plain(FULL_BELOW_TITLE, 3), texts::MENU_TEXT, texts::MENU_TEXT);
    const std::uint8_t character = console_.getConsoleChar();
    menuPanel.reset();
    return character;
}

void Panels::showEnding() {
    show(endingPanel, plain(FULL_BELOW_TITLE, 3), texts::CLOSING_TEXT, texts::CLOSING_TEXT);
    while (console_.getConsoleChar() != ESC_CHAR) {
    }
    endingPanel.reset();
}

void Panels::sayFarewell() {
    // The farewell panel lives only for this farewell.
    ZoomBox farewell(3, 0, JBRect{100, 50, 550, 350});
    farewell.setColors(14, 4, 1);
    farewell.redraw();
    farewell.centre();
    farewell.putString(texts::FAREWELL_TEXT);
    playTune(texts::FAREWELL_TUNE);
    speak(texts::FAREWELL_SPOKEN);
    // Keys typed before the farewell appeared must not end it.
    while (console_.consoleHasChar()) {
        console_.getConsoleChar();
    }
    console_.getConsoleChar();
}

void Panels::showKeyPanel(std::string_view text, bool named) {
    const std::int16_t o = keyPanelOffset;
    const PanelStyle style = named ? plain({shifted(320, o), 40, shifted(639, o), 240}, 5)
                                   : plain({shifted(320, o), 40, shifted(450, o), 240}, 10);
    fill(keyPanel, style, text);
}

void Panels::showShiftPanel() {
    const std::int16_t o = keyPanelOffset;
    show(shiftPanel, plain({shifted(320, o), 250, shifted(410, o), 290}, 2), texts::SHIFT_PANEL_TEXT,
         texts::SHIFT_SPOKEN);
}

void Panels::showCtrlPanel() {
    const std::int16_t o = keyPanelOffset;
    show(ctrlPanel, plain({shifted(420, o), 250, shifted(510, o), 290}, 2), texts::CTRL_PANEL_TEXT,
         texts::CTRL_SPOKEN);
}

void Panels::showGrphPanel() {
    const std::int16_t o = keyPanelOffset;
    show(grphPanel, plain({shifted(520, o), 250, shifted(610, o), 290}, 2), texts::GRPH_PANEL_TEXT,
         texts::GRPH_SPOKEN);
}

void Panels::showCapsPanel() {
    const std::int16_t o = keyPanelOffset;
    fill(capsPanel, plain({shifted(320, o), 300, shifted(410, o), 340}, 2), texts::CAPS_PANEL_TEXT);
}

void Panels::showKanaPanel() {
    const std::int16_t o = keyPanelOffset;
    fill(kanaPanel, plain({shifted(420, o), 300, shifted(510, o), 340}, 2), texts::KANA_PANEL_TEXT);
}

void Panels::hideKeyPanels() {
    keyPanel.reset();
    shiftPanel.reset();
    ctrlPanel.reset();
    grphPanel.reset();
    capsPanel.reset();
    kanaPanel.reset();
}

void Panels::showQuestion(std::string_view text) {
    // The width test counts bytes: one full-width character already takes the wide panel.
    const std::string_view question = cText(text);
    const PanelStyle style = question.size() > 1 ? coloured({1, 40, 319, 240}, 5, 15, 15, 1)
                                                 : coloured({1, 40, 130, 240}, 10, 15, 15, 1);
    show(questionPanel, style, question, question);
}

void Panels::hideQuestion() { questionPanel.reset(); }

void Panels::showHeader(std::string_view text) {
    show(headerPanel, coloured({1, 250, 300, 340}, 2, 14, 15, 5), text, text);
}

void Panels::hideHeader() { headerPanel.reset(); }

void Panels::showStatistics(std::string_view text) {
    show(statisticsPanel, coloured({1, 1, 380, 399}, 3, 14, 4, 1), text, text);
}

void Panels::hideStatistics() { statisticsPanel.reset(); }

void Panels::showVerdict(bool passed) {
    if (passed) {
        show(verdictPanel, coloured({450, 1, 600, 399}, 6, 15, 15, 4), texts::PASSED_TEXT, texts::PASSED_SPOKEN);
        playTune(texts::PASS_TUNE);
    } else {
        show(verdictPanel, coloured({450, 1, 600, 399}, 6, 15, 15, 1), texts::FAILED_TEXT, texts::FAILED_SPOKEN);
        playTune(texts::FAIL_TUNE);
    }
}

void Panels::hideVerdict() { verdictPanel.reset(); }
