// ravik-check: checks a teacher's data files with the loaders RAVIK itself uses, and prints per
// file and line what a learner would meet: how each file was read, limits, over-long lines,
// questions no key answers, key names that are cut or given twice, where ravik.dat stops
// loading, and gaps in the levels.
//
//     ravik-check [--quiet] [--readings] [--kind alphabet|kana|other|words] [--keyboard pc98|jis|us]
//                 [FOLDER | FILE...]
//
// Exit status: 0 when no learner is stopped, 1 when one would be, 2 for a usage error.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/lesson_check.h"
#include "app/lesson_check_messages.h"
#include "cli/standard_options.h"
#include "learners/question_file_name.h"
#include "platform/ascii_case.h"
#include "platform/translation.h"
#include "platform/visible_text.h"
#include "programs/ravik/data_folder.h"
#include "programs/teacher_options.h"
#include "reading/reading_converter.h"

namespace {

// The exit status for usage errors comes from the cli helpers, so it has no constant here.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_BLOCKED = 1;

cli::Program program() {
    return {"ravik-check",
            tr("Usage: ravik-check [--quiet] [--readings] [--kind alphabet|kana|other|words] [--keyboard "
               "pc98|jis|us]\n"
               "                   [FOLDER | FILE...]\n"
               "Checks RAVIK's data files as RAVIK reads them and prints, per file and line, what a\n"
               "learner would meet. Without FOLDER or FILE the data folder RAVIK uses is checked (the\n"
               "folder of ravik.conf's [data] section, else ~/.local/share/ravik). No file is ever changed.\n"
               "\n"
               "  -q, --quiet  leave out the notes on how each file was read\n"
               "  --readings   also print the kana reading each title and question is spoken with\n"
               "  --kind KIND  the challenge of question files whose name does not tell it\n"
               "  --keyboard KEYBOARD\n"
               "               the learner's keyboard: pc98, jis or us (default: the one the folder was\n"
               "               seeded for, else pc98); without FOLDER or FILE, that keyboard's folder\n"
               "  --help       show this help and exit\n"
               "  --version    show the version and exit\n"
               "\n"
               "Exit status: 0 when no learner is stopped, 1 when one would be, 2 for a usage error.\n"
               "See ravik-check(1).\n")};
}

/// Checks one named file; false when it is no data file RAVIK reads.
bool checkFile(const std::filesystem::path& file, std::optional<ChallengeKind> kind,
               const keyboard::KeyboardProfile& keyboard, lesson_check::Report& report,
               std::vector<lesson_check::CheckedLine>& spokenLines,
               std::set<std::filesystem::path>& toldMissing) {
    const std::string name = file.filename().string();
    if (name == "ravik.dat") {
        KeyNameTable table;
        lesson_check::checkKeyNames(file, table, report, keyboard);
        return true;
    }
    if (platform::endsWithIgnoringAsciiCase(name, ".def")) {
        lesson_check::checkDefinitionFile(file, report);
        return true;
    }
    // With --kind any file is a question file (a lesson drafted as lesson.txt); without it only
    // the names RAVIK gives question files tell their kind.
    if (!kind && !platform::endsWithIgnoringAsciiCase(name, ".MON")) {
        return false;
    }
    if (!kind) {
        if (const auto parsed = learners::parseQuestionFileName(name)) {
            kind = parsed->kind;
        }
    }
    if (!kind) {
        return false;
    }
    // The questions are answered with the key names of the file's own folder, as RAVIK would.
    KeyNameTable table;
    const std::filesystem::path keyNamesFile = file.parent_path() / "ravik.dat";
    table.loadKeyNames(keyNamesFile.c_str());
    // A lesson drafted away from the data folder: without this line every key name would be
    // unanswerable for no reason given.
    if (table.loadReport.status == platform::FileReadStatus::CANNOT_OPEN &&
        toldMissing.insert(keyNamesFile).second) {
        lesson_check::Finding missing;
        missing.severity = lesson_check::Severity::WARNING;
        missing.problem = lesson_check::Problem::KEY_NAMES_MISSING;
        missing.file = keyNamesFile.string();
        report.findings.push_back(missing);
    }
    lesson_check::Report own;
    const auto questions = lesson_check::checkQuestionFile(file, *kind, table, own, keyboard);
    lesson_check::explainKeyLabels(table, own, keyboard);
    lesson_check::explainNamesNotLoaded(file.parent_path() / "ravik.dat", table, own);
    lesson_check::foldFollowOnFindings(file.parent_path() / "ravik.dat", own);
    report.findings.insert(report.findings.end(), own.findings.begin(), own.findings.end());
    if (questions) {
        spokenLines.push_back({file.string(), questions->title.line, questions->title.text});
        for (const auto& question : questions->questions) {
            spokenLines.push_back({file.string(), question.line, question.text});
        }
    }
    return true;
}

void printReadings(const std::vector<lesson_check::CheckedLine>& lines) {
    auto converter = reading::loadShippedConverter();
    if (converter == nullptr) {
        std::fprintf(stderr, "ravik-check: %s %s\n",
                     tr("the readings cannot be given without the dictionary"),
                     reading::IPADIC_UTF8_DIRECTORY.c_str());
        return;
    }
    for (const auto& line : lines) {
        std::printf("%s:%zu: %s: %s\n", line.file.c_str(), line.line, tr("reading"),
                    platform::visibleText(converter->toKana(line.text, reading::Encoding::ShiftJis)).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik-check", argv[0]);
    if (const auto done = cli::answerHelpOrVersion(program(), argc, argv)) {
        return *done;
    }
    bool readings = false;
    bool quiet = false;
    std::optional<ChallengeKind> kind;
    std::optional<platform::KeyboardKind> keyboardKind;
    std::vector<std::filesystem::path> paths;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--readings") {
            readings = true;
        } else if (options && (argument == "--quiet" || argument == "-q")) {
            quiet = true;
        } else if (options && argument == "--kind") {
            if (i + 1 >= argc || !(kind = teacher_options::levelledKindNamed(argv[i + 1]))) {
                return cli::usageError(program(), cli::fillIn(tr("--kind takes one of: %s"),
                                                              {teacher_options::levelledKindKeywords()}));
            }
            ++i;
        } else if (options && argument == "--keyboard") {
            if (i + 1 >= argc || !(keyboardKind = platform::keyboardKindNamed(argv[i + 1]))) {
                return cli::usageError(program(), tr("--keyboard takes pc98, jis or us"));
            }
            ++i;
        } else if (options && argument == "--") {
            options = false;
        } else if (options && argument.starts_with("-") && argument.size() > 1) {
            return cli::unknownOption(program(), argument);
        } else {
            paths.emplace_back(argument);
        }
    }
    if (paths.empty()) {
        const std::filesystem::path folder = teacher_options::defaultDataFolder(argv[0]);
        paths.push_back(keyboardKind ? ravik_launcher::keyboardFolder(folder, *keyboardKind) : folder);
    }
    // The keyboard the learner answers with: the one named, else the one the folder was seeded
    // for (an older folder is the PC-9801 keyboard's).
    const auto keyboardFor = [&](const std::filesystem::path& folder) -> const keyboard::KeyboardProfile& {
        return keyboard::KeyboardProfile::of(keyboardKind.value_or(
            ravik_launcher::recordedKeyboard(folder).value_or(platform::KeyboardKind::PC98)));
    };

    lesson_check::Report report;
    std::vector<lesson_check::CheckedLine> spokenLines;
    std::set<std::filesystem::path> toldMissing;  // the folders' ravik.dat found missing
    for (const auto& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            lesson_check::Report folder =
                lesson_check::checkDataFolder(path, &spokenLines, keyboardFor(path));
            report.findings.insert(report.findings.end(), folder.findings.begin(), folder.findings.end());
        } else if (!std::filesystem::exists(path, error) && !std::filesystem::is_symlink(path, error)) {
            return cli::usageError(program(), cli::fillIn(tr("%s: no such file or folder"), {path.string()}));
        } else if (!checkFile(path, kind, keyboardFor(path.parent_path().empty() ? "." : path.parent_path()),
                              report, spokenLines, toldMissing)) {
            return cli::usageError(
                program(), cli::fillIn(tr("%s: not a file RAVIK reads (ravik.dat, RAVIKa01.MON and the "
                                          "like, *.def); give --kind for a question file of another name "
                                          "(an editor may have saved RAVIKa01.MON as RAVIKa01.MON.txt)"),
                                       {path.string()}));
        }
    }
    for (const auto& finding : report.findings) {
        if (!quiet || finding.severity != lesson_check::Severity::NOTE) {
            std::printf("%s\n", lesson_check::formatFinding(finding).c_str());
        }
    }
    if (readings) {
        printReadings(spokenLines);
    }
    std::printf("%s\n", lesson_check::formatSummary(report).c_str());
    return report.blocked() ? EXIT_BLOCKED : EXIT_CLEAN;
}
