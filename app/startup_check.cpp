#include "app/startup_check.h"

#include <libintl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "app/lesson_check_messages.h"
#include "app/lesson_log.h"
#include "app/panels.h"
#include "startup_check_texts.h"

namespace {

bool isLoadStop(lesson_check::Problem problem) {
    return problem == lesson_check::Problem::STOP_NOT_A_NUMBER ||
           problem == lesson_check::Problem::STOP_INCOMPLETE_RECORD ||
           problem == lesson_check::Problem::STOP_TABLE_FULL;
}

std::string timestamp(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char buffer[32] = "";
    if (::localtime_r(&time, &local) != nullptr) {
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    }
    return buffer;
}

}  // namespace

bool stopsALesson(const lesson_check::Finding& finding) {
    return finding.severity == lesson_check::Severity::BLOCKING &&
           finding.problem != lesson_check::Problem::NO_FIRST_LEVEL;
}

lesson_check::Report runStartupCheck(Panels& panels, platform::CalendarClock& clock) {
    lesson_check::Report report = lesson_check::checkDataFolder(".");

    // Files read as Shift JIS, as they were meant to be, are not worth a line at every start.
    std::string log = std::string("== ") + dgettext(lesson_check::MESSAGE_DOMAIN, "RAVIK start-up check") +
                      " " + timestamp(clock.nowSeconds()) + " ==\n";
    bool stopsLesson = false;
    for (auto& finding : report.findings) {
        if (finding.file.starts_with("./")) {
            finding.file.erase(0, 2);
        }
        if (finding.problem == lesson_check::Problem::READ_AS_SHIFT_JIS) {
            continue;
        }
        const std::string line = lesson_check::formatFinding(finding);
        log += line + '\n';
        if (isLoadStop(finding.problem)) {
            std::fprintf(stderr, "ravik: %s\n", line.c_str());
        }
        stopsLesson = stopsLesson || stopsALesson(finding);
    }
    log += lesson_check::formatSummary(report) + '\n';
    // A folder that cannot be written (a shared read-only one, a full disk) keeps a clean check
    // quiet; findings are then at least on standard error.
    if (!appendLessonLog(".", log) && (report.count(lesson_check::Severity::WARNING) > 0 || stopsLesson)) {
        const int error = errno;
        std::fprintf(stderr, "ravik: %s: %s\n", LESSON_LOG_FILE_NAME, std::strerror(error));
        std::fputs(log.c_str(), stderr);
    }

    if (stopsLesson) {
        std::fprintf(stderr, "ravik: %s (%s)\n", lesson_check::formatSummary(report).c_str(),
                     LESSON_LOG_FILE_NAME);
        panels.showMessage(startup_check_texts::LESSON_FAULT_MESSAGE);
    }
    return report;
}
