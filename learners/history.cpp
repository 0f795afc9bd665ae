/*
 * Keeps a learner's challenge history as a text file with one JSON object per line, and reads it
 * back. To add a record, appendRecord makes a line with toJsonLine and puts it at the end under a
 * lock, first cutting off a last line that lacks its line break. For reading, scanHistory streams
 * the file in batches through parseLines, which shares them among threads and parses lines with
 * parseJsonLine; readHistory collects the records in memory, while readLastRecord searches from
 * the end. A line break marks a record as complete, so readers ignore bytes after the last one.
 */
#include "learners/history.h"

#include "learners/written_record_reader.h"
#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/translation.h"

namespace learners {

namespace {

using nlohmann::json;
using platform::FileDescriptor;

/// message: what could not be done, with %s for the file; the reason follows.
/// The failure of the step that just set errno, told with the file's name.
platform::Failure<> errnoFailure(const char* message, const std::filesystem::path& file) {
    // errno is copied before anything else runs, because looking up the translation and building
    // the string may change it.
    const int error = errno;
    return platform::fail(cli::fillIn(trRavik(message), {file.string()}) + ": " + std::strerror(error),
                          error);
}

/// Where the torn last line starts: the size the file is cut back to.
std::optional<off_t> endOfLastCompleteLine(int fd, off_t size) {
    // Searches backwards in blocks of up to 4096 bytes for the last line break and gives the
    // offset just after it. With size 5000 the first block covers 904 to 4999, and a break at
    // block index 95 gives 904 + 96 = 1000. No break at all gives 0: the whole file is one torn
    // line. A failed or short read gives nothing, and the caller must then not cut.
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

// Reads leniently: a missing field, a value that is no integer or one outside the range gives 0.
// The range is checked in 64 bits before the narrowing, so 3000000000 reads as 0 instead of
// overflowing int.
int intField(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return 0;
    }
    const auto value = it->get<std::int64_t>();
    return value < -1'000'000'000 || value > 1'000'000'000 ? 0 : static_cast<int>(value);
}

// A missing field and one of another type both read as empty text, which parseLocalTime and
// kindFromKeyword then refuse.
std::string stringField(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// These words are stored in the file, so changing one makes lines already written with it
// unreadable. The last return is reached only by a number outside the enum.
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

// Compares with kindKeyword itself instead of a second table, so the two directions agree. A new
// kind must also be in ALL_CHALLENGE_KINDS, or its keyword is not recognised here.
std::optional<ChallengeKind> kindFromKeyword(std::string_view keyword) {
    for (const ChallengeKind kind : ALL_CHALLENGE_KINDS) {
        if (keyword == kindKeyword(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// parseJsonLineGenerally spells out the same four words, so a change here has to be made there
// too.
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

// Gives the offset in force at that moment, not the present one, so daylight saving is taken into
// account. tm_gmtoff counts seconds east of UTC: 32400 / 60 = 540 minutes for UTC+9. A time that
// cannot be converted gives 0.
int localUtcOffsetMinutes(std::int64_t time) {
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Adds the offset to the UTC time and lets gmtime_r split the sum, so the fields show the recorded
// local time whatever zone the computer is in now: time 0 with offset 540 gives
// 1970-01-01T09:00:00+09:00.
std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes) {
    const auto shifted = static_cast<std::time_t>(time + static_cast<std::int64_t>(utcOffsetMinutes) * 60);
    std::tm fields{};
    ::gmtime_r(&shifted, &fields);
    // The sign is written apart from the digits, because -30 / 60 is 0 and would lose it; -210
    // becomes 210 and is written as -03:30.
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text.data();
}

// Undoes formatLocalTime: gives the UTC seconds and the offset in minutes, or nothing when the
// text departs from the form.
std::optional<std::pair<std::int64_t, int>> parseLocalTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS+HH:MM, exactly.
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
        return std::nullopt;
    }
    // Takes digits only, so a sign or a space inside a field refuses the whole text. The length
    // check above keeps its indexes inside the text.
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
    // Second 60 is let through for a leap second; timegm carries it into the next minute.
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
    // The sign covers hours and minutes alike: -03:30 gives -(3 * 60 + 30) = -210.
    const int offset = (text[19] == '-' ? -1 : 1) * (*offsetHours * 60 + *offsetMinutes);
    // timegm takes the fields as if they were UTC, so the offset still has to come off:
    // 1970-01-01T09:00:00+09:00 gives 32400 - 540 * 60 = 0.
    const std::int64_t local = static_cast<std::int64_t>(::timegm(&fields));
    return std::pair{local - static_cast<std::int64_t>(offset) * 60, offset};
}

// JSON escapes line breaks inside strings, so the one added at the end is the only one in the
// result; the readers rely on this to split records.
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
        // wordDetails runs parallel to items by index. An item past its end is written without the
        // word fields, and the general parser takes a missing reading to mean there are no
        // details.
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
    // The parser looks at this field only when the result is level-set.
    if (record.outcome == Outcome::LEVEL_SET) {
        line["from"] = record.levelBefore;
    }
    line["items"] = std::move(items);
    // Indent -1 keeps the object on one line, and false leaves non-ASCII text unescaped. The
    // replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default handler
    // would throw and the record would not be written.
    return line.dump(-1, ' ', false, ordered::error_handler_t::replace) + "\n";
}

// Tries the reader for lines in the written form first and falls back to the general JSON parser
// when that gives nothing. Both must therefore understand a line alike, and a change of format
// concerns both.
std::optional<ChallengeRecord> parseJsonLine(std::string_view line) {
    if (auto written = readWrittenRecord(line)) {
        return written;
    }
    return parseJsonLineGenerally(line);
}

std::optional<ChallengeRecord> parseJsonLineGenerally(std::string_view line) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which
    // is_object refuses. A line of another format version is refused whole, not half understood.
    const json object = json::parse(line.begin(), line.end(), nullptr, false);
    if (!object.is_object() || intField(object, "version") != HISTORY_FORMAT_VERSION) {
        return std::nullopt;
    }
    ChallengeRecord record;
    const auto time = parseLocalTime(stringField(object, "time"));
    const auto kind = kindFromKeyword(stringField(object, "kind"));
    const std::string result = stringField(object, "result");
    // Time, kind and a known result are what a record cannot do without; the other fields fall
    // back to 0, empty text or an empty list.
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
            // An entry that is no object adds to neither items nor wordDetails, so their indexes
            // stay in step.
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
            // Details are taken only while every item before this one had them, since the lists
            // are matched by index. If item 0 has a reading, item 1 has none and item 2 has one,
            // the sizes at item 2 are 1 and 2, so its details are left out; stored, they would
            // pass for those of item 1.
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
                // A value of the wrong type or out of range leaves secondsPerKana as it was
                // initialised, and the rest of the word is kept.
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

namespace {

/// Complete lines (each with its line break) parsed by `workers` threads, handed on in order.
void parseLines(std::string_view lines, int workers, HistoryScan& scan,
                const std::function<void(ChallengeRecord&&)>& each) {
    struct Part {
        std::string_view lines;
        std::vector<ChallengeRecord> records;
        int skipped = 0;
    };
    std::vector<Part> parts;
    // Rounding up past the even share keeps the number of parts at no more than workers: 100 bytes
    // for 4 workers give 26 each. The max guards the division against 0 and negative counts.
    const std::size_t share = lines.size() / static_cast<std::size_t>(std::max(workers, 1)) + 1;
    while (!lines.empty()) {
        std::size_t end = std::min(lines.size(), share);
        // The search starts at the last byte of the share, so a share that already ends in a line
        // break is not stretched by another line. Each part thus holds whole lines.
        end = lines.find('\n', end - 1);
        end = end == std::string_view::npos ? lines.size() : end + 1;
        parts.push_back({lines.substr(0, end), {}, 0});
        lines.remove_prefix(end);
    }
    const auto parse = [](Part& part) {
        std::string_view rest = part.lines;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            // A blank line is neither a record nor counted as skipped.
            if (line.empty()) {
                continue;
            }
            if (auto record = parseJsonLine(line)) {
                part.records.push_back(std::move(*record));
            } else {
                ++part.skipped;
            }
        }
    };
    // A single part is parsed on the calling thread, which saves starting one; an empty batch has
    // no parts and starts none either.
    if (parts.size() == 1) {
        parse(parts.front());
    } else {
        std::vector<std::thread> threads;
        // Each thread writes only to its own Part, so no lock is needed. The vector must not grow
        // from here on, as the threads hold references into it.
        for (auto& part : parts) {
            threads.emplace_back(parse, std::ref(part));
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    // Runs after all threads are joined, walking the parts in file order. The callback is
    // therefore called on the caller's thread alone and needs no locking of its own.
    for (auto& part : parts) {
        scan.skippedLines += part.skipped;
        for (auto& record : part.records) {
            ++scan.records;
            each(std::move(record));
        }
    }
}

}  // namespace

// Problems are told in the returned scan. A read error can come after some batches were already
// handed on, so the caller may have received records even when a problem is set.
HistoryScan scanHistory(const std::filesystem::path& file, const std::function<void(ChallengeRecord&&)>& each,
                        int workers) {
    HistoryScan scan;
    // Without blocking, so that a FIFO in its place cannot stop the program; regular files only.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        // O_NOFOLLOW makes open fail with ELOOP on a symbolic link. A missing file is no problem:
        // it leaves the scan empty, as for a learner without any history yet.
        if (errno == ELOOP) {
            scan.problem = HistoryProblem::NOT_A_FILE;
        } else if (errno != ENOENT) {
            scan.problem = HistoryProblem::READ_ERROR;
            scan.error = errno;
        }
        return scan;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        scan.problem = HistoryProblem::READ_ERROR;
        scan.error = errno;
        return scan;
    }
    if (!S_ISREG(info.st_mode)) {
        scan.problem = HistoryProblem::NOT_A_FILE;
        return scan;
    }
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Complete lines gather into a batch that is parsed at once (by several threads when asked):
    // memory holds one batch, one line being read, and the records of one batch.
    const std::size_t batchBytes = std::size_t{1} << (workers > 1 ? 23 : 18);
    std::vector<char> block(1 << 16);
    std::string batch;
    std::size_t lineStart = 0;  // where the line being read starts in the batch
    bool oversized = false;
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            scan.problem = HistoryProblem::READ_ERROR;
            scan.error = errno;
            return scan;
        }
        if (n == 0) {
            break;
        }
        std::string_view chunk(block.data(), static_cast<std::size_t>(n));
        while (!chunk.empty()) {
            const std::size_t end = chunk.find('\n');
            const std::string_view part = chunk.substr(0, end);
            // A line past the limit is not kept: only its end is looked for.
            if (!oversized && batch.size() - lineStart + part.size() > HISTORY_MAX_RECORD_BYTES) {
                // The pieces of this line gathered so far are dropped as well, taking the batch
                // back to the end of the last complete line.
                oversized = true;
                batch.resize(lineStart);
            }
            if (!oversized) {
                batch.append(part);
            }
            if (end == std::string_view::npos) {
                break;
            }
            chunk.remove_prefix(end + 1);
            // An oversized line counts in both totals, so skippedLines includes oversizedLines.
            // Its line break is not added, since nothing of the line is in the batch.
            if (oversized) {
                ++scan.oversizedLines;
                ++scan.skippedLines;
                oversized = false;
            } else {
                batch += '\n';
            }
            lineStart = batch.size();
            // Checked only after a line has ended, so a batch never splits a record. The threshold
            // is 256 KiB (1 << 18), or 8 MiB (1 << 23) with several workers, which gives each
            // thread enough to do.
            if (batch.size() >= batchBytes) {
                parseLines(batch, workers, scan, each);
                batch.clear();
                lineStart = 0;
            }
        }
    }
    // The flag is needed beside the size: an oversized line without an end has already been
    // removed from the batch and would otherwise go unnoticed.
    scan.tornTail = oversized || batch.size() > lineStart;
    // Removes the unfinished line before the last parse, so it is reported as a torn tail and not
    // as a skipped line.
    batch.resize(lineStart);
    parseLines(batch, workers, scan, each);
    return scan;
}

// Counts line breaks without parsing, so blank and unreadable lines count too and a torn tail does
// not. A file that cannot be opened or is not a regular one gives 0, and a read error ends the
// count at what was reached.
std::size_t countHistoryLines(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    std::vector<char> block(1 << 16);
    std::size_t lines = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return lines;
        }
        lines += static_cast<std::size_t>(std::count(block.data(), block.data() + n, '\n'));
    }
}

