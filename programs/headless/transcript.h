#pragma once
// The runner's transcript: one event a line, fields separated by tabs, texts in UTF-8.
//
//     speak TEXT | tone HZ MS | rest MS | draw L T R B TEXT | clear
//     key SCAN CHAR MODIFIERS | char CODE | end exit|input
//
// Speech and beeper events come from the headless log, which hands each one over as it happens
// and keeps none, so the lines keep the order in which things happened and a run of any length
// holds no more in memory than a short one. Control bytes in
// texts are written as \xNN so that every event stays on its line.

#include <cstddef>
#include <ostream>
#include <string_view>

#include "app/input_observer.h"
#include "devices/headless/headless_log.h"
#include "display/display_observer.h"

namespace runner {

class Transcript final : public DisplayObserver, public InputObserver {
  public:
    /// Streams the log's events from now on; the log must outlive the transcript's use.
    Transcript(std::ostream& out, platform::HeadlessLog& log);
    /// The log keeps its events again from then on.
    ~Transcript() override;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void boxText(const JBRect& rect, std::string_view text) override;
    void screenCleared() override;
    void keyRead(const KeyDataObj& key) override;
    void consoleCharRead(std::uint8_t character) override;

    /// Hands what is written so far to the output.
    void catchUp();
    void end(std::string_view reason);

  private:
    std::ostream& out_;
    platform::HeadlessLog& log_;
};

/// Shift JIS to UTF-8 with control bytes escaped.
std::string transcriptText(std::string_view sjis);

}  // namespace runner
