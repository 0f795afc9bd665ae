#include "app_fakes.h"

#include <stdexcept>

#include "app/console.h"
#include "app/panels.h"
#include "display/bgi.h"
#include "platform/sjis.h"
#include "sound/effects.h"
#include "speech/speak.h"

namespace {

AppFakes* active = nullptr;

AppFakes& fakes() {
    if (active == nullptr) {
        throw std::logic_error("no AppFakes in this test");
    }
    return *active;
}

void record(std::string event) {
    fakes().events.push_back(std::move(event));
}

void record(const char* name, std::string_view sjis) {
    record(std::string(name) + ":" + platform::sjisToUtf8(sjis));
}

}  // namespace

AppFakes::AppFakes() {
    active = this;
}
AppFakes::~AppFakes() {
    active = nullptr;
}

std::vector<std::string> AppFakes::matching(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const auto& event : events) {
        if (event.starts_with(prefix)) {
            result.push_back(event);
        }
    }
    return result;
}

void Panels::showTitle() {
    record("title");
}
void Panels::showMessage(std::string_view text) {
    record("message", text);
}
void Panels::hideMessage() {
    record("hideMessage");
}
void Panels::showKeyPanel(std::string_view text, bool) {
    record("key", text);
}
void Panels::hideKeyPanels() {
    record("hideKeyPanels");
}
void Panels::showQuestion(std::string_view text) {
    record("question", text);
}
void Panels::hideQuestion() {
    record("hideQuestion");
}
void Panels::showHeader(std::string_view text) {
    record("header", text);
}
void Panels::hideHeader() {
    record("hideHeader");
}
void Panels::showStatistics(std::string_view text) {
    record("statistics", text);
}
void Panels::hideStatistics() {
    record("hideStatistics");
}
void Panels::showVerdict(bool passed) {
    record(passed ? "verdict:pass" : "verdict:fail");
}
void Panels::hideVerdict() {
    record("hideVerdict");
}

std::int16_t KeyAnnouncer::announceKey(std::optional<std::string_view> expected) {
    AppFakes& f = fakes();
    record("announce", expected.value_or("(none)"));
    if (announceMode != AnnounceMode::MODE_CHALLENGE) {
        record("announce in practice mode");
    }
    if (f.answers.empty()) {
        throw std::runtime_error("the script has no more keys");
    }
    const ScriptedAnswer answer = f.answers.front();
    f.answers.pop_front();
    f.clock.advanceSeconds(answer.seconds);
    return answer.result;
}

std::uint8_t Console::getConsoleChar() {
    AppFakes& f = fakes();
    if (f.onConsoleRead) {
        f.onConsoleRead();
    }
    if (f.consoleChars.empty()) {
        throw std::runtime_error("the script has no more console characters");
    }
    const std::uint8_t c = f.consoleChars.front();
    f.consoleChars.pop_front();
    record("console:" + std::to_string(c));
    return c;
}

bool Console::consoleHasChar() {
    return !fakes().consoleChars.empty();
}

void playEffect(std::int16_t number) {
    record("effect:" + std::to_string(number));
}

void bgi::cleardevice() {
    record("cleardevice");
}

// No box is ever made here, but the panel slots name the class: its virtual members give the
// vtable and type information that the sanitizers' checks on the slots refer to.
ZoomBox::~ZoomBox() = default;
std::int16_t ZoomBox::putChar(std::string_view) {
    return BOX_FULL;
}

// The level store speaks when a level cannot be saved; tests without fakes do not listen.
void speak(std::string_view text) {
    if (active != nullptr) {
        record("speak", text);
    }
}
