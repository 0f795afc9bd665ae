#include "programs/report/csv_report.h"

namespace report {

namespace {

const char* failedOnKeyword(FailedBy failedBy) {
    switch (failedBy) {
        case FailedBy::NONE:
            return "";
        case FailedBy::TIME:
            return "time";
        case FailedBy::ERRORS:
            return "errors";
        case FailedBy::BOTH:
            return "time+errors";
    }
    return "";
}

}  // namespace

std::string csvField(const std::string& text) {
    const bool formula =
        !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
    const std::string field = formula ? std::string(1, '\'') + text : text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string csvReport(const std::vector<LearnerProgress>& learners) {
    // CR LF ends every row, as RFC 4180 and spreadsheet programs have it.
    std::string csv =
        "\xEF\xBB\xBFlearner,time,kind,level,level_after,question_file,questions,asked,wrong,rate,seconds,"
        "time_limit,error_limit,result,failed_on,level_before\r\n";
    for (const auto& learner : learners) {
        const std::string name = csvField(learner.name);
        for (const auto& p : learner.digest.points()) {
            const auto number = [](int value) { return std::to_string(value); };
            csv += name + ',' + learners::formatLocalTime(p.time, p.utcOffsetMinutes) + ',' +
                   learners::kindKeyword(p.kind) + ',' + number(p.level) + ',' + number(p.levelReached) +
                   ',' + csvField(p.questionFile) + ',' + number(p.questions) + ',' + number(p.asked) + ',' +
                   number(p.wrong) + ',' + number(p.rate) + ',' + number(p.seconds) + ',' +
                   number(p.timeLimit) + ',' + number(p.errorLimit) + ',' +
                   learners::outcomeKeyword(p.outcome) + ',' + failedOnKeyword(p.failedBy) + ',' +
                   (p.outcome == learners::Outcome::LEVEL_SET ? number(p.levelBefore) : std::string()) +
                   "\r\n";
        }
    }
    return csv;
}

}  // namespace report
