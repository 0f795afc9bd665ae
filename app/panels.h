#pragma once
// The fixed family of screen panels, one slot each. Showing a panel creates its ZoomBox in its
// slot (destroying the one the slot held), draws and usually speaks it; hiding destroys it,
// which blacks out its rectangle. This is the only way the application draws.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/challenge_view.h"
#include "app/console.h"
#include "app/key_view.h"
#include "app/keyboard_hints.h"
#include "display/zoom_box.h"
#include "keyboard/keyboard_profile.h"
#include "settings/settings.h"

class Panels final : public ChallengeView, public KeyView {
  public:
    /// keyboard: whose words the modifier panels show and say (Grph on the PC-9801, Alt on a PC).
    explicit Panels(Console& console, settings::ColourSet colours = settings::ColourSet::Classic,
                    bool magnifiedKey = false,
                    const keyboard::KeyboardProfile& keyboard =
                        keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98))
        : console_(console), colours_(colours), magnifiedKey_(magnifiedKey), keyboard_(keyboard) {}

    settings::ColourSet colours() const { return colours_; }
    /// Asks, shown and spoken, whether to use the high-contrast colours: RETURN says yes, any
    /// other key no. The answer is said, the title is drawn again in the chosen set, and the
    /// chosen set is returned; the panels use it from now on.
    settings::ColourSet askForHighContrast();

    void showTitle() override;
    using ChallengeView::showMessage;
    void showMessage(std::string_view drawn, std::string_view spoken) override;
    void hideMessage();

    /// Shows and speaks the menu, reads one character, removes the menu and returns it.
    std::uint8_t runMenu();
    /// Asks the learner to press '?' once more before every level is cleared; true when they did.
    /// Any other key keeps the levels, and says so.
    bool confirmLevelReset();
    /// Says that the kana lock is on and how to switch it off, for a menu key that typed kana;
    /// the next menu shows it below itself.
    void sayKanaLockIsOn();
    /// Shows and says that this keyboard has no カナ lock, so there is no kana challenge on it,
    /// until any key is typed.
    void sayNoKanaLock();
    /// The learner's progress: shown in a panel of its own and spoken; a key skips the rest of it.
    void showProgress(std::string_view text);
    /// The closing panel: shown and spoken, then the way out is told, until ESC.
    void showEnding();
    /// The farewell panel, tune and speech; ends on any key typed after it appeared.
    void sayFarewell();

    void showKeyPanel(std::string_view text, bool wide) override;
    void showModifierPanel(ModifierPanel panel) override;
    void hideKeyPanels() override;

    void showQuestion(std::string_view text) override;
    void repeatQuestion(std::string_view text) override;
    void hideQuestion() override;
    void showWordProgress(std::string_view text) override;
    void showHeader(std::string_view text) override;
    void hideHeader() override;
    void showStatistics(std::string_view text) override;
    void hideStatistics() override;
    void showVerdict(bool passed) override;
    void showKanaPerMinute(std::string_view drawn, std::string_view spoken) override;
    void hideVerdict() override;
    void playEffect(std::int16_t number) override;
    void clearScreen() override;
    void waitForEscape() override;
    SpeechEnd waitUntilHeard() override;
    void tellRepeatChord() override;
    void tellKanaLockKey() override;

    Console& console() { return console_; }

  private:
    using Slot = std::unique_ptr<ZoomBox>;

    /// The keyboard whose keys the hints name.
    KeyboardKind hintKeyboard() const;
    /// Speaks the hint, then reads characters until ESC, speaking the hint again after each other.
    void waitForEscapeWithHint(std::string_view drawn, std::string_view hint);
    /// Speaks the text again for as long as a key cuts it (a few times at most), so that it is
    /// heard whole; each such key is taken and does nothing more.
    void speakUntilHeard(std::string_view text);

    Console& console_;
    settings::ColourSet colours_;
    /// Shown below the next menu instead of the added choices (the kana lock warning).
    std::string menuNotice_;
    bool magnifiedKey_;
    const keyboard::KeyboardProfile& keyboard_;
    Slot titlePanel;
    Slot messagePanel;
    Slot menuPanel;
    Slot endingPanel;
    Slot keyPanel;
    /// Shift, Ctrl, Grph, Caps and Kana, in ModifierPanel order.
    std::array<Slot, 5> modifierPanels;
    Slot questionPanel;
    Slot headerPanel;
    Slot statisticsPanel;
    Slot verdictPanel;
    /// The words challenge's speed, in the margin above the verdict's text.
    Slot speedPanel;
};