History readHistory(const std::filesystem::path& file) {
    History history;
    const HistoryScan scan =
        scanHistory(file, [&](ChallengeRecord&& record) { history.records.push_back(std::move(record)); });
    history.skippedLines = scan.skippedLines;
    history.oversizedLines = scan.oversizedLines;
    history.tornTail = scan.tornTail;
    history.problem = scan.problem;
    // Records read before the problem arose stay in the history beside this flag.
    history.unreadable = scan.problem != HistoryProblem::NONE;
    return history;
}

std::string describeHistoryScan(const std::filesystem::path& file, const HistoryScan& scan) {
    // A problem with the file takes precedence over oversized lines. Lines skipped for other
    // reasons and a torn tail are not mentioned, and empty text means there is nothing to report.
    switch (scan.problem) {
        case HistoryProblem::NOT_A_FILE:
            return cli::fillIn(trRavik("%s is not a regular file (a folder, a FIFO, a device or a link): its "
                                       "history cannot be read"),
                               {file.string()});
        case HistoryProblem::READ_ERROR:
            return cli::fillIn(trRavik("%s cannot be read to its end: %s"),
                               {file.string(), std::strerror(scan.error)});
        case HistoryProblem::NONE:
            break;
    }
    if (scan.oversizedLines > 0) {
        return cli::fillIn(trRavik("%s: %s lines longer than a record may be are skipped"),
                           {file.string(), std::to_string(scan.oversizedLines)});
    }
    return {};
}

