/*
 * Compares a learner's stored level files with the lessons that exist and adds a blocking finding
 * to the report for each mismatch. A file passes through a chain of tests (present, readable, a
 * plain number, within the lessons), and the first that fails ends the work on it, so one file
 * yields at most one finding. The profile is compared once, after the loop.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "app/lesson_check.h"
#include "app/level_store.h"
#include "learners/level_file.h"
#include "platform/dos_text.h"

namespace lesson_check {

// Stricter than the strtol rules by which a level is loaded: " 12\n" passes, while "+12", "012",
// "0x1" and "12a" do not. A single "0" passes too.
bool isPlainLevel(std::string_view text) {
    const auto first = std::find_if_not(
        text.begin(), text.end(), [](char c) { return platform::isCSpace(static_cast<unsigned char>(c)); });
    // The tests below depend on their order: an empty run of digits is caught before *first is
    // read, and more than five digits before stol, which therefore sees 99999 at most and cannot
    // overflow.
    const auto digitsEnd = std::find_if_not(first, text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most 32767: a longer number would be kept in 16 bits as another level.
    if (first == digitsEnd || (*first == '0' && digitsEnd - first > 1) || digitsEnd - first > 5 ||
        std::stol(std::string(first, digitsEnd)) > 32767) {
        return false;
    }
    return std::all_of(digitsEnd, text.end(),
                       [](char c) { return platform::isCSpace(static_cast<unsigned char>(c)); });
}

bool levelNamesALessonOrTheEnd(const LessonLevels& lessons, ChallengeKind kind, std::int16_t level) {
    const auto found = lessons.find(kind);
    if (found == lessons.end() || found->second.empty()) {
        return false;
    }
    // With lessons 1, 2 and 4, level 5 is accepted as the end and 3 is refused. The sum is an int,
    // so a last lesson of 32767 does not wrap.
    return found->second.contains(level) || level == *found->second.rbegin() + 1;
}

void checkLevelFiles(const std::filesystem::path& learnerFolder, const LessonLevels& lessons, Report& report,
                     const std::optional<std::string>& recordedProfile, const LevelCheckOptions& options) {
    // The caller fills in the returned finding before the next add, because growing findings may
    // move it.
    const auto add = [&](Problem problem, const std::filesystem::path& file) -> Finding& {
        Finding& f = report.findings.emplace_back();
        f.severity = Severity::BLOCKING;
        f.problem = problem;
        f.file = file.string();
        return f;
    };
    bool anyLevelFile = false;
    for (const ChallengeKind kind : {KIND_ALPHABET, KIND_KANA, KIND_OTHER}) {
        const std::filesystem::path file = learnerFolder / learners::levelFileName(kind);
        const learners::StoredLevel stored = learners::readLevelFile(file);
        if (stored.missing) {
            continue;
        }
        // Set before the file is judged, so an unreadable or malformed file still counts for the
        // profile comparison at the end.
        anyLevelFile = true;
        // A FIFO, a device or a link to one is never read (nor waited on): said as such.
        const auto bytes = platform::readDataFileBytes(file);
        if (!bytes) {
            const platform::FileReadStatus cause = bytes.failure().cause;
            Finding& f = add(Problem::LEVEL_UNREADABLE, file);
            f.kind = kind;
            f.number = static_cast<std::int64_t>(platform::DATA_FILE_MAX_BYTES);
            // Tells the message which cause to name: 0 not a regular file, 1 too large (number
            // holds the limit), 2 any other failure.
            f.number2 = cause == platform::FileReadStatus::NOT_A_REGULAR_FILE ? 0
                        : cause == platform::FileReadStatus::TOO_LARGE        ? 1
                                                                              : 2;
            continue;
        }
        const std::string text = platform::applyDosTextMode(*bytes);
        if (!isPlainLevel(text)) {
            // "08" is read as 0 (octal stops at 8), "abc" as nothing: the level in memory stays.
            Finding& f = add(Problem::LEVEL_NOT_PLAIN, file);
            f.kind = kind;
            const auto begin = text.find_first_not_of(" \t\r\n\v\f");
            const auto end = text.find_last_not_of(" \t\r\n\v\f");
            f.text = begin == std::string::npos
                         ? std::string{}
                         : text.substr(begin, std::min<std::size_t>(end - begin + 1, 40));
            // number2 tells a zero that was read from no number at all: "08" gives 0 and 1, "abc"
            // gives 0 and 0.
            f.number = stored.level.value_or(0);
            f.number2 = stored.level ? 1 : 0;
            continue;
        }
        const std::int16_t level = *stored.level;
        const auto found = lessons.find(kind);
        if (found == lessons.end() || found->second.empty()) {
            continue;  // the kind has no lessons at all: told once, as its missing first level
        }
        const std::int16_t last = *found->second.rbegin();
        // With lessons 1, 2 and 4, level 6 ends here, and 3 falls to the branch below.
        if (level > last + 1) {
            Finding& f = add(Problem::LEVEL_PAST_LAST, file);
            f.kind = kind;
            f.number = level;
            f.number2 = last;
        } else if (!levelNamesALessonOrTheEnd(lessons, kind, level)) {
            Finding& f = add(Problem::LEVEL_NAMES_NO_LESSON, file);
            f.kind = kind;
            f.number = level;
            LevelStore names;
            f.text = names.questionFileName(level, kind);
        }
    }
    // Without a recorded profile there is nothing to compare, and without a level file no progress
    // that could belong to another profile.
    if (anyLevelFile && recordedProfile && *recordedProfile != options.profile) {
        Finding& f = add(Problem::LEVEL_OF_OTHER_PROFILE, learnerFolder);
        f.text = *recordedProfile;
        f.text2 = options.profile;
    }
}

}  // namespace lesson_check
