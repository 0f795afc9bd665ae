#pragma once
// The challenge history: one line of JSON (UTF-8) per finished or abandoned challenge, appended
// to the learner's history.jsonl when the challenge ends. A record counts only with its line
// break, so a line cut short by a crash or a full disk is ignored on reading and cut off before
// the next record is appended; the records before it are never touched. The format is described
// in the README.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learners/challenge_kind.h"
#include "platform/result.h"

namespace learners {

constexpr const char* HISTORY_FILE_NAME = "history.jsonl";
/// A record's line is at most this long: a longer line is not read as a record, and is not
/// held in memory whole. The recorder keeps at most HISTORY_MAX_ITEMS questions and
/// HISTORY_MAX_KEYS keys in one record (the counts stay exact), which stays well below it.
constexpr std::size_t HISTORY_MAX_RECORD_BYTES = std::size_t{1} << 20;
constexpr std::size_t HISTORY_MAX_ITEMS = 1000;
constexpr std::size_t HISTORY_MAX_KEYS = 10000;
/// The format's version, written into every record.
constexpr int HISTORY_FORMAT_VERSION = 1;

/// LEVEL_SET: not a challenge but a teacher setting the kind's level (to level, from levelBefore).
enum class Outcome { PASS, FAIL, ABORT, LEVEL_SET };

struct KeyPressRecord {
    /// The key's name as the program spoke it (UTF-8).
    std::string name;
    /// The PC-9801 key code the keyboard reported.
    int code = 0;
    bool operator==(const KeyPressRecord&) const = default;
};

struct QuestionRecord {
    /// The question's line: the expected key's name (UTF-8).
    std::string expected;
    /// Every key pressed for it, in order; the last is the right one unless the challenge was
    /// abandoned at this question.
    std::vector<KeyPressRecord> keys;
    /// Whole seconds from the question being shown to the right key.
    std::int64_t seconds = 0;
    bool operator==(const QuestionRecord&) const = default;
};

/// What a words challenge adds to a question (a word): written into the question's object, and
/// absent from the other kinds' records.
struct WordDetail {
    /// The kana typed (katakana, UTF-8).
    std::string reading;
    /// The wrong keys among the question's keys, in order.
    std::vector<KeyPressRecord> wrongKeys;
    double secondsPerKana = 0;
    bool operator==(const WordDetail&) const = default;
};

/// What a challenge came to, without its questions: the numbers of its record's line.
struct ChallengeSummary {
    /// When the challenge ended, seconds since 1970 (UTC); written as local time with its offset.
    std::int64_t time = 0;
    /// Minutes east of UTC of that local time.
    int utcOffsetMinutes = 0;
    ChallengeKind kind = KIND_ALPHABET;
    /// The level played (before a pass raised it).
    int level = 1;
    std::string questionFile;
    /// Questions shown.
    int questions = 0;
    /// Attempts (出題数), wrong answers, correct rate and seconds as the statistics showed them;
    /// zero for an abandoned challenge's rate and seconds when it ended before the statistics.
    int asked = 0;
    int wrong = 0;
    int rate = 0;
    int seconds = 0;
    int timeLimit = 0;
    int errorLimit = 0;
    Outcome outcome = Outcome::ABORT;
    /// Kana typed per minute in a words challenge; 0 (and absent from the line) otherwise.
    int kanaPerMinute = 0;
    /// For LEVEL_SET: the level the kind had before ("from"; written for LEVEL_SET alone).
    int levelBefore = 0;
    bool operator==(const ChallengeSummary&) const = default;
};

struct ChallengeRecord : ChallengeSummary {
    std::vector<QuestionRecord> items;
    /// A words challenge's: the details of items[i] at i (fewer when the last word was left).
    std::vector<WordDetail> wordDetails;
    bool operator==(const ChallengeRecord&) const = default;
};

/// "kana", "alphabet", "other", "words"; and back.
const char* kindKeyword(ChallengeKind kind);
std::optional<ChallengeKind> kindFromKeyword(std::string_view keyword);
/// "pass", "fail", "abort", "level-set".
const char* outcomeKeyword(Outcome outcome);

/// The record as one line of JSON, with its line break.
std::string toJsonLine(const ChallengeRecord& record);
/// A line (without its line break) back into a record; nothing when it is not one. A line as the
/// program writes it is read by a fast reader of its own, any other by a JSON parser.
std::optional<ChallengeRecord> parseJsonLine(std::string_view line);
/// The same through the JSON parser alone, whatever the line's form.
std::optional<ChallengeRecord> parseJsonLineGenerally(std::string_view line);

/// "2026-12-20T09:30:05+09:00" for a time and its offset; and back (nothing when malformed).
std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes);
std::optional<std::pair<std::int64_t, int>> parseLocalTime(std::string_view text);
/// The local offset in minutes east of UTC at that time, from the system's time zone.
int localUtcOffsetMinutes(std::int64_t time);

/// Why a history could not be read whole.
enum class HistoryProblem {
    NONE,
    /// A folder, a FIFO, a device or a link stands in its place.
    NOT_A_FILE,
    /// Opening or reading it failed part way (errno in HistoryScan::error).
    READ_ERROR,
};

/// What reading a history found besides its records.
struct HistoryScan {
    /// Records read.
    std::uint64_t records = 0;
    /// Complete lines that are not records (edited by hand, or of a later format), with those
    /// longer than HISTORY_MAX_RECORD_BYTES.
    int skippedLines = 0;
    /// Lines longer than HISTORY_MAX_RECORD_BYTES, skipped without being held whole.
    int oversizedLines = 0;
    /// The file ended in a line without its line break: a record cut short.
    bool tornTail = false;
    HistoryProblem problem = HistoryProblem::NONE;
    int error = 0;
};

struct History {
    std::vector<ChallengeRecord> records;
    /// Complete lines that are not records (edited by hand, of a later format, or too long).
    int skippedLines = 0;
    int oversizedLines = 0;
    /// The file ended in a line without its line break: a record cut short.
    bool tornTail = false;
    /// Something that is not a regular file stands there, or it could not be read to its end.
    bool unreadable = false;
    HistoryProblem problem = HistoryProblem::NONE;
};

/// Reads a history file from start to end, a block at a time, and hands each record to `each`
/// in file order: memory stays bounded by one batch of lines whatever the file's size. No file is
/// an empty history. Never blocks on a FIFO, never follows a link in the last component.
/// workers: threads that parse the lines of a batch (each record is still handed on in file
/// order, on the calling thread).
HistoryScan scanHistory(const std::filesystem::path& file, const std::function<void(ChallengeRecord&&)>& each,
                        int workers = 1);

/// The number of line breaks in a history file (an upper bound of its records, to reserve room
/// for them); 0 when it cannot be read.
std::size_t countHistoryLines(const std::filesystem::path& file);

/// Every record of a history file, in file order; an empty history when there is no file.
History readHistory(const std::filesystem::path& file);

/// A line of the user's language saying why the history was not read whole (or what of it was
/// skipped); empty when it was read whole.
std::string describeHistoryScan(const std::filesystem::path& file, const HistoryScan& scan);

/// The last record of a history file, read from its end: as readHistory(file).records.back()
/// would be, without reading a long history whole.
std::optional<ChallengeRecord> readLastRecord(const std::filesystem::path& file);

/// Appends one record and forces it to the disk (fsync, and the folder's entry for a new file).
/// A torn last line is cut off first. On failure the file is left as it was before the call (or
/// with only the torn line cut off) and the failure says why.
platform::Result<void> appendRecord(const std::filesystem::path& file, const ChallengeRecord& record);

}  // namespace learners
