#pragma once
// The key scripts of the headless runner: one command a line.
//
//     key NAME [SHIFT] [CTRL] [GRPH]   one press of a PC-9801 key (or a code 0x00–0x7F)
//     type TEXT                         the presses that type TEXT in the current lock state
//     caps on|off, kana on|off          the locks
//     clock +N                          the calendar clock moves N seconds on
//     snap FILE                         the screen as a 640 × 400 PNG
//     early                             the next key is pressed while the program is still busy
//                                       speaking: it goes in when the program next looks
//                                       whether a key is waiting, not only when it waits for one
//
// Blank lines and lines starting with # are skipped. Everything is checked before the run: a
// character that no key types in the lock state of its line is an error of that line.

#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/translation.h"

namespace runner {

struct KeyCommand {
    std::uint8_t keyCode;
    std::uint8_t heldKeys;  ///< SHIFT_STATUS_SHIFT / _CTRL / _GRPH bits
};
struct TypeCommand {
    std::uint8_t charCode;  ///< one Shift JIS byte
};
struct LockCommand {
    bool kana;  ///< false: CAPS
    bool on;
};
/// The furthest one `clock +N` moves the calendar: 100 years.
constexpr std::int64_t CLOCK_STEP_MAX_SECONDS = 3'155'760'000;
struct ClockCommand {
    std::int64_t seconds;
};
struct SnapCommand {
    std::string file;
};
struct EarlyCommand {};

using Command = std::variant<KeyCommand, TypeCommand, LockCommand, ClockCommand, SnapCommand, EarlyCommand>;

/// One step of the script with the line it came from.
struct ScriptStep {
    Command command;
    int line;
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error(cli::fillIn(tr("line %s: %s"), {std::to_string(line), message})), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

/// Reads a script (UTF-8) one step at a time, so that a script of any length is never held in
/// memory; throws ScriptError naming a bad line when it comes to it.
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& input) : input_(input) {}
    /// The next step, or nothing at the end of the script.
    std::optional<ScriptStep> next();

  private:
    /// Reads one line into the pending steps; false at the end.
    bool readLine();

    std::istream& input_;
    std::deque<ScriptStep> pending_;
    bool caps_ = false;
    bool kana_ = false;
    int line_ = 0;
};

/// Reads a whole script (UTF-8); throws ScriptError naming the first bad line.
std::vector<ScriptStep> parseScript(std::istream& input);

/// The key code of a key name of the script language, or nothing.
std::optional<std::uint8_t> keyCodeByName(std::string_view name);

}  // namespace runner
