#pragma once
// What a challenge shows, says and sounds, as the challenge sees it: the panels of its screen, its
// effects, and the waits at its end. The panels implement it for the program; a test records it.

#include <cstdint>
#include <string_view>

/// How what was said came to its end.
enum class SpeechEnd { HEARD, SKIPPED, STOPPED };

class ChallengeView {
  public:
    virtual ~ChallengeView() = default;

    virtual void showTitle() = 0;
    /// The message panel, drawn and spoken with the same text.
    void showMessage(std::string_view text) { showMessage(text, text); }
    virtual void showMessage(std::string_view drawn, std::string_view spoken) = 0;
    virtual void showHeader(std::string_view text) = 0;
    virtual void hideHeader() = 0;
    /// The expected key name, shown and spoken.
    virtual void showQuestion(std::string_view text) = 0;
    /// The question's speech once more, for a learner who asked to hear it again.
    virtual void repeatQuestion(std::string_view text) = 0;
    virtual void hideQuestion() = 0;
    /// The kana typed so far and the next kana of a words challenge, drawn in the message panel
    /// and not spoken (each key says its own part).
    virtual void showWordProgress(std::string_view text) = 0;
    virtual void hideKeyPanels() = 0;
    virtual void showStatistics(std::string_view text) = 0;
    virtual void hideStatistics() = 0;
    /// The verdict, spoken, with its tune.
    virtual void showVerdict(bool passed) = 0;
    /// The words challenge's kana per minute, above the verdict; hideVerdict removes it too.
    virtual void showKanaPerMinute(std::string_view drawn, std::string_view spoken) = 0;
    virtual void hideVerdict() = 0;
    virtual void playEffect(std::int16_t number) = 0;
    /// The whole screen blank, the title bar included.
    virtual void clearScreen() = 0;
    /// Says how to go back to the menu and reads keys until ESC; every other key hears it again.
    virtual void waitForEscape() = 0;
    /// Waits until what was said has been heard. A key pressed meanwhile has cut it short: that
    /// key only skipped the rest and is taken here (SKIPPED), unless it was Shift+ESC (STOPPED).
    virtual SpeechEnd waitUntilHeard() = 0;
    /// Tells, shown and spoken, the chord that asks to hear the question again.
    virtual void tellRepeatChord() = 0;
    /// Tells, shown and spoken, which key switches the kana lock on, when it is off.
    virtual void tellKanaLockKey() = 0;
};
