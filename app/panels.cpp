#include "app/panels.h"

#include <array>
#include <optional>

#include "app/c_text.h"
#include "app/menu_choices.h"
#include "display/bgi.h"
#include "panels_texts.h"
#include "sound/effects.h"
#include "sound/tune.h"
#include "speech/speak.h"

namespace {

constexpr std::uint8_t ESC_CHAR = 27;
constexpr std::uint8_t RESET_CHAR = '?';
constexpr std::uint8_t RETURN_CHAR = 13;

/// Text / frame / fill, as BGI colour numbers.
struct Colours {
    std::int16_t text;
    std::int16_t frame;
    std::int16_t fill;
};

/// The colours of every kind of panel in one colour set. A panel without colours keeps the box's
/// defaults (text 15, frame 3, fill 1).
struct Palette {
    std::optional<Colours> title;
    std::optional<Colours> message;
    std::optional<Colours> fullScreen;  ///< the menu and the closing panel
    std::optional<Colours> farewell;
    std::optional<Colours> key;  ///< the key panel and its indicators
    std::optional<Colours> question;
    std::optional<Colours> header;
    std::optional<Colours> statistics;
    std::optional<Colours> passed;
    std::optional<Colours> failed;
};

// The program's own colours. Red on lime (the title) and yellow on magenta (the header) are under
// 3:1, white on red (a pass) 4:1.
const Palette CLASSIC_PALETTE{
    .title = Colours{4, 15, 2},
    .message = Colours{14, 14, 1},
    .fullScreen = std::nullopt,
    .farewell = Colours{14, 4, 1},
    .key = std::nullopt,
    .question = Colours{15, 15, 1},
    .header = Colours{14, 15, 5},
    .statistics = Colours{14, 4, 1},
    .passed = Colours{15, 15, 4},
    .failed = Colours{15, 15, 1},
};

// Every text at least 7:1 against its fill: white (21:1) or yellow (19.6:1) on black, black on
// white or yellow, white on blue (8.6:1). The panels keep apart by their frames and by yellow
// against white; a pass stays the one bright panel.
const Palette HIGH_CONTRAST_PALETTE{
    .title = Colours{0, 15, 15},
    .message = Colours{14, 14, 0},
    .fullScreen = Colours{15, 15, 0},
    .farewell = Colours{14, 15, 0},
    .key = Colours{15, 15, 0},
    .question = Colours{14, 14, 0},
    .header = Colours{15, 14, 0},
    .statistics = Colours{14, 15, 0},
    .passed = Colours{0, 14, 14},
    .failed = Colours{15, 15, 1},
};

const Palette& paletteFor(settings::ColourSet colours) {
    return colours == settings::ColourSet::HighContrast ? HIGH_CONTRAST_PALETTE : CLASSIC_PALETTE;
}

/// Where a panel stands and how it is drawn.
struct PanelStyle {
    JBRect rect;
    std::int16_t charSize;
    std::optional<Colours> colours;
    /// The outline font's bold weight.
    bool bold = false;
    /// Rows without the gap between them, so that one row of a larger size fits.
    bool tightRows = false;
    /// Tenths of a cell between rows (ZoomBox::setSpacing); the box's own (2) but for the menu.
    std::optional<std::int16_t> rowSpacing = std::nullopt;
};

/// The single key of the magnified key panel: 96 × 192 pixels, within the usual panel.
constexpr std::int16_t MAGNIFIED_KEY_SIZE = 12;

/// One indicator panel below the key panel: where it stands (before the offset).
struct ModifierPanelStyle {
    std::int16_t left;
    std::int16_t top;
};

constexpr std::int16_t MODIFIER_PANEL_WIDTH = 90;
constexpr std::int16_t MODIFIER_PANEL_HEIGHT = 40;

constexpr std::array<ModifierPanelStyle, 5> MODIFIER_PANELS{{
    {320, 250},
    {420, 250},
    {520, 250},
    {320, 300},
    {420, 300},
}};

/// What a modifier panel shows and says as it appears, in the keyboard's own words (the locks
/// say nothing).
keyboard::ModifierWords modifierWords(ModifierPanel panel, const keyboard::KeyboardProfile& keyboard) {
    switch (panel) {
        case ModifierPanel::SHIFT:
            return keyboard.shiftWords();
        case ModifierPanel::CTRL:
            return keyboard.ctrlWords();
        case ModifierPanel::GRPH:
            return keyboard.altWords();
        case ModifierPanel::CAPS:
            return {keyboard.capsPanelText(), {}};
        case ModifierPanel::KANA:
            return {keyboard.kanaPanelText(), {}};
    }
    return {};
}

std::int16_t shifted(std::int16_t x, std::int16_t offset) {
    return static_cast<std::int16_t>(x - offset);
}

/// Creating a panel is the same for every slot: the old box goes first (its rectangle is
/// blacked out), the new one is built, coloured, centred and written.
void fill(std::unique_ptr<ZoomBox>& slot, const PanelStyle& style, std::string_view drawn) {
    slot.reset();
    slot = std::make_unique<ZoomBox>(style.charSize, std::int16_t{0}, style.rect);
    if (style.tightRows) {
        slot->setSpacing(1, 0);
    } else if (style.rowSpacing) {
        slot->setSpacing(1, *style.rowSpacing);
    }
    if (style.colours || style.tightRows || style.rowSpacing) {
        const Colours colours =
            style.colours.value_or(Colours{slot->textColor, slot->frameColor, slot->fillColor});
        slot->setColors(colours.text, colours.frame, colours.fill);
        slot->redraw();
    }
    if (style.bold) {
        slot->setBold(true);
    }
    slot->centre();
    slot->putString(cText(drawn));
}

void show(std::unique_ptr<ZoomBox>& slot, const PanelStyle& style, std::string_view drawn,
          std::string_view spoken) {
    fill(slot, style, drawn);
    speak(cText(spoken));
}

const JBRect FULL_BELOW_TITLE{1, 50, 639, 399};
const JBRect MESSAGE_RECT{2, 350, 639, 399};
// The panels that stand above a line of the message panel: the menu above its added choices,
// the statistics and the verdict above the way back. Each keeps its grid (24 × 6, 14 × 6, 2 × 3).
const JBRect MENU_RECT{1, 32, 639, 348};
const JBRect STATISTICS_RECT{1, 1, 380, 348};
const JBRect VERDICT_RECT{450, 1, 600, 348};
/// The menu's rows a little closer (a tenth of a cell apart, not two), so that its six rows fit
/// above the added line.
constexpr std::int16_t MENU_ROW_SPACING = 1;

/// A verdict cut by keys again and again is said this many times at most.
constexpr int VERDICT_SAYINGS = 4;

}  // namespace

