#pragma once
// The braille line on a display that a BrlAPI server (brltty) drives. A worker thread owns the
// connection: it connects once at start, and again every retry interval while no server
// answers or after the server went away; it translates, writes the line and takes the display's
// keys. The program thread only hands texts over and never waits for the server.
//
// The display's keys are taken through BrlAPI and never reach the program as keyboard keys: the
// panning keys move through the message, the others (routing keys among them) do nothing.
//
// Which display region is the program's: BrlAPI places a client in a tree of ttys, the session's
// own (WINDOWPATH, else XDG_VTNR) first; an X program adds its window under it, and the focus
// teller (xbrlapi) says which window of the X server has the focus.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devices/braille/braille_output.h"
#include "reading/kana_braille_translator.h"

namespace platform {

struct BrlapiConnectionOptions {
    /// BrlAPI's host ("host:port", ":N" for the local socket N); empty for $BRLAPI_HOST, else
    /// the local server.
    std::string host;
    /// BrlAPI's authorisation ("none", "keyfile:PATH"); empty for $BRLAPI_AUTH, else BrlAPI's
    /// default.
    std::string auth;
    std::chrono::milliseconds retryInterval{5000};
    /// The X window the program draws in, when it has one. Under X the display then shows the
    /// line while that window has the focus, as xbrlapi tells the server, and what has the focus
    /// otherwise; without a window it shows the line for the session's tty.
    std::optional<std::uint32_t> xWindowId;
    /// Builds the translator on the worker thread once a display is there, so nothing is loaded
    /// while no server runs.
    std::function<std::unique_ptr<reading::KanaBrailleTranslator>()> makeTranslator;
};

class BrlapiBrailleOutput final : public BrailleOutput {
  public:
    explicit BrlapiBrailleOutput(BrlapiConnectionOptions options);
    /// Writes what is pending and lets the display go, waiting at most a moment for a server
    /// that stalls.
    ~BrlapiBrailleOutput() override;
    BrlapiBrailleOutput(const BrlapiBrailleOutput&) = delete;
    BrlapiBrailleOutput& operator=(const BrlapiBrailleOutput&) = delete;

    void say(std::string_view sjisText) override;
    void keyTaken() override;
    void answerJudged(AnswerVerdict verdict) override;
    void wordProgress(std::string_view sjisText) override;
    void questionAsked(std::string_view sjisQuestion) override;
    void resultsFollow() override;
    void verdictFollows() override;

    /// Whether a display is connected now.
    bool connected() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
