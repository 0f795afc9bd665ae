#pragma once
// The lesson check: what in a data folder would stop or mislead a learner, found with the very
// loaders the program uses (the key-name table, the question-file reader, the teacher-file
// decoding), so what it reports is what a learner meets. RAVIK runs it at start-up and writes
// the findings to ravik.log; ravik-check prints them for a teacher.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/key_name_table.h"
#include "app/question_file.h"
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
    // A question file.
    LONG_LINE,  ///< number: its bytes in Shift JIS, number2: 1 when the file was UTF-8
    LINE_OF_EXACTLY_LIMIT,
    TIME_LIMIT_MISSING,    ///< text2: the limit in half-width digits, when it is written in full-width ones
    ERROR_LIMIT_MISSING,   ///< text2: as for TIME_LIMIT_MISSING
    TIME_LIMIT_NEGATIVE,   ///< number: the limit
    ERROR_LIMIT_NEGATIVE,  ///< number: the limit
    UNANSWERABLE,          ///< text: the question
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
std::vector<std::string> answerableNames(const KeyNameTable& table, ChallengeKind kind);

/// Whether Shift with some key stops practice and challenges with this table.
bool hasWayOut(const KeyNameTable& table);

/// Loads and checks a key-name table file.
void checkKeyNames(const std::filesystem::path& file, KeyNameTable& table, Report& report);

/// Checks a question file of a kind against a loaded key-name table. Gives the file as read,
/// or nothing when it could not be.
/// Tells, for each question no key answers that is the label of a key in ravik.dat (its second
/// token, "ESC", "f1", in any case or width), the name that key is announced by.
void explainKeyLabels(const KeyNameTable& table, Report& report);

/// Tells, for each question no key answers, when ravik.dat names it in a record after the place
/// where loading stopped (a comment line at the top stops it at once).
void explainNamesNotLoaded(const std::filesystem::path& keyNamesFile, const KeyNameTable& table,
                           Report& report);

std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const KeyNameTable& table, Report& report);
/// The same with the names of answerableNames already at hand (sorted).
std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const std::vector<std::string>& answerable, Report& report);

/// Checks the question lines of a words lesson: each a word with its reading, typable in romaji
/// with the shipped romaji table and in kana input.
void checkWordQuestions(const QuestionFile& questions, const std::filesystem::path& file, Report& report);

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
Report checkDataFolder(const std::filesystem::path& folder, std::vector<CheckedLine>* spokenLines = nullptr);

}  // namespace lesson_check
