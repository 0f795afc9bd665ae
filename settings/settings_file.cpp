/*
 * Finds the settings files and reads their lines into a Settings. readSettingsFile() loads the
 * bytes, readSettings() feeds them line by line to a Reader, and the Reader looks up each key in
 * the table of settings and calls its assign function. The Reader carries the current section from
 * line to line, so the lines must come in file order. A bad line does not stop the reading: it is
 * reported or counted, and the good lines around it still take effect.
 */
#include "settings/settings_file.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/dos_text.h"
#include "platform/translation.h"
#include "settings/setting_entries.h"

namespace settings {

namespace {

std::string_view trimmed(std::string_view text) {
    // The carriage return is in the set because std::getline splits at the line feed only, so a
    // file with CRLF line ends would otherwise keep one at the end of each value.
    constexpr std::string_view SPACE = " \t\r\f\v";
    const auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " ab " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
    // 2.
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

/// Bytes from the file as they may be shown on a terminal: UTF-8 characters stay, control bytes
/// (a terminal's escape sequences among them) and bytes that are not UTF-8 become \xHH.
std::string printable(std::string_view text) {
    std::string out;
    const auto hex = [&](unsigned char byte) {
        constexpr char DIGITS[] = "0123456789ABCDEF";
        out += "\\x";
        // The high four bits come first: the escape byte 0x1B gives 1 and B, shown as \x1B.
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 0x0F];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            hex(byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        // The length of a well-formed sequence (no overlong forms, no surrogates, no C1 controls).
        std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                             : byte >= 0xE0 && byte <= 0xEF ? 3
                             : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                            : 0;
        // A sequence cut short by the end of the text is not valid; this test also keeps text[i +
        // k] below within the text.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Some lead bytes narrow the range of the second: E0 80 and F0 80 would be overlong
            // forms, ED A0 a surrogate, F4 90 a code point beyond U+10FFFF, and C2 9B a C1 control
            // character.
            valid = !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0) &&
                    !(byte == 0xF0 && second < 0x90) && !(byte == 0xF4 && second >= 0x90) &&
                    !(byte == 0xC2 && second < 0xA0);
        }
        if (!valid) {
            hex(byte);
            // Only the lead byte is given up and the next byte is judged afresh: C3 41 is shown as
            // \xC3A.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

/// "value" with its surrounding double quotes taken off, so that a value can keep spaces.
std::string_view unquoted(std::string_view value) {
    // The size test keeps a lone quote from counting as both ends. Quotes inside the value stay,
    // and a pair with nothing between gives an empty value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

/// Problems of one file shown line by line; the rest are counted.
constexpr std::size_t SHOWN_PROBLEMS = 10;

// Reads one file. It writes straight into the caller's Settings and keeps only a view of the file
// name, so both must outlive it.
class Reader {
  public:
    Reader(std::string_view fileName, Settings& settings) : fileName_(fileName), settings_(settings) {}

    void line(std::string_view text) {
        // Counted before any return, so that blank lines and comments keep the reported numbers in
        // step with the file.
        ++lineNumber_;
        text = trimmed(text);
        if (lineNumber_ == 1 && text.starts_with("\xEF\xBB\xBF")) {
            text = trimmed(text.substr(3));  // a byte-order mark some editors write
        }
        // These signs start a comment only at the front of a line. In "rate = 20 # fast" the value
        // is "20 # fast", which is refused.
        if (text.empty() || text.front() == '#' || text.front() == ';') {
            return;
        }
        if (text.front() == '[') {
            sectionLine(text);
            return;
        }
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) {
            problem(cli::fillIn(trShared("\"%s\" is not a setting (key = value)"), {printable(text)}));
            return;
        }
        const std::string_view key = trimmed(text.substr(0, equals));
        // Blanks are trimmed before the quotes come off, so those inside the quotes survive.
        const std::string_view value = unquoted(trimmed(text.substr(equals + 1)));
        if (section_.empty()) {
            problem(cli::fillIn(trShared("%s: the setting stands before any [section]"), {printable(key)}));
            return;
        }
        if (!knownSection_) {
            return;  // the section line was reported already
        }
        const SettingEntry* entry = findSettingByKey(section_, key);
        if (entry == nullptr) {
            problem(cli::fillIn(trShared("[%s] %s: no such setting"), {printable(section_), printable(key)}));
            return;
        }
        if (!entry->assign(settings_, value)) {
            // assign() left the field alone, and it may hold a value from an earlier line or file.
            // If the first-start file chose high-contrast and ravik.conf says "colours = blue",
            // this brings back classic, as the message says.
            entry->reset(settings_);
            // section_ goes in without printable(), since it matched a name in the table and so
            // holds plain letters only.
            problem(cli::fillIn(trShared("[%s] %s: \"%s\" is not %s; the default is used"),
                                {section_, printable(key), printable(value), trShared(entry->expected)}));
        }
    }

    std::vector<std::string> problems() && {
        // With 13 bad lines the list has ten messages and an eleventh that counts the other 3.
        if (unshown_ > 0) {
            problems_.push_back(cli::fillIn(trShared("%s: %s more lines cannot be used"),
                                            {printable(fileName_), std::to_string(unshown_)}));
        }
        return std::move(problems_);
    }

  private:
    void sectionLine(std::string_view text) {
        // A lone "[" ends here too, so the size is at least 2 below and the subtraction cannot
        // wrap around.
        if (text.back() != ']') {
            problem(cli::fillIn(trShared("\"%s\" is not a section name ([section])"), {printable(text)}));
            // Keys after a broken heading must not land in the section before it; with no section
            // they are reported instead.
            section_.clear();
            return;
        }
        section_ = std::string(trimmed(text.substr(1, text.size() - 2)));
        knownSection_ = isSettingsSection(section_);
        if (!knownSection_) {
            problem(cli::fillIn(trShared("[%s]: no such section; its settings are not used"),
                                {printable(section_)}));
        }
    }

    void problem(const std::string& what) {
        // A few lines say what is wrong; a file of a million bad lines must not become a
        // million lines of standard error.
        if (problems_.size() < SHOWN_PROBLEMS) {
            problems_.push_back(printable(fileName_) + ":" + std::to_string(lineNumber_) + ": " + what);
        } else {
            ++unshown_;
        }
    }

    std::string_view fileName_;
    Settings& settings_;
    int lineNumber_ = 0;
    std::string section_;
    bool knownSection_ = false;
    std::vector<std::string> problems_;
    std::size_t unshown_ = 0;
};

}  // namespace

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
    std::filesystem::path base;
    // Only an absolute path counts here; a relative or empty one falls through to the home folder.
    // With neither there is an empty path, which readSettingsFile() takes as nothing to read.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "ravik" / "ravik.conf";
}

std::filesystem::path firstStartChoicesPath(const char* xdgConfigHome, const char* home) {
    const std::filesystem::path file = settingsFilePath(xdgConfigHome, home);
    // Without the test an empty path would become a bare "first-start.conf" in the current folder.
    return file.empty() ? file : file.parent_path() / "first-start.conf";
}

std::vector<std::string> readSettings(std::istream& input, std::string_view fileName, Settings& settings) {
    Reader reader(fileName, settings);
    for (std::string text; std::getline(input, text);) {
        reader.line(text);
    }
    return std::move(reader).problems();
}

std::vector<std::string> readSettingsFile(const std::filesystem::path& file, Settings& settings,
                                          bool mustExist) {
    std::error_code error;
    // A file that may be absent gives no message and leaves the settings as they are. With
    // mustExist the check is passed over, and the read below has to report the absence.
    if (file.empty() || (!mustExist && !std::filesystem::exists(file, error))) {
        return {};
    }
    // Read like every data file: without blocking (a FIFO put there must not stop the program
    // before its window opens), only a regular file, and only one of a sane size.
    const auto read = platform::readDataFileBytes(file);
    // Each failure returns a single message before any line is parsed, so the settings keep what
    // they held.
    switch (platform::readStatus(read)) {
        case platform::FileReadStatus::READ:
            break;
        case platform::FileReadStatus::NOT_A_REGULAR_FILE:
            return {file.string() + ": " + trShared("cannot read the settings file") + ": " +
                    trShared("it is not a regular file")};
        case platform::FileReadStatus::TOO_LARGE:
            return {file.string() + ": " + trShared("cannot read the settings file") + ": " +
                    trShared("it is too large")};
        case platform::FileReadStatus::CANNOT_OPEN:
        case platform::FileReadStatus::READ_ERROR:
            return {file.string() + ": " + trShared("cannot read the settings file") + ": " +
                    read.failure().message};
    }
    std::istringstream input(*read);
    return readSettings(input, file.string(), settings);
}

}  // namespace settings
