#include "learners/history.h"

#include "learners/written_record_reader.h"
#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/translation.h"

namespace learners {

namespace {

using nlohmann::json;
using platform::FileDescriptor;

/// message: what could not be done, with %s for the file; the reason follows.
std::string errnoText(const char* message, const std::filesystem::path& file) {
    const int error = errno;
    return cli::fillIn(trRavik(message), {file.string()}) + ": " + std::strerror(error);
}

/// Where the torn last line starts: the size the file is cut back to.
std::optional<off_t> endOfLastCompleteLine(int fd, off_t size) {
    std::array<char, 4096> block{};
    off_t end = size;
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(block.size()) ? end - static_cast<off_t>(block.size()) : 0;
        const auto length = static_cast<std::size_t>(end - start);
        if (::pread(fd, block.data(), length, start) != static_cast<ssize_t>(length)) {
            return std::nullopt;
        }
        for (std::size_t i = length; i > 0; --i) {
            if (block[i - 1] == '\n') {
                return start + static_cast<off_t>(i);
            }
        }
        end = start;
    }
    return 0;
}

void syncFolderOf(const std::filesystem::path& file) {
    platform::syncFolder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

int intField(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return 0;
    }
    const auto value = it->get<std::int64_t>();
    return value < -1'000'000'000 || value > 1'000'000'000 ? 0 : static_cast<int>(value);
}

std::string stringField(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* kindKeyword(ChallengeKind kind) {
    switch (kind) {
        case KIND_KANA:
            return "kana";
        case KIND_ALPHABET:
            return "alphabet";
        case KIND_OTHER:
            return "other";
        case KIND_DRILL:
            return "drill";
        case KIND_WORDS:
            return "words";
    }
    return "other";
}

std::optional<ChallengeKind> kindFromKeyword(std::string_view keyword) {
    for (const ChallengeKind kind : ALL_CHALLENGE_KINDS) {
        if (keyword == kindKeyword(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* outcomeKeyword(Outcome outcome) {
    switch (outcome) {
        case Outcome::PASS:
            return "pass";
        case Outcome::FAIL:
            return "fail";
        case Outcome::ABORT:
            return "abort";
        case Outcome::LEVEL_SET:
            return "level-set";
    }
    return "abort";
}

int localUtcOffsetMinutes(std::int64_t time) {
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes) {
    const auto shifted = static_cast<std::time_t>(time + static_cast<std::int64_t>(utcOffsetMinutes) * 60);
    std::tm fields{};
    ::gmtime_r(&shifted, &fields);
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text.data();
}

std::optional<std::pair<std::int64_t, int>> parseLocalTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS+HH:MM, exactly.
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
        return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
               minute = number(14, 2), second = number(17, 2), offsetHours = number(20, 2),
               offsetMinutes = number(23, 2);
    if (!year || !month || !day || !hour || !minute || !second || !offsetHours || !offsetMinutes ||
        *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60 ||
        *offsetMinutes > 59) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = *year - 1900;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;
    const int offset = (text[19] == '-' ? -1 : 1) * (*offsetHours * 60 + *offsetMinutes);
    const std::int64_t local = static_cast<std::int64_t>(::timegm(&fields));
    return std::pair{local - static_cast<std::int64_t>(offset) * 60, offset};
}

std::string toJsonLine(const ChallengeRecord& record) {
    using ordered = nlohmann::ordered_json;
    ordered items = ordered::array();
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const QuestionRecord& item = record.items[i];
        ordered keys = ordered::array();
        for (const auto& key : item.keys) {
            keys.push_back({{"name", key.name}, {"code", key.code}});
        }
        ordered question;
        question["expected"] = item.expected;
        question["keys"] = std::move(keys);
        question["seconds"] = item.seconds;
        if (i < record.wordDetails.size()) {
            const WordDetail& word = record.wordDetails[i];
            ordered wrongKeys = ordered::array();
            for (const auto& key : word.wrongKeys) {
                wrongKeys.push_back({{"name", key.name}, {"code", key.code}});
            }
            question["reading"] = word.reading;
            question["wrongKeys"] = std::move(wrongKeys);
            // Tenths of a second are all a whole-second clock can tell per kana.
            question["secondsPerKana"] = std::round(word.secondsPerKana * 10) / 10;
        }
        items.push_back(std::move(question));
    }
    // An ordered object keeps the keys in the documented order.
    ordered line;
    line["version"] = HISTORY_FORMAT_VERSION;
    line["time"] = formatLocalTime(record.time, record.utcOffsetMinutes);
    line["kind"] = kindKeyword(record.kind);
    line["level"] = record.level;
    line["file"] = record.questionFile;
    line["questions"] = record.questions;
    line["asked"] = record.asked;
    line["wrong"] = record.wrong;
    line["rate"] = record.rate;
    line["seconds"] = record.seconds;
    line["timeLimit"] = record.timeLimit;
    line["errorLimit"] = record.errorLimit;
    line["result"] = outcomeKeyword(record.outcome);
    if (record.kind == KIND_WORDS) {
        line["kanaPerMinute"] = record.kanaPerMinute;
    }
    if (record.outcome == Outcome::LEVEL_SET) {
        line["from"] = record.levelBefore;
    }
    line["items"] = std::move(items);
    return line.dump(-1, ' ', false, ordered::error_handler_t::replace) + "\n";
}

std::optional<ChallengeRecord> parseJsonLine(std::string_view line) {
    if (auto written = readWrittenRecord(line)) {
        return written;
    }
    return parseJsonLineGenerally(line);
}

std::optional<ChallengeRecord> parseJsonLineGenerally(std::string_view line) {
    const json object = json::parse(line.begin(), line.end(), nullptr, false);
    if (!object.is_object() || intField(object, "version") != HISTORY_FORMAT_VERSION) {
        return std::nullopt;
    }
    ChallengeRecord record;
    const auto time = parseLocalTime(stringField(object, "time"));
    const auto kind = kindFromKeyword(stringField(object, "kind"));
    const std::string result = stringField(object, "result");
    if (!time || !kind) {
        return std::nullopt;
    }
    if (result == "pass") {
        record.outcome = Outcome::PASS;
    } else if (result == "fail") {
        record.outcome = Outcome::FAIL;
    } else if (result == "abort") {
        record.outcome = Outcome::ABORT;
    } else if (result == "level-set") {
        record.outcome = Outcome::LEVEL_SET;
        record.levelBefore = intField(object, "from");
    } else {
        return std::nullopt;
    }
    record.time = time->first;
    record.utcOffsetMinutes = time->second;
    record.kind = *kind;
    record.level = intField(object, "level");
    record.questionFile = stringField(object, "file");
    record.questions = intField(object, "questions");
    record.asked = intField(object, "asked");
    record.wrong = intField(object, "wrong");
    record.rate = intField(object, "rate");
    record.seconds = intField(object, "seconds");
    record.timeLimit = intField(object, "timeLimit");
    record.errorLimit = intField(object, "errorLimit");
    record.kanaPerMinute = intField(object, "kanaPerMinute");
    if (const auto items = object.find("items"); items != object.end() && items->is_array()) {
        for (const auto& item : *items) {
            if (!item.is_object()) {
                continue;
            }
            QuestionRecord question;
            question.expected = stringField(item, "expected");
            question.seconds = intField(item, "seconds");
            if (const auto keys = item.find("keys"); keys != item.end() && keys->is_array()) {
                for (const auto& key : *keys) {
                    if (key.is_object()) {
                        question.keys.push_back({stringField(key, "name"), intField(key, "code")});
                    }
                }
            }
            if (const auto reading = item.find("reading"); reading != item.end() && reading->is_string() &&
                                                           record.wordDetails.size() == record.items.size()) {
                WordDetail word;
                word.reading = reading->get<std::string>();
                if (const auto keys = item.find("wrongKeys"); keys != item.end() && keys->is_array()) {
                    for (const auto& key : *keys) {
                        if (key.is_object()) {
                            word.wrongKeys.push_back({stringField(key, "name"), intField(key, "code")});
                        }
                    }
                }
                if (const auto perKana = item.find("secondsPerKana");
                    perKana != item.end() && perKana->is_number() && *perKana >= 0 && *perKana < 1e9) {
                    word.secondsPerKana = perKana->get<double>();
                }
                record.wordDetails.push_back(std::move(word));
            }
            record.items.push_back(std::move(question));
        }
    }
    return record;
}

History readHistory(const std::filesystem::path& file) {
    History history;
    // Without blocking, so that a FIFO in its place cannot stop the program; regular files only.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        return history;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > HISTORY_MAX_BYTES) {
        history.unreadable = true;
        return history;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // A file that shrank while it was read: what was read is the history.
    text.resize(got);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            history.tornTail = true;
            break;
        }
        const std::string_view line(text.data() + start, end - start);
        if (!line.empty()) {
            if (auto record = parseJsonLine(line)) {
                history.records.push_back(std::move(*record));
            } else {
                ++history.skippedLines;
            }
        }
        start = end + 1;
    }
    return history;
}

std::optional<ChallengeRecord> readLastRecord(const std::filesystem::path& file) {
    constexpr off_t TAIL_BYTES = 1 << 20;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const off_t start = info.st_size > TAIL_BYTES ? info.st_size - TAIL_BYTES : 0;
    std::string tail(static_cast<std::size_t>(info.st_size - start), '\0');
    const ssize_t got = ::pread(fd.get(), tail.data(), tail.size(), start);
    tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // Complete lines only, from the last one back; the first line of a partial tail may be cut.
    std::size_t end = tail.rfind('\n');
    while (end != std::string::npos && end > 0) {
        const std::size_t before = tail.rfind('\n', end - 1);
        if (before == std::string::npos && start > 0) {
            break;
        }
        const std::size_t lineStart = before == std::string::npos ? 0 : before + 1;
        if (auto record = parseJsonLine(std::string_view(tail).substr(lineStart, end - lineStart))) {
            return record;
        }
        end = before;
    }
    if (start == 0) {
        return std::nullopt;
    }
    auto history = readHistory(file);
    if (history.records.empty()) {
        return std::nullopt;
    }
    return std::move(history.records.back());
}

bool appendRecord(const std::filesystem::path& file, const ChallengeRecord& record, std::string& error) {
    const std::string line = toJsonLine(record);
    // A file this call makes is taken away again when nothing could be written into it.
    bool created = false;
    int descriptor = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
        descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        created = descriptor >= 0;
    }
    FileDescriptor fd(descriptor);
    if (fd.get() < 0) {
        error = errnoText(trLater("cannot open %s"), file);
        return false;
    }
    // Two programs of one learner must not interleave a repair with an append.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = errnoText(trLater("cannot lock %s"), file);
            return false;
        }
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = cli::fillIn(trRavik("cannot append to %s: not a regular file"), {file.string()});
        return false;
    }
    off_t size = info.st_size;
    if (size > 0) {
        char last = 0;
        if (::pread(fd.get(), &last, 1, size - 1) != 1) {
            error = errnoText(trLater("cannot read %s"), file);
            return false;
        }
        if (last != '\n') {
            const auto end = endOfLastCompleteLine(fd.get(), size);
            if (!end || ::ftruncate(fd.get(), *end) != 0) {
                error = errnoText(trLater("cannot repair %s"), file);
                return false;
            }
            size = *end;
        }
    }
    if (!platform::writeAll(fd.get(), line) || ::fsync(fd.get()) != 0) {
        error = errnoText(trLater("cannot write %s"), file);
        // Take back what part of the line did reach the file, so no torn line is left behind.
        if (created) {
            ::unlink(file.c_str());
        } else if (::ftruncate(fd.get(), size) == 0) {
            ::fsync(fd.get());
        }
        return false;
    }
    if (!fd.close()) {
        error = errnoText(trLater("cannot write %s"), file);
        return false;
    }
    if (info.st_size == 0) {
        syncFolderOf(file);
    }
    return true;
}

}  // namespace learners
