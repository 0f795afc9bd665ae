/*
 * Writes the calls a challenge makes on its view and announcer into one shared list of strings, so
 * tests can compare their order as well as their content. Texts pass through record, which turns
 * Shift JIS into UTF-8 and then lets the onShown hook interrupt. Answers go the other way:
 * waitUntilHeard and announceKey take theirs from the front of queues that the test fills before
 * the run.
 */
#include "app_fakes.h"

#include <stdexcept>

#include "platform/sjis.h"

// Keeps the order of the events. The prefix is compared literally, so "message:" leaves out
// "message spoken:".
std::vector<std::string> AppFakes::matching(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const auto& event : events) {
        if (event.starts_with(prefix)) {
            result.push_back(event);
        }
    }
    return result;
}

// The event is stored before onShown runs, so a hook that throws still leaves the interrupted text
// as the last event.
void RecordingView::record(const char* name, std::string_view sjis) {
    fakes_.events.push_back(std::string(name) + ":" + platform::sjisToUtf8(sjis));
    if (fakes_.onShown) {
        fakes_.onShown(fakes_.events.back());
    }
}

void RecordingView::showTitle() {
    fakes_.events.push_back("title");
}
void RecordingView::showMessage(std::string_view drawn, std::string_view spoken) {
    record("message", drawn);
    // A second event appears only when the spoken wording differs, so a lone message event means
    // both were the same.
    if (spoken != drawn) {
        record("message spoken", spoken);
    }
}
void RecordingView::showHeader(std::string_view text) {
    record("header", text);
}
void RecordingView::hideHeader() {
    fakes_.events.push_back("hideHeader");
}
void RecordingView::showQuestion(std::string_view text) {
    record("question", text);
}
void RecordingView::repeatQuestion(std::string_view text) {
    record("repeatQuestion", text);
}
void RecordingView::hideQuestion() {
    fakes_.events.push_back("hideQuestion");
}
void RecordingView::hideKeyPanels() {
    fakes_.events.push_back("hideKeyPanels");
}
void RecordingView::showStatistics(std::string_view text) {
    record("statistics", text);
}
void RecordingView::hideStatistics() {
    fakes_.events.push_back("hideStatistics");
}
void RecordingView::showVerdict(bool passed) {
    fakes_.events.push_back(passed ? "verdict:pass" : "verdict:fail");
}
void RecordingView::showWordProgress(std::string_view text) {
    record("word progress", text);
}

void RecordingView::showKanaPerMinute(std::string_view drawn, std::string_view spoken) {
    record("kana per minute", drawn);
    record("kana per minute spoken", spoken);
}

void RecordingView::hideVerdict() {
    fakes_.events.push_back("hideVerdict");
}
void RecordingView::playEffect(std::int16_t number) {
    fakes_.events.push_back("effect:" + std::to_string(number));
}
void RecordingView::clearScreen() {
    fakes_.events.push_back("cleardevice");
}
void RecordingView::waitForEscape() {
    // The hook runs first: if it throws, no waitForEscape event is left behind.
    if (fakes_.onWaitForEscape) {
        fakes_.onWaitForEscape();
    }
    fakes_.events.push_back("waitForEscape");
}

SpeechEnd RecordingView::waitUntilHeard() {
    SpeechEnd end = SpeechEnd::HEARD;
    if (!fakes_.keysWhileSpeaking.empty()) {
        end = fakes_.keysWhileSpeaking.front();
        fakes_.keysWhileSpeaking.pop_front();
    }
    fakes_.events.push_back(end == SpeechEnd::HEARD     ? "waitUntilHeard"
                            : end == SpeechEnd::SKIPPED ? "waitUntilHeard:skipped"
                                                        : "waitUntilHeard:stopped");
    return end;
}
void RecordingView::tellRepeatChord() {
    fakes_.events.push_back("tellRepeatChord");
}
void RecordingView::tellKanaLockKey() {
    fakes_.events.push_back("tellKanaLockKey");
}

std::int16_t ScriptedAnnouncer::announceKey(std::optional<std::string_view> expected) {
    fakes_.events.push_back("announce:" + platform::sjisToUtf8(expected.value_or("(none)")));
    // Adds an event only in the wrong mode, so a test can prove the mode by finding none.
    if (announceMode != AnnounceMode::MODE_CHALLENGE) {
        fakes_.events.push_back("announce in practice mode");
    }
    if (fakes_.answers.empty()) {
        throw std::runtime_error("the script has no more keys");
    }
    const ScriptedAnswer answer = fakes_.answers.front();
    fakes_.answers.pop_front();
    // The time passes before the answer is handed back, so a clock read after the call already
    // includes it.
    fakes_.clock.advanceSeconds(answer.seconds);
    return answer.result;
}