void Panels::showTitle() {
    show(titlePanel, {{1, 1, 639, 30}, 1, paletteFor(colours_).title}, texts::TITLE_TEXT,
         texts::TITLE_SPOKEN);
}

settings::ColourSet Panels::askForHighContrast() {
    // While the question stands, everything on the screen is in the readable set.
    const Colours readable{15, 15, 0};
    fill(titlePanel, {{1, 1, 639, 30}, 1, HIGH_CONTRAST_PALETTE.title}, texts::TITLE_TEXT);
    show(menuPanel, {FULL_BELOW_TITLE, 3, readable}, texts::HIGH_CONTRAST_QUESTION_TEXT,
         texts::HIGH_CONTRAST_QUESTION_SPOKEN);
    const bool yes = console_.getConsoleChar() == RETURN_CHAR;
    menuPanel.reset();
    colours_ = yes ? settings::ColourSet::HighContrast : settings::ColourSet::Classic;
    fill(titlePanel, {{1, 1, 639, 30}, 1, paletteFor(colours_).title}, texts::TITLE_TEXT);
    speak(yes ? texts::HIGH_CONTRAST_CHOSEN_SPOKEN : texts::CLASSIC_CHOSEN_SPOKEN);
    return colours_;
}

void Panels::showMessage(std::string_view drawn, std::string_view spoken) {
    show(messagePanel, {MESSAGE_RECT, 2, paletteFor(colours_).message}, drawn, spoken);
}

void Panels::showWordProgress(std::string_view text) {
    fill(messagePanel, {{2, 350, 639, 399}, 2, paletteFor(colours_).message}, text);
}

void Panels::hideMessage() {
    messagePanel.reset();
}

