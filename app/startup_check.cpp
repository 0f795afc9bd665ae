#include "app/startup_check.h"

#include <libintl.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/lesson_check_messages.h"
#include "app/lesson_log.h"
#include "app/panels.h"
#include "platform/dos_text.h"
#include "platform/translation.h"
#include "startup_check_texts.h"

namespace {

bool isLoadStop(lesson_check::Problem problem) {
    return problem == lesson_check::Problem::STOP_NOT_A_NUMBER ||
           problem == lesson_check::Problem::STOP_INCOMPLETE_RECORD ||
           problem == lesson_check::Problem::STOP_TABLE_FULL;
}

void tell(const std::string& line) {
    std::fprintf(stderr, "ravik: %s\n", line.c_str());
}

// Gives local time, or an empty text when the conversion fails, since the buffer starts out empty.
std::string timestamp(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char buffer[32] = "";
    if (::localtime_r(&time, &local) != nullptr) {
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    }
    return buffer;
}

bool isLevelProblem(lesson_check::Problem problem) {
    using lesson_check::Problem;
    return problem == Problem::LEVEL_NOT_PLAIN || problem == Problem::LEVEL_PAST_LAST ||
           problem == Problem::LEVEL_NAMES_NO_LESSON || problem == Problem::LEVEL_OF_OTHER_PROFILE ||
           problem == Problem::LEVEL_UNREADABLE;
}

/// The findings of the last check in the log, without its heading line; empty when there is none.
std::string lastLoggedCheck(const std::filesystem::path& log) {
    const auto read = platform::readDataFileBytes(log);
    if (!read) {
        return {};
    }
    const std::string_view text = *read;
    std::size_t heading = text.rfind("\n== ");
    heading = heading == std::string_view::npos ? (text.starts_with("== ") ? 0 : text.size()) : heading + 1;
    const std::size_t body = text.find('\n', heading);
    return body == std::string_view::npos ? std::string{} : std::string(text.substr(body + 1));
}

}  // namespace

bool stopsALesson(const lesson_check::Finding& finding) {
    // A learner's level is met by that learner alone, with its own message at the challenge.
    return finding.severity == lesson_check::Severity::BLOCKING &&
           finding.problem != lesson_check::Problem::NO_FIRST_LEVEL && !isLevelProblem(finding.problem);
}

lesson_check::Report runStartupCheck(Panels& panels, platform::CalendarClock& clock,
                                     const keyboard::KeyboardProfile& keyboard) {
    lesson_check::Report report = lesson_check::checkDataFolder(".", nullptr, keyboard);

    // Files read as Shift JIS, as they were meant to be, are not worth a line at every start.
    std::vector<std::string> lines;
    std::vector<std::string> loadStops;
    bool stopsLesson = false;
    for (auto& finding : report.findings) {
        for (std::string* path : {&finding.file, &finding.firstFolded}) {
            if (path->starts_with("./")) {
                path->erase(0, 2);
            }
        }
        if (finding.problem == lesson_check::Problem::READ_AS_SHIFT_JIS) {
            continue;
        }
        lines.push_back(lesson_check::formatFinding(finding));
        if (isLoadStop(finding.problem)) {
            loadStops.push_back(lines.back());
        }
        stopsLesson = stopsLesson || stopsALesson(finding);
    }
    const std::string summary = lesson_check::formatSummary(report);
    std::string body;
    for (const std::string& line : lines) {
        body += line + '\n';
    }
    body += summary + '\n';
    const std::string log = std::string("== ") +
                            dgettext(lesson_check::MESSAGE_DOMAIN, "RAVIK start-up check") + " " +
                            timestamp(clock.nowSeconds()) + " ==\n" + body;

    // The log says a thing once: a check that finds what the last one logged adds nothing.
    const bool unchanged = lastLoggedCheck(LESSON_LOG_FILE_NAME) == body;
    if (const auto logged = unchanged ? platform::Result<void>{} : appendLessonLog(".", log); !logged) {
        // A folder that cannot be written (a shared read-only one, a full disk) keeps a clean
        // check quiet; whatever was found is then on standard error, every line of it.
        if (!lines.empty()) {
            tell(cli::fillIn(trRavik("%s: %s; what the start-up check found follows here instead"),
                             {LESSON_LOG_FILE_NAME, logged.failure().message}));
            for (const std::string& line : lines) {
                tell(line);
            }
            tell(summary);
        }
    } else {
        for (const std::string& line : loadStops) {
            tell(line);
        }
        if (stopsLesson) {
            tell(summary + " (" + LESSON_LOG_FILE_NAME + ")");
        }
    }
    if (stopsLesson) {
        panels.showMessage(startup_check_texts::LESSON_FAULT_MESSAGE);
    }
    return report;
}
