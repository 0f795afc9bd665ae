#pragma once
// The lesson check: what in a data folder would stop or mislead a learner, found with the very
// loaders the program uses (the key-name table, the question-file reader, the teacher-file
// decoding), so what it reports is what a learner meets. RAVIK runs it at start-up and writes
// the findings to ravik.log; ravik-check prints them for a teacher.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_name_table.h"
#include "app/question_file.h"
#include "keyboard/keyboard_profile.h"
#include "learners/challenge_kind.h"

namespace lesson_check {

enum class Severity {
    NOTE,      ///< how a file was read
    WARNING,   ///< something a teacher most likely did not mean, but no learner is stuck
    BLOCKING,  ///< a learner cannot complete a lesson (or cannot leave one)
};

enum class Problem {
    // How a file was read.
    READ_AS_SHIFT_JIS,
    READ_AS_UTF8,
    READ_AS_UTF8_WITH_BOM,
    MIXED_ENCODINGS,  ///< number: a UTF-8 line, number2: a line that is not UTF-8
    /// A UTF-8 byte-order mark before text that is not UTF-8 (line: the first such line).
    MARK_BEFORE_SHIFT_JIS,
    INVALID_SHIFT_JIS,  ///< bytes that are no Shift JIS character on this line
    UNCONVERTIBLE,      ///< number: the code point, read as 〓
    CANNOT_OPEN,
    NOT_A_REGULAR_FILE,
    TOO_LARGE,  ///< number: the limit in bytes
    READ_ERROR,
    CR_LINE_ENDS,  ///< lines end in CR alone, so the file reads as one line
    UTF16,         ///< saved as UTF-16
    // ravik.dat.
    KEY_NAMES_MISSING,
    NO_KEY_NAMES,       ///< read, but not one record in it
    STOP_NOT_A_NUMBER,  ///< text: the first token
    STOP_INCOMPLETE_RECORD,
    STOP_TABLE_FULL,
    NAME_TOO_LONG,        ///< text: the name, text2: what is kept, number: its bytes
    DUPLICATE_NAME,       ///< text: the name, number: the line it was first given
    DUPLICATE_SCAN_CODE,  ///< number: the code, number2: the line it was first named
    NO_WAY_OUT,           ///< no key says ｴｽｹｰﾌﾟ with Shift, and some key has that name
    /// The code lands on another key than the label says: text: the code as written, text2: the
    /// label, number: the label's key code, number2: the key the code lands on (−1 for none).
    CODE_OF_OTHER_KEY,
    /// A line of fewer than six words that starts a record: number: its words, number2: the line
    /// the record's name is taken from.
    SHORT_RECORD,
    // A question file.
    LONG_LINE,  ///< number: its bytes in Shift JIS, number2: 1 when the file was UTF-8
    LINE_OF_EXACTLY_LIMIT,
    TIME_LIMIT_MISSING,    ///< text2: the limit in half-width digits, when it is written in full-width ones
    ERROR_LIMIT_MISSING,   ///< text2: as for TIME_LIMIT_MISSING
    TIME_LIMIT_NEGATIVE,   ///< number: the limit
    ERROR_LIMIT_NEGATIVE,  ///< number: the limit
    TIME_LIMIT_ZERO,
    /// number: the limit, number2: the questions (each takes a second at least).
    TIME_LIMIT_BELOW_QUESTIONS,
    /// text: the line, number: the value read; number2: 1 for the error limit. Severity BLOCKING
    /// when the unit is not seconds (2分 is read as 2 seconds).
    LIMIT_UNIT,
    /// number: the value written, number2: the 16-bit value RAVIK uses; text2 "error" for the
    /// error limit.
    LIMIT_OUT_OF_RANGE,
    UNANSWERABLE,  ///< text: the question
    QUESTIONS_END_EARLY,
    NO_QUESTIONS,
    // A question line of a words lesson (text: the line).
    WORD_NEEDS_READING,     ///< not plain kana, and no reading after "="
    WORD_READING_NOT_KANA,  ///< the reading after "=" holds something that is not kana
    WORD_EMPTY,             ///< nothing before "=", or nothing to type after it
    WORD_NOT_IN_ROMAJI,     ///< a kana of the reading that the romaji table cannot spell
    WORD_NOT_BY_KANA_KEYS,  ///< a kana of the reading that no kana key types (ゐ, ゑ, ゎ)
    ROMAJI_TABLE_MISSING,   ///< text: the file name; words lessons cannot be typed in romaji
    // The curriculum of one kind.
    NO_FIRST_LEVEL,  ///< text: the missing file's name
    LEVEL_GAP,       ///< text: the missing file's name, number..number2: levels never reached
    NEVER_OPENED,    ///< a question file's name the program never opens; text2: the name it opens
    /// An editor added an extension (RAVIKa01.MON.txt): text2: the name RAVIK opens.
    EXTENSION_ADDED,
    // A learner's level files.
    /// text: the file's text, number: the level RAVIK reads (number2 0 when it reads none).
    LEVEL_NOT_PLAIN,
    /// number: the level, number2: the last lesson of the kind.
    LEVEL_PAST_LAST,
    /// number: the level; text: the question file it names, which is not there.
    LEVEL_NAMES_NO_LESSON,
    /// text: the profile the learner's levels are of, text2: the profile checked.
    LEVEL_OF_OTHER_PROFILE,
    /// A level file RAVIK does not read: number2 0 not a regular file, 1 larger than number
    /// bytes, 2 a read error.
    LEVEL_UNREADABLE,
};

/// What the checker can tell a teacher about a question no key answers.
enum class UnanswerableHint {
    NONE,
    /// text2: the key name meant, which differs only in the width or the kind of kana.
    NAME_MEANT,
    /// text2: the question without the spaces and tabs around it, which a key answers; an
    /// editor's trailing blanks look the same as the key name on screen.
    BLANKS_AROUND,
    /// number: the line of ravik.dat that gives the name, number2: the line where loading stops
    /// before it.
    NAME_NOT_LOADED,
};

struct Finding {
    Severity severity = Severity::NOTE;
    Problem problem = Problem::READ_AS_SHIFT_JIS;
    std::string file;                    ///< as given (a path or a bare name)
    std::size_t line = 0;                ///< from 1; 0 for the whole file
    ChallengeKind kind = KIND_ALPHABET;  ///< for the problems of a question file or curriculum
    std::string text;                    ///< Shift JIS
    std::string text2;                   ///< Shift JIS
    std::int64_t number = 0;
    std::int64_t number2 = 0;
    /// UNANSWERABLE: why no key answers it, when the checker can tell.
    UnanswerableHint hint = UnanswerableHint::NONE;
    /// UNANSWERABLE: the learner's keyboard, when it is not the PC-9801's ("jis", "us").
    std::string keyboard;
    /// Findings that follow from this one and are told with it instead of one by one: how many,
    /// and where the first is ("RAVIKa01.MON:4").
    std::size_t folded = 0;
    std::string firstFolded;
};

struct Report {
    std::vector<Finding> findings;
    bool blocked() const;
    std::size_t count(Severity severity) const;
};

/// The names a learner can make the key announcement say in a challenge of this kind: the
/// カナ lock on for the kana challenge and off for the others, CAPS either way, any of SHIFT,
/// CTRL and GRPH held. A key in the table is announced by its name, any other key by the
/// character it types.
/// keyboard: the learner's keyboard, whose keys and locks make the names (a keyboard without a
/// カナ lock types no kana, so no kana question is answerable on it).
std::vector<std::string> answerableNames(
    const KeyNameTable& table, ChallengeKind kind,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Whether Shift with some key stops practice and challenges with this table.
bool hasWayOut(const KeyNameTable& table, const keyboard::KeyboardProfile& keyboard =
                                              keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Loads and checks a key-name table file.
void checkKeyNames(
    const std::filesystem::path& file, KeyNameTable& table, Report& report,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Checks a question file of a kind against a loaded key-name table. Gives the file as read,
/// or nothing when it could not be.
/// Tells, for each question no key answers that is the label of a key in ravik.dat (its second
/// token, "ESC", "f1", in any case or width), the name that key is announced by.
void explainKeyLabels(
    const KeyNameTable& table, Report& report,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Tells, for each question no key answers, when ravik.dat names it in a record after the place
/// where loading stopped (a comment line at the top stops it at once).
void explainNamesNotLoaded(const std::filesystem::path& keyNamesFile, const KeyNameTable& table,
                           Report& report);

std::optional<QuestionFile> checkQuestionFile(
    const std::filesystem::path& file, ChallengeKind kind, const KeyNameTable& table, Report& report,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));
/// The same with the names of answerableNames already at hand (sorted).
std::optional<QuestionFile> checkQuestionFile(
    const std::filesystem::path& file, ChallengeKind kind, const std::vector<std::string>& answerable,
    Report& report,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Checks the question lines of a words lesson: each a word with its reading, typable in romaji
/// with the shipped romaji table and, on a keyboard with a カナ lock, in kana input by its kana
/// keys.
void checkWordQuestions(
    const QuestionFile& questions, const std::filesystem::path& file, Report& report,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// Checks how a key-definition or key-function file (keydef98.def, KEYFUNC.def) is read.
void checkDefinitionFile(const std::filesystem::path& file, Report& report);

/// Checks a whole data folder: ravik.dat, every question file the program would open there, the
/// numbering of each kind's levels, and KEYFUNC.def and keydef98.def when they are there.
/// spokenLines, when given, receives each title and question that a learner will hear.
struct CheckedLine {
    std::string file;
    std::size_t line;
    std::string text;  ///< Shift JIS
};
/// What the level files are checked against: the keyboard profile whose lessons these are.
/// A learner's folder that records another profile has levels of other lessons.
struct LevelCheckOptions {
    std::string profile = "pc98";
};

/// keyboard: the learner's keyboard, whose keys answer the questions and whose lessons the levels
/// are of. On a keyboard without a カナ lock a folder without kana lessons is complete.
Report checkDataFolder(
    const std::filesystem::path& folder, std::vector<CheckedLine>* spokenLines = nullptr,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));

/// The levels of each kind's question files present in a folder.
using LessonLevels = std::map<ChallengeKind, std::set<std::int16_t>>;
LessonLevels lessonLevels(const std::filesystem::path& folder);

/// Checks one learner's level files (in learnerFolder) against the lessons: a level file that
/// does not hold a plain number, a level past the end, a level that names no lesson.
/// recordedProfile: the keyboard profile the learner's folder was seeded for, when it says.
void checkLevelFiles(const std::filesystem::path& learnerFolder, const LessonLevels& lessons, Report& report,
                     const std::optional<std::string>& recordedProfile = std::nullopt,
                     const LevelCheckOptions& options = {});

/// Whether a level may be given to a learner: it names a lesson, or is the one after the last
/// (every lesson passed).
bool levelNamesALessonOrTheEnd(const LessonLevels& lessons, ChallengeKind kind, std::int16_t level);

/// The level file's text is the decimal digits RAVIK writes (white space around allowed).
bool isPlainLevel(std::string_view text);

/// Folds findings that follow from another into it: the questions no key answers because of a
/// ravik.dat record that is misread or not loaded are counted in that record's finding.
void foldFollowOnFindings(const std::filesystem::path& keyNamesFile, Report& report);

}  // namespace lesson_check