// Gives the last line that parses, passing over unreadable ones. In "A\nB\nxy" the break at 3 sets
// lineEnd, which leaves out xy; the break at 1 then frames B, from 2 to 3. If B does not parse,
// lineEnd becomes 1 and A is read after the loop.
std::optional<ChallengeRecord> readLastRecord(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // From the end back, one complete line at a time; a line too long to be a record is passed
    // over without being read, so a huge line costs no memory and little time.
    std::array<char, 4096> block{};
    off_t lineEnd = -1;  // the position of the line break that ends the line being looked for
    off_t position = info.st_size;
    std::string line;
    while (position > 0) {
        const off_t start =
            position > static_cast<off_t>(block.size()) ? position - static_cast<off_t>(block.size()) : 0;
        const auto length = static_cast<std::size_t>(position - start);
        if (::pread(fd.get(), block.data(), length, start) != static_cast<ssize_t>(length)) {
            return std::nullopt;
        }
        for (std::size_t i = length; i > 0; --i) {
            if (block[i - 1] != '\n') {
                continue;
            }
            const off_t breakAt = start + static_cast<off_t>(i - 1);
            // The first break met only marks where a line ends; a line is framed once the break
            // before it is found too.
            if (lineEnd >= 0) {
                const off_t lineStart = breakAt + 1;
                if (auto record = [&]() -> std::optional<ChallengeRecord> {
                        const auto size = static_cast<std::size_t>(lineEnd - lineStart);
                        if (size == 0 || size > HISTORY_MAX_RECORD_BYTES) {
                            return std::nullopt;
                        }
                        line.resize(size);
                        if (::pread(fd.get(), line.data(), size, lineStart) != static_cast<ssize_t>(size)) {
                            return std::nullopt;
                        }
                        return parseJsonLine(line);
                    }()) {
                    return record;
                }
            }
            // This break also ends the line before it, which is the next candidate.
            lineEnd = breakAt;
        }
        position = start;
    }
    // The first line, which has no line break before it.
    if (lineEnd > 0 && static_cast<std::size_t>(lineEnd) <= HISTORY_MAX_RECORD_BYTES) {
        line.resize(static_cast<std::size_t>(lineEnd));
        if (::pread(fd.get(), line.data(), line.size(), 0) == static_cast<ssize_t>(line.size())) {
            return parseJsonLine(line);
        }
    }
    return std::nullopt;
}