std::uint8_t Panels::runMenu() {
    show(menuPanel, {MENU_RECT, 3, paletteFor(colours_).fullScreen, false, false, MENU_ROW_SPACING},
         texts::MENU_TEXT, texts::MENU_TEXT);
    // The choices added after the fixed menu, in one line below it: the bottom row of the panel
    // holds no text. A warning given just before takes the line's place on the screen.
    fill(messagePanel, {MESSAGE_RECT, 2, paletteFor(colours_).message},
         menuNotice_.empty() ? addedMenuChoicesDrawn() : menuNotice_);
    speak(addedMenuChoicesLine());
    speak(resetKeyHintSpoken());
    menuNotice_.clear();
    const std::uint8_t character = console_.getConsoleChar();
    menuPanel.reset();
    messagePanel.reset();
    return character;
}

bool Panels::confirmLevelReset() {
    showMessage(texts::RESET_CONFIRM_TEXT, texts::RESET_CONFIRM_SPOKEN);
    if (console_.getConsoleChar() == RESET_CHAR) {
        return true;
    }
    showMessage(texts::RESET_KEPT_TEXT, texts::RESET_KEPT_SPOKEN);
    return false;
}

void Panels::sayNoKanaLock() {
    const keyboard::ModifierWords message = keyboard::noKanaLockMessage();
    showMessage(message.drawn, message.spoken);
    // Shown until a key, so that it is read before the menu comes back over it.
    console_.getConsoleChar();
    hideMessage();
}

KeyboardKind Panels::hintKeyboard() const {
    // The PC-9801 keyboard's lessons on a PC take its keys at their places, Scroll Lock too; the
    // JIS keyboard is taught as printed, where カタカナ/ひらがな alone is the カナ lock.
    return keyboard_.kind() == platform::KeyboardKind::JIS ? KeyboardKind::PC_JIS : KeyboardKind::PC;
}

void Panels::sayKanaLockIsOn() {
    const Hint warning = kanaLockOnWarning(hintKeyboard());
    speak(warning.spoken);
    menuNotice_ = warning.drawn;
}

void Panels::showProgress(std::string_view text) {
    Slot progressPanel;
    show(progressPanel, {FULL_BELOW_TITLE, 3, paletteFor(colours_).fullScreen}, text, text);
    waitUntilHeard();
}

SpeechEnd Panels::waitUntilHeard() {
    if (!console_.keyPressedWhileSpeaking()) {
        return SpeechEnd::HEARD;
    }
    // Every key pressed by then cut the same speech; Shift+ESC among them asks to stop.
    SpeechEnd end = SpeechEnd::SKIPPED;
    while (console_.consoleHasChar()) {
        console_.getConsoleChar();
        if (console_.lastKeyWasStopChord()) {
            end = SpeechEnd::STOPPED;
        }
    }
    return end;
}

void Panels::speakUntilHeard(std::string_view text) {
    speak(text);
    for (int said = 1; said < VERDICT_SAYINGS && waitUntilHeard() != SpeechEnd::HEARD; ++said) {
        speak(text);
    }
}

void Panels::tellRepeatChord() {
    const Hint hint = repeatChordHint(hintKeyboard());
    showMessage(hint.drawn, hint.spoken);
}

void Panels::tellKanaLockKey() {
    if ((console_.locks() & platform::SHIFT_STATUS_KANA) != 0) {
        return;
    }
    const Hint hint = kanaLockSwitchHint(hintKeyboard());
    showMessage(hint.drawn, hint.spoken);
}

void Panels::showEnding() {
    show(endingPanel, {FULL_BELOW_TITLE, 3, paletteFor(colours_).fullScreen}, texts::CLOSING_TEXT,
         texts::CLOSING_TEXT);
    waitForEscapeWithHint(texts::ESC_ENDS_TEXT, texts::ESC_ENDS_SPOKEN);
    endingPanel.reset();
    messagePanel.reset();
}

void Panels::waitForEscape() {
    // Keys pressed during the results skipped them; ESC among them goes back at once.
    bool escaped = false;
    while (console_.consoleHasChar()) {
        escaped = console_.getConsoleChar() == ESC_CHAR || escaped;
    }
    if (escaped) {
        messagePanel.reset();
        return;
    }
    waitForEscapeWithHint(texts::ESC_RETURNS_TEXT, texts::ESC_RETURNS_SPOKEN);
    messagePanel.reset();
}

void Panels::waitForEscapeWithHint(std::string_view drawn, std::string_view hint) {
    // A learner who cannot see the screen hears what ends the wait, and hears it again whenever
    // another key shows that they are looking for it; the screen shows it below the panels.
    showMessage(drawn, hint);
    while (console_.getConsoleChar() != ESC_CHAR) {
        speak(hint);
    }
}

