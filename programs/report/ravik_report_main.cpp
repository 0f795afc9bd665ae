// ravik-report: the learners' progress from a RAVIK data folder, as a table in the terminal and
// as a self-contained HTML page with charts.
//
//     ravik-report [--data-folder DIR] [--learner NAME] [--html FILE]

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
#include "programs/report/html_report.h"
#include "programs/report/report_model.h"
#include "programs/report/text_report.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

void printUsage() {
    std::printf("%s", tr("Usage: ravik-report [OPTION]...\n"
                         "Show the progress of RAVIK's learners: a table in the terminal, and with --html a\n"
                         "self-contained HTML page with charts.\n"
                         "\n"
                         "  -d, --data-folder DIR  the data folder (default: $XDG_DATA_HOME/ravik,\n"
                         "                         or ~/.local/share/ravik)\n"
                         "  -l, --learner NAME     only this learner (default: every learner)\n"
                         "  -o, --html FILE        also write the HTML report to FILE (- for standard\n"
                         "                         output, without the table)\n"
                         "      --help             show this help and exit\n"
                         "      --version          show the version and exit\n"));
}

std::filesystem::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "ravik";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/ravik";
}

int usageError(const char* format, const std::string& what) {
    std::fprintf(stderr, "ravik-report: ");
    std::fprintf(stderr, format, what.c_str());
    std::fprintf(stderr, "\n");
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik-report", argv[0]);
    // What the shared readers say of a history (learners/) reads as RAVIK writes it.
    cli::bindMessageDomain(cli::RAVIK_TEXT_DOMAIN, argv[0]);
    cli::failWritesPastFileSizeLimit();
    std::filesystem::path dataFolder = defaultDataFolder();
    std::string learner;
    std::string htmlFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
        if (arg == "--help") {
            printUsage();
            return 0;
        }
        if (arg == "--version") {
            std::printf("ravik-report (RAVIK) 1.21\n");
            return 0;
        }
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
        } else {
            return usageError(tr("unknown option %s (see --help)"), std::string(arg));
        }
    }
    if (!learner.empty()) {
        if (const auto problem = learners::checkLearnerName(learner);
            problem != learners::NameProblem::NONE) {
            std::fprintf(stderr, "ravik-report: --learner %s: %s\n", learner.c_str(),
                         tr(learners::describeNameProblem(problem)));
            return EXIT_USAGE;
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) {
        std::fprintf(stderr, tr("ravik-report: %s: no such data folder\n"), dataFolder.c_str());
        return EXIT_FAILED;
    }

    std::vector<report::LearnerProgress> progress;
    if (learner.empty()) {
        progress = report::loadAll(dataFolder);
    } else {
        const auto folder = learners::learnersRoot(dataFolder) / learner;
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, tr("ravik-report: no learner %s in %s\n"), learner.c_str(),
                         dataFolder.c_str());
            return EXIT_FAILED;
        }
        progress.push_back(report::loadLearner(learner, folder));
    }

    // A history not read whole is said, and the report, made of what could be read, ends as a
    // failure: a table of "0 challenges" must not pass for the truth.
    bool historyMissing = false;
    for (const auto& learnerProgress : progress) {
        if (!learnerProgress.historyWarning.empty()) {
            std::fprintf(stderr, "ravik-report: %s\n", learnerProgress.historyWarning.c_str());
            historyMissing = true;
        }
    }
    if (htmlFile != "-") {
        std::fputs(report::textReport(progress).c_str(), stdout);
    }
    if (!htmlFile.empty()) {
        const std::string html = report::htmlReport(progress, static_cast<std::int64_t>(std::time(nullptr)));
        // The table goes out first: the file may be standard output by another name.
        std::fflush(stdout);
        if (htmlFile == "-") {
            std::fwrite(html.data(), 1, html.size(), stdout);
        } else if (const platform::FileWrite written = platform::writeFileAtomically(htmlFile, html);
                   !written) {
            std::fputs(cli::fillIn(tr("ravik-report: cannot write %s: %s\n"),
                                   {htmlFile, platform::describeFailure(written, tr("unknown error"))})
                           .c_str(),
                       stderr);
            return EXIT_FAILED;
        }
    }
    // A full disk behind standard output is a failure too, and said.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int writeError = errno;
        std::fputs(cli::fillIn(tr("ravik-report: cannot write %s: %s\n"),
                               {tr("standard output"),
                                writeError != 0 ? std::strerror(writeError) : tr("unknown error")})
                       .c_str(),
                   stderr);
        return EXIT_FAILED;
    }
    return historyMissing ? EXIT_FAILED : 0;
}
