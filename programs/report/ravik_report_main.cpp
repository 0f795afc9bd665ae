// ravik-report: the learners' progress from a RAVIK data folder, as a table in the terminal and
// as a self-contained HTML page with charts.
//
//     ravik-report [--data-folder DIR] [--learner NAME] [--html FILE] [--csv FILE] [--words-csv FILE]
//                  [--since DATE] [--until DATE] [--stuck-fails N] [--away-days N]

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/file_size_limit.h"
#include "learners/learner_folders.h"
#include "learners/learner_name.h"
#include "platform/atomic_file.h"
#include "platform/translation.h"
#include "programs/ravik/data_folder.h"
#include "programs/report/csv_report.h"
#include "programs/report/html_report.h"
#include "programs/report/report_model.h"
#include "programs/report/text_report.h"
#include "programs/teacher_options.h"

namespace {

// The exit status tells a script what went wrong: 1 when the work failed or a history could not be
// read whole, 2 when the command line was at fault.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

void printUsage() {
    // Printed through "%s", so that a percent sign in the text or its translation is not taken for
    // a format.
    std::printf("%s", tr("Usage: ravik-report [OPTION]...\n"
                         "Show the progress of RAVIK's learners: a table in the terminal, and with --html a\n"
                         "self-contained HTML page with charts.\n"
                         "\n"
                         "  -d, --data-folder DIR  the data folder (default: the one RAVIK uses)\n"
                         "  -l, --learner NAME     only this learner (default: every learner)\n"
                         "  -o, --html FILE        also write the HTML report to FILE (- for standard\n"
                         "                         output, without the table)\n"
                         "      --csv FILE         also write one row per challenge to FILE as CSV\n"
                         "                         (UTF-8; - for standard output, without the table)\n"
                         "      --words-csv FILE   also write one row per word of each words challenge\n"
                         "                         to FILE as CSV (UTF-8; - as for --csv)\n"
                         "      --since DATE       only challenges from DATE on (YYYY-MM-DD)\n"
                         "      --until DATE       only challenges up to DATE (YYYY-MM-DD)\n"
                         "      --stuck-fails N    flag a learner who failed one level N times in a\n"
                         "                         row (default 3)\n"
                         "      --away-days N      flag a learner who has not practised for N days\n"
                         "                         (default 14)\n"
                         "      --help             show this help and exit\n"
                         "      --version          show the version and exit\n"));
}

// The format must hold exactly one %s, which takes `what`. Returning the exit status lets main()
// report and leave in one statement.
int usageError(const char* format, const std::string& what) {
    std::fprintf(stderr, "ravik-report: ");
    std::fprintf(stderr, format, what.c_str());
    std::fprintf(stderr, "\n");
    return EXIT_USAGE;
}

}  // namespace

