#pragma once
// The runner's transcript: one event a line, fields separated by tabs, texts in UTF-8.
//
//     speak TEXT | tone HZ MS | rest MS | draw L T R B TEXT | clear
//     key SCAN CHAR MODIFIERS | char CODE | end exit|input
//
// Speech and beeper events come from the headless log; they are written out before each
// event seen directly, so the lines keep the order in which things happened. Control bytes in
// texts are written as \xNN so that every event stays on its line.

#include <cstddef>
#include <ostream>
#include <string_view>

#include "app/input_observer.h"
#include "display/display_observer.h"
#include "platform/headless/headless_log.h"

namespace runner {

class Transcript final : public DisplayObserver, public InputObserver {
public:
    Transcript(std::ostream& out, const platform::HeadlessLog& log) : out_(out), log_(log) {}

    void boxText(const JBRect& rect, std::string_view text) override;
    void screenCleared() override;
    void keyRead(const KeyDataObj& key) override;
    void consoleCharRead(std::uint8_t character) override;

    /// Writes the log events not yet written.
    void catchUp();
    void end(std::string_view reason);

private:
    std::ostream& out_;
    const platform::HeadlessLog& log_;
    std::size_t written_ = 0;
};

/// Shift JIS to UTF-8 with control bytes escaped.
std::string transcriptText(std::string_view sjis);

}  // namespace runner
