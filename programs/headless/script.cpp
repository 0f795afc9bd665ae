/*
 * Turns the lines of a key script into steps, and key names into key codes. ScriptReader::next
 * hands out steps from a queue and has readLine refill it; a line may add no step, one, or
 * several, as type adds one for each Shift JIS byte. The reader follows the caps and kana state as
 * it goes, so a typed character is checked against the locks set by the lines above it, which
 * makes the order of reading matter. A bad line ends the reading with a ScriptError, and
 * parseScript merely collects the steps.
 */
#include "programs/headless/script.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>

#include "platform/key_buffer.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"

namespace runner {
namespace {

namespace pc98 = platform::pc98;

struct NamedKey {
    std::string_view name;
    std::uint8_t code;
};

// Names of the keys that give no character of their own or whose character is not a letter.
constexpr std::array<NamedKey, 48> NAMED_KEYS{{
    {"ESC", pc98::KEY_ESC},
    {"-", pc98::KEY_MINUS},
    {"^", pc98::KEY_CARET},
    {"YEN", pc98::KEY_YEN},
    {"BS", pc98::KEY_BS},
    {"TAB", pc98::KEY_TAB},
    {"@", pc98::KEY_AT},
    {"[", pc98::KEY_LEFT_BRACKET},
    {"RETURN", pc98::KEY_RETURN},
    {";", pc98::KEY_SEMICOLON},
    {":", pc98::KEY_COLON},
    {"]", pc98::KEY_RIGHT_BRACKET},
    {",", pc98::KEY_COMMA},
    {".", pc98::KEY_PERIOD},
    {"/", pc98::KEY_SLASH},
    {"_", pc98::KEY_UNDERSCORE},
    {"SPACE", pc98::KEY_SPACE},
    {"XFER", pc98::KEY_XFER},
    {"NFER", pc98::KEY_NFER},
    {"ROLLUP", pc98::KEY_ROLL_UP},
    {"ROLLDOWN", pc98::KEY_ROLL_DOWN},
    {"INS", pc98::KEY_INS},
    {"DEL", pc98::KEY_DEL},
    {"UP", 0x3A},
    {"LEFT", 0x3B},
    {"RIGHT", 0x3C},
    {"DOWN", 0x3D},
    {"HOME", 0x3E},
    {"HELP", 0x3F},
    {"KP-", 0x40},
    {"KP/", 0x41},
    {"KP*", 0x45},
    {"KP+", 0x49},
    {"KP=", 0x4D},
    {"KP,", 0x4F},
    {"KP.", 0x50},
    {"STOP", pc98::KEY_STOP},
    {"COPY", pc98::KEY_COPY},
    {"KP0", 0x4E},
    {"KP1", 0x4A},
    {"KP2", 0x4B},
    {"KP3", 0x4C},
    {"KP4", 0x46},
    {"KP5", 0x47},
    {"KP6", 0x48},
    {"KP7", 0x42},
    {"KP8", 0x43},
    {"KP9", 0x44},
}};

// The two arrays go together by index: a letter's code is the start of its row plus its place in
// it. W is at 1 in the first row, so 0x11; M is at 6 in the last, so 0x2F.
constexpr std::string_view LETTER_ROWS[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr std::uint8_t LETTER_ROW_START[] = {0x10, 0x1D, 0x29};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A carriage return is dropped at the end only, so a script with CRLF line ends reads like any
    // other.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The words are views into the given text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        // Blanks at the end of the text leave i equal to start, and no empty word is added for
        // them.
        if (i > start)
            result.push_back(text.substr(start, i - start));
    }
    return result;
}

std::optional<bool> onOff(std::string_view word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

}  // namespace

// Names are matched with their case, so a small letter names no key. The rules are tried in turn,
// and the table comes last.
std::optional<std::uint8_t> keyCodeByName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // The digits 1 to 9 are their own codes, 7 giving 7; 0 does not fit that and has a
        // constant.
        return name[0] == '0' ? pc98::KEY_0 : static_cast<std::uint8_t>(name[0] - '0');
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        for (std::size_t row = 0; row < 3; ++row) {
            if (const auto at = LETTER_ROWS[row].find(name[0]); at != std::string_view::npos) {
                return static_cast<std::uint8_t>(LETTER_ROW_START[row] + at);
            }
        }
    }
    if (name.size() >= 2 && name[0] == 'F' &&
        name.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
        int n = 0;
        const auto digits = name.substr(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // F10 gives KEY_F1 + 9. F0, F11 and a number too large for int give nothing.
        if (error == std::errc() && n >= 1 && n <= 10)
            return static_cast<std::uint8_t>(pc98::KEY_F1 + n - 1);
        return std::nullopt;
    }
    if (name.size() == 3 && name.substr(0, 2) == "VF" && name[2] >= '1' && name[2] <= '5') {
        return static_cast<std::uint8_t>(pc98::KEY_VF1 + (name[2] - '1'));
    }
    if (name.size() > 2 && (name.substr(0, 2) == "0x" || name.substr(0, 2) == "0X")) {
        unsigned value = 0;
        const auto digits = name.substr(2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // The end is compared because from_chars would read 0x5G as 5 and stop at the G. Codes
        // above 0x7F are refused, so 0x80 names no key.
        if (error == std::errc() && end == digits.data() + digits.size() && value <= 0x7F) {
            return static_cast<std::uint8_t>(value);
        }
        return std::nullopt;
    }
    for (const auto& key : NAMED_KEYS) {
        if (key.name == name)
            return key.code;
    }
    return std::nullopt;
}

std::optional<ScriptStep> ScriptReader::next() {
    // A loop, because a blank line or a comment is read with success and still leaves the queue
    // empty.
    while (pending_.empty()) {
        if (!readLine()) {
            return std::nullopt;
        }
    }
    ScriptStep step = std::move(pending_.front());
    pending_.pop_front();
    return step;
}

bool ScriptReader::readLine() {
    // The lock state and the line number carry over from line to line.
    bool& caps = caps_;
    bool& kana = kana_;
    int& line = line_;
    std::string raw;
    if (!std::getline(input_, raw)) {
        return false;
    }
    // Counted before blank lines and comments are skipped, so that errors name the line as an
    // editor shows it.
    ++line;
    const std::string_view text = trim(raw);
    if (text.empty() || text.front() == '#') {
        return true;
    }
    const auto space = text.find_first_of(" \t");
    // Without a blank in the line, space is npos and the whole line becomes the command, as with
    // early.
    const std::string_view command = text.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
    if (command == "key") {
        const auto parts = words(rest);
        if (parts.empty())
            throw ScriptError(line, tr("key needs a key name"));
        const auto code = keyCodeByName(parts[0]);
        if (!code)
            throw ScriptError(line, cli::fillIn(tr("unknown key '%s'"), {parts[0]}));
        std::uint8_t held = 0;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // The bits are combined with or, so the order of modifiers does not matter and a
            // repeated one changes nothing.
            if (parts[i] == "SHIFT")
                held |= platform::SHIFT_STATUS_SHIFT;
            else if (parts[i] == "CTRL")
                held |= platform::SHIFT_STATUS_CTRL;
            else if (parts[i] == "GRPH")
                held |= platform::SHIFT_STATUS_GRPH;
            else
                throw ScriptError(line, cli::fillIn(tr("unknown modifier '%s'"), {parts[i]}));
        }
        pending_.push_back({KeyCommand{*code, held}, line});
    } else if (command == "type") {
        if (rest.empty())
            throw ScriptError(line, tr("type needs a text"));
        // The blanks around the text were trimmed away above, so only those inside it are typed; a
        // blank at either end needs a key SPACE line.
        const auto sjis = platform::utf8ToSjis(rest);
        if (!sjis)
            throw ScriptError(line, tr("the text has no Shift JIS form"));
        for (std::size_t at = 0; at < sjis->size(); ++at) {
            // The cast keeps bytes from 0x80 up in the range 128 to 255. Each byte of a full-width
            // character is checked and queued as a press of its own.
            const auto code = static_cast<std::uint8_t>((*sjis)[at]);
            if (!pc98::keyStrokeFor(code, caps, kana)) {
                // The whole character is named, a full-width one with both its bytes.
                const std::size_t length = platform::isSjisLeadByte(code) && at + 1 < sjis->size() ? 2 : 1;
                // on and off are the script's own words, as the caps and kana commands take them.
                throw ScriptError(line, cli::fillIn(tr("no key types '%s' with caps %s and kana %s"),
                                                    {platform::sjisToUtf8(sjis->substr(at, length)),
                                                     caps ? "on" : "off", kana ? "on" : "off"}));
            }
            pending_.push_back({TypeCommand{code}, line});
        }
    } else if (command == "caps" || command == "kana") {
        // The whole rest of the line is compared, so anything after on or off is refused.
        const auto state = onOff(rest);
        if (!state)
            throw ScriptError(line, cli::fillIn(tr("%s takes on or off"), {command}));
        (command == "caps" ? caps : kana) = *state;
        // The line above changed the reader's own state, used to check later type lines; this step
        // carries the same change into the run.
        pending_.push_back({LockCommand{command == "kana", *state}, line});
    } else if (command == "clock") {
        std::int64_t seconds = 0;
        // Takes off one leading plus. Without it the rest stays as it is, and the test below
        // refuses it.
        const auto number = rest.substr(rest.empty() || rest[0] != '+' ? 0 : 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // Digits only after the plus: from_chars would take "+-5" as a move backwards.
        if (rest.empty() || rest[0] != '+' || number.empty() || number[0] < '0' || number[0] > '9' ||
            error != std::errc() || end != number.data() + number.size()) {
            throw ScriptError(line, tr("clock takes +N, a whole number of seconds"));
        }
        // Far more than any lesson needs, and far from where the calendar could wrap round.
        if (seconds > CLOCK_STEP_MAX_SECONDS) {
            throw ScriptError(line, cli::fillIn(tr("clock moves at most +%s seconds (100 years) at a time"),
                                                {std::to_string(CLOCK_STEP_MAX_SECONDS)}));
        }
        pending_.push_back({ClockCommand{seconds}, line});
    } else if (command == "early") {
        if (!rest.empty())
            throw ScriptError(line, tr("early takes nothing after it"));
        pending_.push_back({EarlyCommand{}, line});
    } else if (command == "snap") {
        if (rest.empty())
            throw ScriptError(line, tr("snap needs a file name"));
        // The file name is all of the rest, so it may hold blanks. It is copied because rest is a
        // view into raw, which is gone when this returns.
        pending_.push_back({SnapCommand{std::string(rest)}, line});
    } else {
        throw ScriptError(line, cli::fillIn(tr("unknown command '%s'"), {command}));
    }
    return true;
}

// Holds every step at once, unlike the reader; when a line is bad, the exception leaves and the
// steps gathered so far are lost.
std::vector<ScriptStep> parseScript(std::istream& input) {
    ScriptReader reader(input);
    std::vector<ScriptStep> steps;
    while (auto step = reader.next()) {
        steps.push_back(std::move(*step));
    }
    return steps;
}

}  // namespace runner