// Works in a fixed order: options, checks of what they name, loading, warnings, the table, then
// the files asked for. Everything that can be refused from the command line is refused before any
// history is read or file written.
int main(int argc, char** argv) {
    cli::initTranslations("ravik-report", argv[0]);
    // What the shared readers say of a history (learners/) reads as RAVIK writes it.
    cli::bindMessageDomain(cli::RAVIK_TEXT_DOMAIN, argv[0]);
    cli::failWritesPastFileSizeLimit();
    // Only the default; --data-folder replaces it below.
    std::filesystem::path dataFolder = teacher_options::defaultDataFolder(argv[0]);
    std::string learner;
    std::string htmlFile;
    std::string csvFile;
    std::string wordsCsvFile;
    report::DateRange range;
    report::StuckRule rule;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the value from "--name=VALUE" or from the next argument, which it consumes by
        // moving i on. The next argument is taken even when it begins with a dash, as "-" is a
        // valid file here. Nothing is returned only when the arguments have run out; "--name="
        // gives an empty value.
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (arg.starts_with(std::string(name) + "=")) {
                return std::string(arg.substr(name.size() + 1));
            }
            if (i + 1 < argc) {
                return std::string(argv[++i]);
            }
            return std::nullopt;
        };
        std::optional<std::string> given;
        // Help and version end the program at once, so later arguments are not looked at, but a
        // mistake in an earlier one is reported first.
        if (arg == "--help") {
            printUsage();
            return 0;
        }
        if (arg == "--version") {
            std::printf("ravik-report (RAVIK) 1.21\n");
            return 0;
        }
        // The short form takes its value only from the next argument; "-dDIR" in one piece ends up
        // as an unknown option.
        if (arg == "-d" || arg == "--data-folder" || arg.starts_with("--data-folder=")) {
            if (!(given = value("--data-folder"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            dataFolder = *given;
        } else if (arg == "-l" || arg == "--learner" || arg.starts_with("--learner=")) {
            if (!(given = value("--learner"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            learner = *given;
        } else if (arg == "-o" || arg == "--html" || arg.starts_with("--html=")) {
            if (!(given = value("--html"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            htmlFile = *given;
        } else if (arg == "--csv" || arg.starts_with("--csv=")) {
            if (!(given = value("--csv"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            csvFile = *given;
        } else if (arg == "--words-csv" || arg.starts_with("--words-csv=")) {
            if (!(given = value("--words-csv"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            wordsCsvFile = *given;
        } else if (arg == "--since" || arg.starts_with("--since=") || arg == "--until" ||
                   arg.starts_with("--until=")) {
            // The condition above let through only the two date options, so the prefix is enough
            // to tell them apart.
            const bool since = arg.starts_with("--since");
            if (!(given = value(since ? "--since" : "--until"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            // Both bounds must have this form, because they are later compared as text with each
            // other and with the dates of the records.
            if (!report::isDate(*given)) {
                return usageError(tr("%s: a date is written YYYY-MM-DD"), *given);
            }
            (since ? range.since : range.until) = *given;
        } else if (arg == "--stuck-fails" || arg.starts_with("--stuck-fails=") || arg == "--away-days" ||
                   arg.starts_with("--away-days=")) {
            const bool fails = arg.starts_with("--stuck-fails");
            if (!(given = value(fails ? "--stuck-fails" : "--away-days"))) {
                return usageError(tr("option %s needs a value"), std::string(arg));
            }
            // At most four digits and nothing else, tested before std::stoi is reached, so it can
            // neither throw nor overflow. The result lies between 1 and 9999; "0" and "0000" are
            // refused.
            if (given->empty() || given->size() > 4 ||
                given->find_first_not_of("0123456789") != std::string::npos || std::stoi(*given) < 1) {
                return usageError(tr("%s: give a whole number of 1 or more"), *given);
            }
            (fails ? rule.failsInARow : rule.daysAway) = std::stoi(*given);
        } else {
            return usageError(tr("unknown option %s (see --help)"), std::string(arg));
        }
    }
    // An empty name means every learner, so "--learner=" is the same as leaving the option out.
    // Any other name is checked before it becomes part of a path below.
    if (!learner.empty()) {
        if (const auto problem = learners::checkLearnerName(learner);
            problem != learners::NameProblem::NONE) {
            std::fprintf(stderr, "ravik-report: --learner %s: %s\n", learner.c_str(),
                         tr(learners::describeNameProblem(problem)));
            return EXIT_USAGE;
        }
    }
    std::error_code error;
    // With the error code passed in, a folder that cannot be examined gives false instead of an
    // exception and is reported like a missing one.
    if (!std::filesystem::is_directory(dataFolder, error)) {
        std::fprintf(stderr, tr("ravik-report: %s: no such data folder\n"), dataFolder.c_str());
        return EXIT_FAILED;
    }

    // Dates of this form sort as text in the order of time. Equal dates are allowed and select a
    // single day.
    if (range.since && range.until && *range.since > *range.until) {
        return usageError(tr("--since %s is after --until"), *range.since);
    }
    // Each comparison counts as 0 or 1, so the sum is the number of outputs sent to standard
    // output; two of them would run into one another there.
    if ((htmlFile == "-") + (csvFile == "-") + (wordsCsvFile == "-") > 1) {
        return usageError(tr("%s: only one of --html, --csv and --words-csv can go to standard output"), "-");
    }
    // The heat maps draw, and the keys typed wrong are named by, the keyboard the folder was
    // seeded for (the PC-9801's without a record).
    const platform::KeyboardKind keyboard =
        ravik_launcher::recordedKeyboard(dataFolder).value_or(platform::KeyboardKind::PC98);
    std::vector<report::LearnerProgress> progress;
    // For all learners loadAll() reads the list of lessons itself; for one learner it is read here
    // and handed over.
    if (learner.empty()) {
        progress = report::loadAll(dataFolder, range, keyboard);
    } else {
        const auto folder = learners::learnersRoot(dataFolder) / learner;
        // Checked first, so that a mistyped name is an error and not a report on a learner without
        // any challenges.
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, tr("ravik-report: no learner %s in %s\n"), learner.c_str(),
                         dataFolder.c_str());
            return EXIT_FAILED;
        }
        progress.push_back(
            report::loadLearner(learner, folder, report::lessonsOf(dataFolder), range, keyboard));
    }

    // A history not read whole is said, and the report, made of what could be read, ends as a
    // failure: a table of "0 challenges" must not pass for the truth.
    bool historyMissing = false;
    for (const auto& learnerProgress : progress) {
        // Warnings go to the error stream, so they do not mix with a page or CSV on standard
        // output. The loop goes on, so each learner concerned is named.
        if (!learnerProgress.historyWarning.empty()) {
            std::fprintf(stderr, "ravik-report: %s\n", learnerProgress.historyWarning.c_str());
            historyMissing = true;
        }
    }
    // Taken once, so that the table and the page judge the days away by the same moment.
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    // The table is left out as soon as one output is "-", so that standard output then holds that
    // document alone.
    if (htmlFile != "-" && csvFile != "-" && wordsCsvFile != "-") {
        std::fputs(report::textReport(progress, now, rule).c_str(), stdout);
    }
    // The table goes out first: a file may be standard output by another name.
    std::fflush(stdout);
    // Gives false only for a file that could not be written, after saying why. A failed write to
    // standard output is not seen here but by the check of the stream at the end.
    const auto writeOut = [&](const std::string& file, const std::string& content) {
        if (file == "-") {
            std::fwrite(content.data(), 1, content.size(), stdout);
            return true;
        }
        if (const platform::FileWrite written = platform::writeFileAtomically(file, content); !written) {
            std::fputs(cli::fillIn(tr("ravik-report: cannot write %s: %s\n"),
                                   {file, platform::describeFailure(written, tr("unknown error"))})
                           .c_str(),
                       stderr);
            return false;
        }
        return true;
    };
    // A report is built only when its file was asked for. The first file that fails ends the
    // program: those written before it stay and those after it are not tried.
    if (!htmlFile.empty() && !writeOut(htmlFile, report::htmlReport(progress, now, rule, keyboard))) {
        return EXIT_FAILED;
    }
    if (!csvFile.empty() && !writeOut(csvFile, report::csvReport(progress))) {
        return EXIT_FAILED;
    }
    if (!wordsCsvFile.empty() && !writeOut(wordsCsvFile, report::wordsCsvReport(progress))) {
        return EXIT_FAILED;
    }
    // A full disk behind standard output is a failure too, and said.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // Kept at once, because the calls that put the message together may change errno.
        const int writeError = errno;
        std::fputs(cli::fillIn(tr("ravik-report: cannot write %s: %s\n"),
                               {tr("standard output"),
                                writeError != 0 ? std::strerror(writeError) : tr("unknown error")})
                       .c_str(),
                   stderr);
        return EXIT_FAILED;
    }
    // Reached with all the output written; the status still says failure if some history was not
    // read whole.
    return historyMissing ? EXIT_FAILED : 0;
}
