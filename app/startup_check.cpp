#include "app/startup_check.h"

#include <libintl.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/lesson_check_messages.h"
#include "app/lesson_log.h"
#include "app/panels.h"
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
    std::vector<std::string> lines;
    std::vector<std::string> loadStops;
    bool stopsLesson = false;
    for (auto& finding : report.findings) {
        if (finding.file.starts_with("./")) {
            finding.file.erase(0, 2);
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
    std::string log = std::string("== ") + dgettext(lesson_check::MESSAGE_DOMAIN, "RAVIK start-up check") +
                      " " + timestamp(clock.nowSeconds()) + " ==\n";
    for (const std::string& line : lines) {
        log += line + '\n';
    }
    log += summary + '\n';

    if (const auto whyNot = appendLessonLog(".", log)) {
        // A folder that cannot be written (a shared read-only one, a full disk) keeps a clean
        // check quiet; whatever was found is then on standard error, every line of it.
        if (!lines.empty()) {
            tell(cli::fillIn(trRavik("%s: %s; what the start-up check found follows here instead"),
                             {LESSON_LOG_FILE_NAME, *whyNot}));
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
