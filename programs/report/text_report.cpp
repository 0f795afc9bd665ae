#include "programs/report/text_report.h"

#include <algorithm>
#include <cstdint>

#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "programs/report/report_texts.h"

namespace report {

namespace {

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t used = displayWidth(text);
    const std::string fill(width > used ? width - used : 0, ' ');
    return right ? fill + text : text + fill;
}

}  // namespace

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const char32_t c : platform::decodeUtf8(utf8)) {
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

std::string textReport(const std::vector<LearnerProgress>& all) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({tr("Learner"), kindTitle(KIND_ALPHABET), kindTitle(KIND_KANA), kindTitle(KIND_OTHER),
                    kindTitle(KIND_WORDS), tr("Challenges"), tr("Passed"), tr("Last challenge"),
                    tr("Practise next")});
    for (const auto& learner : all) {
        const auto& records = learner.history.records;
        std::string last = "-";
        if (!records.empty()) {
            const auto& r = records.back();
            last = shortTime(r.time, r.utcOffsetMinutes) + " " + kindTitle(r.kind) + " " +
                   std::to_string(r.level) + " " + outcomeTitle(r.outcome) + " " + std::to_string(r.rate) +
                   "% " + std::to_string(r.seconds) + "s";
        }
        rows.push_back({learnerTitle(learner), std::to_string(learner.levels[KIND_ALPHABET]),
                        std::to_string(learner.levels[KIND_KANA]), std::to_string(learner.levels[KIND_OTHER]),
                        std::to_string(learner.levels[KIND_WORDS]), std::to_string(records.size()),
                        std::to_string(learner.passed()), last, suggestionText(learner.next)});
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // The counts line up on the right, the words on the left; the last column is not filled.
            const bool numeric = r > 0 && c >= 1 && c <= 6;
            const bool last = c + 1 == rows[r].size();
            line += (c == 0 ? "" : "  ") + (last ? rows[r][c] : padded(rows[r][c], widths[c], numeric));
        }
        text += line + "\n";
        if (r == 0) {
            std::size_t total = 0;
            for (const auto w : widths) {
                total += w + 2;
            }
            text += std::string(total - 2, '-') + "\n";
        }
    }
    return text;
}

}  // namespace report
