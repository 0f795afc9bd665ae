#pragma once
// Ordinary stand-ins for what a challenge and the level store call: a view that records every
// call (Shift JIS texts as UTF-8) in the order it happened, and a key announcement that answers
// from a script, taking the time that the script says.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/announcer.h"
#include "app/challenge_view.h"
#include "devices/headless/virtual_clock.h"
#include "tests/support/recording_diagnostics.h"

struct ScriptedAnswer {
    std::int16_t result;
    std::int64_t seconds = 1;
};

struct AppFakes;

class RecordingView final : public ChallengeView {
  public:
    explicit RecordingView(AppFakes& fakes) : fakes_(fakes) {}

    using ChallengeView::showMessage;
    void showTitle() override;
    void showMessage(std::string_view drawn, std::string_view spoken) override;
    void showHeader(std::string_view text) override;
    void hideHeader() override;
    void showQuestion(std::string_view text) override;
    void repeatQuestion(std::string_view text) override;
    void hideQuestion() override;
    void hideKeyPanels() override;
    void showStatistics(std::string_view text) override;
    void hideStatistics() override;
    void showVerdict(bool passed) override;
    void showKanaPerMinute(std::string_view drawn, std::string_view spoken) override;
    void showWordProgress(std::string_view text) override;
    void hideVerdict() override;
    void playEffect(std::int16_t number) override;
    void clearScreen() override;
    void waitForEscape() override;
    SpeechEnd waitUntilHeard() override;
    void tellRepeatChord() override;
    void tellKanaLockKey() override;

  private:
    void record(const char* name, std::string_view sjis);
    AppFakes& fakes_;
};

class ScriptedAnnouncer final : public Announcer {
  public:
    explicit ScriptedAnnouncer(AppFakes& fakes) : fakes_(fakes) {}
    /// Records the expected name; throws std::runtime_error when the script has no more keys.
    std::int16_t announceKey(std::optional<std::string_view> expected) override;

  private:
    AppFakes& fakes_;
};

struct AppFakes {
    std::vector<std::string> events;
    std::deque<ScriptedAnswer> answers;
    platform::VirtualClock clock;
    /// Run when the challenge waits for ESC at its end.
    std::function<void()> onWaitForEscape;
    /// Run for each text shown ("message:…", "statistics:…"): a test may throw from it, as the
    /// window closed while the text is spoken.
    std::function<void(const std::string&)> onShown;
    /// What waitUntilHeard answers, one a call (a key skipped what was being said, or stopped
    /// the challenge); HEARD once used up.
    std::deque<SpeechEnd> keysWhileSpeaking;
    /// What the challenge reports besides speaking it.
    test_support::RecordingDiagnostics diagnostics;
    RecordingView view{*this};
    ScriptedAnnouncer announcer{*this};

    /// The events that start with this prefix.
    std::vector<std::string> matching(const std::string& prefix) const;
};

/// A right or wrong answer taking this many seconds, Shift+ESC, or the chord that asks to hear
/// the question again.
inline ScriptedAnswer right(std::int64_t seconds = 1) {
    return {ANNOUNCE_RIGHT, seconds};
}
inline ScriptedAnswer wrong(std::int64_t seconds = 1) {
    return {ANNOUNCE_WRONG, seconds};
}
inline ScriptedAnswer abortKey() {
    return {ANNOUNCE_ABORT, 0};
}
inline ScriptedAnswer repeatRequest(std::int64_t seconds = 1) {
    return {ANNOUNCE_REPEAT, seconds};
}
