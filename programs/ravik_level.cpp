// ravik-level: a teacher sees a learner's levels, and sets the level of one kind, checked against
// the lessons of the data folder, written through the level store as RAVIK writes levels, and
// recorded in the learner's history.
//
//     ravik-level [--data-folder DIR] [--learner NAME] [KIND [LEVEL]]
//
// Exit status: 0 done, 1 the level cannot be set (no such lesson, cannot be written), 2 a usage
// error.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/lesson_check.h"
#include "app/level_store.h"
#include "cli/standard_options.h"
#include "learners/history.h"
#include "learners/learner_folders.h"
#include "learners/learner_name.h"
#include "learners/level_file.h"
#include "platform/translation.h"
#include "programs/teacher_options.h"

namespace {

// Prints stored levels, or sets one when both a kind and a level are given. main settles the
// folder whose levels are meant (a learner's own, or the data folder itself), then either hands it
// to showLevels or goes on to the write. Both ways judge a level against the same map of lessons,
// read once from the data folder even when the levels lie in a learner's folder. Setting keeps a
// fixed order: check the level, read the old one, write the new one, append the history record.
constexpr int EXIT_REFUSED = 1;

cli::Program program() {
    return {"ravik-level",
            cli::fillIn(
                tr("Usage: ravik-level [--data-folder DIR] [--learner NAME] [KIND [LEVEL]]\n"
                   "Shows a learner's level of each challenge kind, or of KIND (one of: %s),\n"
                   "and with LEVEL sets it. A level is set only when the data folder has its lesson (or it\n"
                   "is the one after the last lesson: every lesson passed); it is written as RAVIK writes\n"
                   "levels and recorded in the learner's history.\n"
                   "\n"
                   "  -d, --data-folder DIR  the data folder (default: the one RAVIK uses)\n"
                   "  -l, --learner NAME     the learner (needed when the folder has learners)\n"
                   "      --help             show this help and exit\n"
                   "      --version          show the version and exit\n"
                   "\n"
                   "Exit status: 0 done, 1 the level cannot be set, 2 a usage error.\n"
                   "See ravik-level(1).\n"),
                {teacher_options::levelledKindKeywords()})};
}

/// What a level stands for in this data folder: its lesson, every lesson passed, or no lesson.
std::string levelMeaning(const lesson_check::LessonLevels& lessons, ChallengeKind kind, std::int16_t level) {
    // Used only to form file names, so it is given no folder.
    LevelStore names;
    const auto found = lessons.find(kind);
    if (found != lessons.end() && found->second.contains(level)) {
        return names.questionFileName(level, kind);
    }
    // Levels that have a lesson have already returned, so a yes here means the end: with lessons 1
    // to 10, level 11 reads as every lesson passed.
    if (lesson_check::levelNamesALessonOrTheEnd(lessons, kind, level)) {
        return tr("every lesson passed");
    }
    return cli::fillIn(tr("no lesson: %s is missing"), {names.questionFileName(level, kind)});
}

/// The range a teacher may set, "1 to 11".
std::string settableRange(const lesson_check::LessonLevels& lessons, ChallengeKind kind) {
    const auto found = lessons.find(kind);
    // Guards the begin and rbegin below, which need at least one lesson.
    if (found == lessons.end() || found->second.empty()) {
        return tr("none: the data folder has no lesson of this kind");
    }
    // The upper end is one past the last lesson, since that level may be set too. Only the ends
    // are told: lessons 1, 2 and 4 give "1 to 5".
    return cli::fillIn(tr("%s to %s"),
                       {std::to_string(*found->second.begin()), std::to_string(*found->second.rbegin() + 1)});
}

// Levels are read from folder, while lessons only explains them. An empty who leaves out the name
// prefix, and an empty only shows every levelled kind.
void showLevels(const std::string& who, const std::filesystem::path& folder,
                const lesson_check::LessonLevels& lessons, std::optional<ChallengeKind> only) {
    LevelStore store;
    store.setFolder(folder);
    for (const ChallengeKind kind : LEVELLED_CHALLENGE_KINDS) {
        if (only && *only != kind) {
            continue;
        }
        const std::int16_t level = store.storedLevel(kind);
        // The joined prefix is a temporary that lives until the printf call ends, so its c_str()
        // may be passed here but not kept.
        std::printf("%s%s %d (%s)\n", who.empty() ? "" : (who + ": ").c_str(), learners::kindKeyword(kind),
                    static_cast<int>(level), levelMeaning(lessons, kind, level).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik-level", argv[0]);
    if (const auto done = cli::answerHelpOrVersion(program(), argc, argv)) {
        return *done;
    }
    std::optional<std::filesystem::path> dataFolder;
    std::string learner;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Gives the option's value from either spelling. "--learner=NAME" is cut after the equals
        // sign; for "-l NAME" or "--learner NAME" the next argument is taken and i moves past it,
        // so that the loop does not read it again as an operand. Nothing comes back when the
        // option is the last argument.
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (argument.starts_with(std::string(name) + "=")) {
                return std::string(argument.substr(name.size() + 1));
            }
            if (i + 1 < argc) {
                return std::string(argv[++i]);
            }
            return std::nullopt;
        };
        if (argument == "-d" || argument == "--data-folder" || argument.starts_with("--data-folder=")) {
            const auto given = value("--data-folder");
            if (!given) {
                return cli::usageError(program(),
                                       cli::fillIn(tr("option %s needs a value"), {std::string(argument)}));
            }
            dataFolder = *given;
        } else if (argument == "-l" || argument == "--learner" || argument.starts_with("--learner=")) {
            const auto given = value("--learner");
            if (!given) {
                return cli::usageError(program(),
                                       cli::fillIn(tr("option %s needs a value"), {std::string(argument)}));
            }
            // An empty value, as in "--learner=", counts below as no learner named.
            learner = *given;
        } else if (argument.starts_with("-") && argument.size() > 1) {
            // A level such as -3 ends here as an unknown option; a lone "-" is taken as an
            // operand.
            return cli::unknownOption(program(), argument);
        } else {
            operands.emplace_back(argument);
        }
    }
    if (operands.size() > 2) {
        return cli::usageError(program(), tr("give at most a kind and a level"));
    }
    std::optional<ChallengeKind> kind;
    // The drill has no level to set.
    if (!operands.empty() && !(kind = teacher_options::levelledKindNamed(operands[0]))) {
        return cli::usageError(program(),
                               cli::fillIn(tr("%s: the kind is one of: %s"),
                                           {operands[0], teacher_options::levelledKindKeywords()}));
    }
    const std::filesystem::path folderOfData =
        dataFolder.value_or(teacher_options::defaultDataFolder(argv[0]));
    // The error code keeps the folder tests from throwing: a path that cannot be examined counts
    // as no directory.
    std::error_code error;
    if (!std::filesystem::is_directory(folderOfData, error)) {
        std::fprintf(stderr, "ravik-level: %s\n",
                     cli::fillIn(tr("%s: no such data folder"), {folderOfData.string()}).c_str());
        return EXIT_REFUSED;
    }
    const lesson_check::LessonLevels lessons = lesson_check::lessonLevels(folderOfData);
    const std::vector<std::string> everyLearner = learners::listLearners(folderOfData);

    // Where the level and the history are kept: the data folder itself unless a learner is named.
    std::filesystem::path folder = folderOfData;
    if (!learner.empty()) {
        // The name becomes part of a path below, so it is checked before it is joined.
        if (const auto problem = learners::checkLearnerName(learner);
            problem != learners::NameProblem::NONE) {
            return cli::usageError(program(), std::string("--learner ") + learner + ": " +
                                                  tr(learners::describeNameProblem(problem)));
        }
        folder = learners::learnersRoot(folderOfData) / learner;
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "ravik-level: %s\n",
                         cli::fillIn(tr("no learner %s in %s"), {learner, folderOfData.string()}).c_str());
            return EXIT_REFUSED;
        }
    } else if (!everyLearner.empty()) {
        // Showing can go through all learners, but a level to set needs one owner.
        if (operands.size() == 2) {
            return cli::usageError(program(),
                                   tr("the data folder has learners: say whose level with --learner"));
        }
        for (const auto& name : everyLearner) {
            showLevels(name, learners::learnersRoot(folderOfData) / name, lessons, kind);
        }
        return 0;
    }
    // With no operand kind is empty and all levelled kinds are shown; with one, just that kind.
    if (operands.size() < 2) {
        showLevels(learner, folder, lessons, kind);
        return 0;
    }

    const std::string& levelText = operands[1];
    // The order of the tests matters: at most five characters keep the number to 99999, so
    // std::stoi cannot overflow an int, and the last test keeps it within std::int16_t for the
    // cast below. 40000 gets past the length test and is caught by its value.
    if (!lesson_check::isPlainLevel(levelText) || levelText.size() > 5 || std::stoi(levelText) > 32767) {
        return cli::usageError(program(),
                               cli::fillIn(tr("%s: a level is written in digits alone"), {levelText}));
    }
    const auto level = static_cast<std::int16_t>(std::stoi(levelText));
    // kind is set here, because two operands mean that the first was parsed as a kind.
    if (!lesson_check::levelNamesALessonOrTheEnd(lessons, *kind, level)) {
        std::fprintf(
            stderr, "ravik-level: %s\n",
            cli::fillIn(tr("level %s of %s names no lesson of this data folder (%s); a level from %s "
                           "can be set"),
                        {levelText, learners::kindKeyword(*kind), levelMeaning(lessons, *kind, level),
                         settableRange(lessons, *kind)})
                .c_str());
        return EXIT_REFUSED;
    }

    LevelStore store;
    store.setFolder(folder);
    // Read before the write, which replaces it; the history record and the closing line both show
    // the old level.
    const std::int16_t before = store.storedLevel(*kind);
    // writeLevel is given only the kind; the level to write is handed over in currentLevel.
    store.currentLevel = level;
    if (!store.writeLevel(*kind)) {
        return EXIT_REFUSED;  // the store has said why on standard error
    }
    learners::ChallengeRecord record;
    record.time = static_cast<std::int64_t>(std::time(nullptr));
    // The offset is worked out for the record's own time, so the two belong together.
    record.utcOffsetMinutes = learners::localUtcOffsetMinutes(record.time);
    record.kind = *kind;
    record.level = level;
    record.levelBefore = before;
    record.questionFile = LevelStore().questionFileName(level, *kind);
    record.outcome = learners::Outcome::LEVEL_SET;
    // The history goes to the same folder as the level, and only after the level has been written.
    if (const auto appended = learners::appendRecord(folder / learners::HISTORY_FILE_NAME, record);
        !appended) {
        std::fprintf(stderr, "ravik-level: %s\n",
                     cli::fillIn(tr("the level is set, but the history cannot record it: %s"),
                                 {appended.failure().message})
                         .c_str());
        // The new level stays in place although the status is 1; the message tells the teacher so.
        return EXIT_REFUSED;
    }
    std::printf("%s%s%s %d -> %d (%s)\n", learner.c_str(), learner.empty() ? "" : ": ",
                learners::kindKeyword(*kind), static_cast<int>(before), static_cast<int>(level),
                levelMeaning(lessons, *kind, level).c_str());
    return 0;
}