// The order matters: open, lock, check, repair, write, sync. The line is built before the file is
// touched, and the lock lasts until the descriptor is closed.
platform::Result<void> appendRecord(const std::filesystem::path& file, const ChallengeRecord& record) {
    const std::string line = toJsonLine(record);
    // A file this call makes is taken away again when nothing could be written into it.
    bool created = false;
    // Never through a link, never blocking on a FIFO: what stands there must be the learner's
    // own regular file.
    FileDescriptor folder(platform::openFolderNoFollow(file.has_parent_path() ? file.parent_path() : "."));
    const std::string name = file.filename().string();
    int descriptor = folder.get() < 0
                         ? -1
                         : ::openat(folder.get(), name.c_str(),
                                    O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT && folder.get() >= 0) {
        descriptor = ::openat(folder.get(), name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
        // O_EXCL makes this open succeed only if it made the file, so created is never set for a
        // file that was already there.
        created = descriptor >= 0;
    }
    FileDescriptor fd(descriptor);
    if (fd.get() < 0) {
        if (errno == ELOOP) {
            return platform::fail(
                cli::fillIn(trRavik("cannot append to %s: it is a symbolic link, which is not followed"),
                            {file.string()}),
                ELOOP);
        }
        return errnoFailure(trLater("cannot open %s"), file);
    }
    // Two programs of one learner must not interleave a repair with an append.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errnoFailure(trLater("cannot lock %s"), file);
        }
    }
    // The size is taken only once the lock is held, because another program may have appended
    // while this one waited.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return platform::fail(
            cli::fillIn(trRavik("cannot append to %s: not a regular file"), {file.string()}));
    }
    off_t size = info.st_size;
    if (size > 0) {
        char last = 0;
        if (::pread(fd.get(), &last, 1, size - 1) != 1) {
            return errnoFailure(trLater("cannot read %s"), file);
        }
        // The last write was cut short. Appending now would join the new record to the torn one
        // and spoil both, so the file is cut back first: "a\nb\nxy" goes from 6 bytes to 4.
        if (last != '\n') {
            const auto end = endOfLastCompleteLine(fd.get(), size);
            if (!end || ::ftruncate(fd.get(), *end) != 0) {
                return errnoFailure(trLater("cannot repair %s"), file);
            }
            // From here on size is where the new line starts, and a failed write cuts the file
            // back to it.
            size = *end;
        }
    }
    // fsync makes success mean that the data was passed to the storage device, not just to the
    // system's cache.
    if (!platform::writeAll(fd.get(), line) || ::fsync(fd.get()) != 0) {
        // The failure is built before the clean-up, whose own calls would overwrite errno.
        const auto failure = errnoFailure(trLater("cannot write %s"), file);
        // Take back what part of the line did reach the file, so no torn line is left behind.
        if (created) {
            ::unlinkat(folder.get(), name.c_str(), 0);
        } else if (::ftruncate(fd.get(), size) == 0) {
            ::fsync(fd.get());
        }
        return failure;
    }
    // Some file systems, NFS among them, report a failed write only on close, so its result counts
    // as well.
    if (!fd.close()) {
        return errnoFailure(trLater("cannot write %s"), file);
    }
    // A file that was empty may have just been made; syncing the folder makes its directory entry
    // last through a crash too.
    if (info.st_size == 0) {
        ::fsync(folder.get());
    }
    return {};
}

}  // namespace learners
