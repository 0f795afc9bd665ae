/*
 * Turns the learners' challenge records into CSV text for two tables, one row per challenge or one
 * row per word. Both reports walk the learners and the points of their digests in the order given,
 * and return the whole table as one string that starts with the byte-order mark and the heading
 * row. Names, file names, words, readings and key names pass through csvField; numbers, times and
 * keywords are joined in as they are, so those must stay free of commas and quotes. The order of
 * the joined values has to match the heading row, as nothing else ties the two together.
 */
#include "programs/report/csv_report.h"

#include <cstdio>

#include "platform/pc98_keyboard.h"
#include "platform/unicode_text.h"

namespace report {

namespace {

// The keywords are data for spreadsheets and so do not go through tr(). NONE gives an empty field.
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

/// CR LF ends every row, as RFC 4180 and spreadsheet programs have it; the byte-order mark first.
constexpr const char* ROW_END = "\r\n";
constexpr const char* BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Numbers do not go through csvField, so a negative value keeps its minus sign without an
// apostrophe and stays a number.
std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

// The apostrophe goes on before the quoting, so it ends up inside the quotes: =A1,"x" becomes
// "'=A1,""x""". An empty text stays an empty field.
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
    std::string csv = std::string(BYTE_ORDER_MARK) +
                      "learner,time,kind,level,level_after,question_file,questions,asked,wrong,rate,seconds,"
                      "time_limit,error_limit,result,failed_on,level_before" +
                      ROW_END;
    for (const auto& learner : learners) {
        const std::string name = csvField(learner.name);
        for (const auto& p : learner.digest.points()) {
            // level_before closes the row and is filled for LEVEL_SET alone; for other outcomes
            // the row ends with a comma, which keeps the column count at 16.
            csv += name + ',' + learners::formatLocalTime(p.time, p.utcOffsetMinutes) + ',' +
                   learners::kindKeyword(p.kind) + ',' + number(p.level) + ',' + number(p.levelReached) +
                   ',' + csvField(p.questionFile) + ',' + number(p.questions) + ',' + number(p.asked) + ',' +
                   number(p.wrong) + ',' + number(p.rate) + ',' + number(p.seconds) + ',' +
                   number(p.timeLimit) + ',' + number(p.errorLimit) + ',' +
                   learners::outcomeKeyword(p.outcome) + ',' + failedOnKeyword(p.failedBy) + ',' +
                   (p.outcome == learners::Outcome::LEVEL_SET ? number(p.levelBefore) : std::string()) +
                   ROW_END;
        }
    }
    return csv;
}

std::string wordsCsvReport(const std::vector<LearnerProgress>& learners) {
    std::string csv =
        std::string(BYTE_ORDER_MARK) +
        "learner,time,level,question_file,result,kana_per_minute,word,reading,finished,kana,keys,"
        "wrong_keys,seconds,seconds_per_kana,wrong_key_names" +
        ROW_END;
    for (const auto& learner : learners) {
        const std::string name = csvField(learner.name);
        for (const auto& p : learner.digest.points()) {
            // The null check has to come before words is dereferenced below.
            if (p.kind != KIND_WORDS || !p.isChallenge() || p.words == nullptr) {
                continue;
            }
            const auto& [items, wordDetails] = *p.words;
            // The first six columns are the same for each word of the challenge, so they are built
            // once and put before every row.
            const std::string challenge = name + ',' + learners::formatLocalTime(p.time, p.utcOffsetMinutes) +
                                          ',' + number(p.level) + ',' + csvField(p.questionFile) + ',' +
                                          learners::outcomeKeyword(p.outcome) + ',' + number(p.kanaPerMinute);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const learners::QuestionRecord& item = items[i];
                std::string row = challenge + ',' + csvField(item.expected) + ',';
                // Details belong to the item with the same index, and there may be fewer of them
                // than items.
                if (i < wordDetails.size()) {
                    const learners::WordDetail& word = wordDetails[i];
                    // An empty reading marks a word that was not typed to the end; its kana column
                    // is then left empty rather than 0.
                    const bool finished = !word.reading.empty();
                    std::string names;
                    for (const auto& key : word.wrongKeys) {
                        const WrongKey wrong{
                            platform::pc98::physicalKeyCode(static_cast<std::uint8_t>(key.code)), key.name,
                            1};
                        // Two or more names are joined with a comma, so csvField below puts the
                        // list in quotes and it stays one column.
                        names += (names.empty() ? "" : ", ") + wrongKeyName(wrong, learner.keyboard);
                    }
                    // Stays empty when secondsPerKana has no value to give.
                    char perKana[32] = "";
                    if (const auto seconds = secondsPerKana(item, word)) {
                        std::snprintf(perKana, sizeof perKana, "%.1f", *seconds);
                    }
                    // Kana are counted as decoded characters, not bytes: カナ is six bytes of UTF-8
                    // and counts as 2.
                    row += csvField(word.reading) + ',' + (finished ? "yes" : "no") + ',' +
                           (finished ? number(static_cast<int>(platform::decodeUtf8(word.reading).size()))
                                     : "") +
                           ',' + number(static_cast<int>(item.keys.size())) + ',' +
                           number(static_cast<int>(word.wrongKeys.size())) + ',' +
                           std::to_string(item.seconds) + ',' + perKana + ',' + csvField(names);
                } else {
                    // A record without the word's details tells only its keys and seconds.
                    row += ",,," + number(static_cast<int>(item.keys.size())) + ",," +
                           std::to_string(item.seconds) + ",,";
                }
                csv += row + ROW_END;
            }
        }
    }
    return csv;
}

}  // namespace report
