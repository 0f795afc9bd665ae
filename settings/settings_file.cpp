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
    constexpr std::string_view SPACE = " \t\r\f\v";
    const auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

/// "value" with its surrounding double quotes taken off, so that a value can keep spaces.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

class Reader {
  public:
    Reader(std::string_view fileName, Settings& settings) : fileName_(fileName), settings_(settings) {}

    void line(std::string_view text) {
        ++lineNumber_;
        text = trimmed(text);
        if (lineNumber_ == 1 && text.starts_with("\xEF\xBB\xBF")) {
            text = trimmed(text.substr(3));  // a byte-order mark some editors write
        }
        if (text.empty() || text.front() == '#' || text.front() == ';') {
            return;
        }
        if (text.front() == '[') {
            sectionLine(text);
            return;
        }
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) {
            problem(cli::fillIn(trShared("\"%s\" is not a setting (key = value)"), {text}));
            return;
        }
        const std::string_view key = trimmed(text.substr(0, equals));
        const std::string_view value = unquoted(trimmed(text.substr(equals + 1)));
        if (section_.empty()) {
            problem(cli::fillIn(trShared("%s: the setting stands before any [section]"), {key}));
            return;
        }
        if (!knownSection_) {
            return;  // the section line was reported already
        }
        const SettingEntry* entry = findSettingByKey(section_, key);
        if (entry == nullptr) {
            problem(cli::fillIn(trShared("[%s] %s: no such setting"), {section_, key}));
            return;
        }
        if (!entry->assign(settings_, value)) {
            entry->reset(settings_);
            problem(cli::fillIn(trShared("[%s] %s: \"%s\" is not %s; the default is used"),
                                {section_, key, value, trShared(entry->expected)}));
        }
    }

    std::vector<std::string> problems() && { return std::move(problems_); }

  private:
    void sectionLine(std::string_view text) {
        if (text.back() != ']') {
            problem(cli::fillIn(trShared("\"%s\" is not a section name ([section])"), {text}));
            section_.clear();
            return;
        }
        section_ = std::string(trimmed(text.substr(1, text.size() - 2)));
        knownSection_ = isSettingsSection(section_);
        if (!knownSection_) {
            problem(cli::fillIn(trShared("[%s]: no such section; its settings are not used"), {section_}));
        }
    }

    void problem(const std::string& what) {
        problems_.push_back(std::string(fileName_) + ":" + std::to_string(lineNumber_) + ": " + what);
    }

    std::string_view fileName_;
    Settings& settings_;
    int lineNumber_ = 0;
    std::string section_;
    bool knownSection_ = false;
    std::vector<std::string> problems_;
};

}  // namespace

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
    std::filesystem::path base;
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
    if (file.empty() || (!mustExist && !std::filesystem::exists(file, error))) {
        return {};
    }
    // Read like every data file: without blocking (a FIFO put there must not stop the program
    // before its window opens), only a regular file, and only one of a sane size.
    const platform::FileBytes read = platform::readDataFileBytes(file);
    switch (read.status) {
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
                    std::strerror(errno)};
    }
    std::istringstream input(read.bytes);
    return readSettings(input, file.string(), settings);
}

}  // namespace settings