void Panels::sayFarewell() {
    // The farewell panel lives only for this farewell.
    const Colours colours = paletteFor(colours_).farewell.value_or(Colours{14, 4, 1});
    ZoomBox farewell(3, 0, JBRect{100, 50, 550, 350});
    farewell.setColors(colours.text, colours.frame, colours.fill);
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

void Panels::showKeyPanel(std::string_view text, bool wide) {
    const std::int16_t o = keyPanelOffset;
    const auto& colours = paletteFor(colours_).key;
    const JBRect narrow{shifted(320, o), 40, shifted(450, o), 240};
    const PanelStyle style = wide ? PanelStyle{{shifted(320, o), 40, shifted(639, o), 240}, 5, colours, true}
                             : magnifiedKey_ ? PanelStyle{narrow, MAGNIFIED_KEY_SIZE, colours, true, true}
                                             : PanelStyle{narrow, 10, colours, true};
    fill(keyPanel, style, text);
}

void Panels::showModifierPanel(ModifierPanel panel) {
    const auto index = static_cast<std::size_t>(panel);
    const ModifierPanelStyle& style = MODIFIER_PANELS[index];
    const std::int16_t left = shifted(style.left, keyPanelOffset);
    const PanelStyle placed{{left, style.top, static_cast<std::int16_t>(left + MODIFIER_PANEL_WIDTH),
                             static_cast<std::int16_t>(style.top + MODIFIER_PANEL_HEIGHT)},
                            2,
                            paletteFor(colours_).key};
    const keyboard::ModifierWords words = modifierWords(panel, keyboard_);
    fill(modifierPanels[index], placed, words.drawn);
    if (!words.spoken.empty()) {
        speak(words.spoken);
    }
}

void Panels::hideKeyPanels() {
    keyPanel.reset();
    for (Slot& slot : modifierPanels) {
        slot.reset();
    }
}

void Panels::showQuestion(std::string_view text) {
    // The width test counts bytes: one full-width character already takes the wide panel.
    const std::string_view question = cText(text);
    const auto& colours = paletteFor(colours_).question;
    const PanelStyle style = question.size() > 1 ? PanelStyle{{1, 40, 319, 240}, 5, colours}
                                                 : PanelStyle{{1, 40, 130, 240}, 10, colours};
    show(questionPanel, style, question, question);
}

void Panels::repeatQuestion(std::string_view text) {
    speak(cText(text));
}

void Panels::hideQuestion() {
    questionPanel.reset();
}

void Panels::showHeader(std::string_view text) {
    show(headerPanel, {{1, 250, 300, 340}, 2, paletteFor(colours_).header}, text, text);
}

void Panels::hideHeader() {
    headerPanel.reset();
}

void Panels::showStatistics(std::string_view text) {
    show(statisticsPanel, {STATISTICS_RECT, 3, paletteFor(colours_).statistics}, text, text);
}

void Panels::hideStatistics() {
    statisticsPanel.reset();
}

void Panels::showVerdict(bool passed) {
    const Palette& palette = paletteFor(colours_);
    const JBRect rect = VERDICT_RECT;
    // The verdict is short and the one thing of the results a learner must hear: a key that
    // cuts it has it said again before the tune.
    if (passed) {
        fill(verdictPanel, {rect, 6, palette.passed}, texts::PASSED_TEXT);
        speakUntilHeard(texts::PASSED_SPOKEN);
        playTune(texts::PASS_TUNE);
    } else {
        fill(verdictPanel, {rect, 6, palette.failed}, texts::FAILED_TEXT);
        speakUntilHeard(texts::FAILED_SPOKEN);
        playTune(texts::FAIL_TUNE);
    }
}

void Panels::showKanaPerMinute(std::string_view drawn, std::string_view spoken) {
    // In the gap between the statistics (to x 380) and the verdict (from x 450), three cells of
    // size 2 a row: "420", "字/", "分".
    show(speedPanel, {{382, 110, 448, 240}, 2, paletteFor(colours_).statistics}, drawn, spoken);
}

void Panels::hideVerdict() {
    speedPanel.reset();
    verdictPanel.reset();
}

void Panels::playEffect(std::int16_t number) {
    ::playEffect(number);
}

void Panels::clearScreen() {
    bgi::cleardevice();
}
