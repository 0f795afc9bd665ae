/*
 * Turns one learner's digest into the HTML of the words challenges. wordsSection drives the rest:
 * it filters the digest's points for the chart and the challenges table, then reads the digest's
 * WordResults for the table of words, the coloured keyboard and the table of keys. It returns
 * early when there are no points, no counted words or no wrong keys, so the later helpers run only
 * with something to show. The helpers keep no state between calls, and wrong keys are looked up by
 * the same key codes throughout.
 */
#include "programs/report/words_section.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "programs/report/html_parts.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_texts.h"
#include "programs/report/svg_chart.h"

namespace report {

namespace {

/// Rows the tables show at the most; the CSV has every one.
constexpr std::size_t CHALLENGE_ROWS = 30;
// The words arrive sorted with the most wrong keys per typing first, so the cut drops the end of
// that order.
constexpr std::size_t WORD_ROWS = 40;
constexpr std::size_t KEY_ROWS = 12;
/// The words' tables have more columns than the page is wide for unbroken headings: theirs wrap.
std::string wrappingHeading(const char* text) {
    return "<th style=\"white-space:normal\">" + escapeXml(text) + "</th>";
}

// Raw attributes placed inside the opening td of the word and its reading, the two cells written
// without cell(); their text therefore goes through escapeXml by hand.
constexpr const char* WORD_CELL = "class=\"word\" style=\"overflow-wrap:anywhere\"";

// Keeps the digest's order and also keeps points for which isChallenge() is false, such as a level
// being set; the chart skips those, while the table gives them a row.
ChallengePoints wordsPoints(const LearnerDigest& digest) {
    ChallengePoints points;
    for (const auto& point : digest.points()) {
        if (point.kind == KIND_WORDS) {
            points.push_back(point);
        }
    }
    return points;
}

std::string kanaPerMinuteChart(const ChallengePoints& points, const std::string& id) {
    const DayAxis axis = dayAxis(points);
    ChartAxes axes;
    axes.title = tr("Kana per minute per words challenge");
    axes.description =
        tr("The kana typed per minute in each words challenge, by date; a ring marks a "
           "challenge not passed.");
    axes.xLabel = tr("Date");
    axes.yLabel = tr("Kana per minute");
    axes.yMin = 0;
    axes.yMax = 10;
    axes.xTicks = axis.ticks;
    axes.xRange = std::pair{axis.first, axis.last};
    ChartSeries series{tr("Kana per minute"), kindColour(KIND_WORDS), {}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        // Skipped here rather than filtered out beforehand, because axis.x was worked out from all
        // the points and is read with the same index i.
        if (!p.isChallenge()) {
            continue;
        }
        series.points.push_back({axis.x[i], static_cast<double>(p.kanaPerMinute),
                                 pointLabel(p) + ", " + format(tr("%d kana per minute"), p.kanaPerMinute),
                                 markOf(p)});
    }
    // With no challenge among the points there is no figure at all; the challenges table still
    // follows.
    if (series.points.empty()) {
        return {};
    }
    thin(series);
    return "<figure>\n<h3>" + escapeXml(axes.title) + "</h3>\n" + lineChart(axes, {series}, id + "-kana") +
           "</figure>\n";
}

// The outcome's title, followed by what a failure was on or, for a level set from 2 to 3, by " (2
// → 3)"; any other outcome is the title alone. The result is plain text.
std::string resultText(const ChallengePoint& p) {
    std::string result = outcomeTitle(p.outcome);
    if (p.outcome == learners::Outcome::FAIL) {
        result += std::string(" (") + tr("on") + " " + failedByTitle(p.failedBy) + ")";
    } else if (p.outcome == learners::Outcome::LEVEL_SET) {
        result += " (" + std::to_string(p.levelBefore) + " → " + std::to_string(p.level) + ")";
    }
    return result;
}

std::string challengesTable(const ChallengePoints& points) {
    std::string html = "<table class=\"words-challenges\"><thead><tr>";
    for (const char* title :
         {tr("Date"), tr("Level"), tr("Question file"), tr("Words typed"), tr("Kana per minute"),
          tr("Wrong keys"), tr("Seconds"), tr("Limits"), tr("Result")}) {
        html += wrappingHeading(title);
    }
    html += "</tr></thead><tbody>";
    // Index of the first row shown, which is also the number left out: 45 points give 15, so rows
    // 15 to 44 appear. The comparison comes first because the sizes are unsigned, and 5 - 30 would
    // wrap to a huge index.
    const std::size_t first = points.size() > CHALLENGE_ROWS ? points.size() - CHALLENGE_ROWS : 0;
    for (std::size_t i = first; i < points.size(); ++i) {
        const auto& p = points[i];
        // A point that is no challenge gets an empty cell instead of a misleading 0; the cell
        // itself is still written so that the columns stay under their headings.
        const auto number = [&](int value) {
            return cell(p.isChallenge() ? std::to_string(value) : "", true);
        };
        html +=
            "<tr>" + cell(shortTime(p.time, p.utcOffsetMinutes)) + cell(std::to_string(p.level), true) +
            cell(p.questionFile) + number(p.wordsTyped) + number(p.kanaPerMinute) + number(p.wrong) +
            number(p.seconds) +
            cell(p.isChallenge() ? std::to_string(p.errorLimit) + " / " + std::to_string(p.timeLimit) : "") +
            cell(resultText(p)) + "</tr>";
    }
    html += "</tbody></table>\n";
    if (first > 0) {
        html +=
            "<p class=\"legend\">" +
            escapeXml(cli::fillIn(tr("The last %s of %s words challenges; the words CSV has every one."),
                                  {std::to_string(points.size() - first), std::to_string(points.size())})) +
            "</p>\n";
    }
    return html;
}

// At most three keys, as in "A (4), S (2)"; an empty map gives an empty text.
std::string wrongKeysText(const std::map<int, WrongKey>& byCode, platform::KeyboardKind keyboard) {
    std::string text;
    for (const auto& key : mostOftenWrong(byCode, 3)) {
        text +=
            (text.empty() ? "" : ", ") + wrongKeyName(key, keyboard) + " (" + std::to_string(key.count) + ")";
    }
    return text;
}

std::string wordsTable(const WordResults& results, platform::KeyboardKind keyboard) {
    // Fetched once and kept, since each call sorts the words anew and returns copies.
    const auto words = results.words();
    std::string html = "<table class=\"words\"><thead><tr>";
    for (const char* title :
         {tr("Word"), tr("Reading"), tr("Typed"), tr("Seconds per kana, latest"), tr("Wrong keys, latest"),
          tr("Seconds per kana, median"), tr("Wrong keys per typing"), tr("Keys most often typed wrong")}) {
        html += wrappingHeading(title);
    }
    html += "</tr></thead><tbody>";
    for (std::size_t i = 0; i < words.size() && i < WORD_ROWS; ++i) {
        const auto& word = words[i];
        // There is no median for a word never typed to the end, but its unfinished typings do
        // count for the wrong keys. With typed 0, left 2 and 3 wrong keys, the row shows "-" for
        // both latest values and the median, and 1.5 wrong keys per typing.
        const auto median = word.medianSecondsPerKana();
        const auto wrongPerTyping = word.wrongKeysPerTyping();
        std::string typed = std::to_string(word.typed);
        if (word.left > 0) {
            typed += " " + format(tr("(%d left unfinished)"), word.left);
        }
        // A long phrase wraps inside its cell rather than widen the table past the page.
        html += "<tr><td " + std::string(WORD_CELL) + ">" + escapeXml(word.shown) + "</td><td " + WORD_CELL +
                ">" + escapeXml(readingBeside(word.shown, word.reading)) + "</td>" + cell(typed, true) +
                cell(word.typed > 0 ? decimal(word.latestSecondsPerKana) : "-", true) +
                cell(word.typed > 0 ? std::to_string(word.latestWrongKeys) : "-", true) +
                cell(median ? decimal(*median) : "-", true) +
                cell(wrongPerTyping ? decimal(*wrongPerTyping) : "-", true) +
                cell(wrongKeysText(word.wrongByCode, keyboard)) + "</tr>";
    }
    html += "</tbody></table>\n";
    if (words.size() > WORD_ROWS) {
        html += "<p class=\"legend\">" +
                escapeXml(cli::fillIn(tr("%s more words, with fewer wrong keys, are in the words CSV."),
                                      {std::to_string(words.size() - WORD_ROWS)})) +
                "</p>\n";
    }
    return html;
}

// Names at most three words, the default of wordsWrongAt, so the counts listed can add up to less
// than the key's total: a key wrong 3, 1, 1 and 1 times in four words has a total of 6, but 5 are
// shown here.
std::string wordsWrongAtText(const WordResults& results, int code) {
    std::string text;
    for (const auto& [shown, count] : results.wordsWrongAt(code)) {
        text += (text.empty() ? "" : ", ") + shown + " (" + std::to_string(count) + ")";
    }
    return text;
}

std::string wrongKeysTable(const WordResults& results, platform::KeyboardKind keyboard) {
    std::string html = "<table class=\"words-keys\"><thead><tr>" + wrappingHeading(tr("Key")) +
                       wrappingHeading(tr("Times typed wrong")) + wrappingHeading(tr("In the words")) +
                       "</tr></thead><tbody>";
    // These counts are the totals over all words, and key.code is the code each word's own tally
    // uses, so it finds the words of that same key.
    for (const auto& key : mostOftenWrong(results.wrongByCode(), KEY_ROWS)) {
        html += "<tr>" + cell(wrongKeyName(key, keyboard)) + cell(std::to_string(key.count), true) +
                cell(wordsWrongAtText(results, key.code)) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

}  // namespace

// Compares the two texts by code point after folding the word to katakana. ねこ with the reading ネコ
// gives an empty text, while 猫 keeps its reading because kanji are left unfolded. A word never
// typed to the end has an empty reading, and that is what comes back.
std::string readingBeside(const std::string& shown, const std::string& reading) {
    std::u32string folded = platform::decodeUtf8(shown);
    for (char32_t& c : folded) {
        // Hiragana to the katakana the reading is kept in.
        if (c >= U'\u3041' && c <= U'\u3096') {
            // The two kana blocks run in parallel, 0x60 apart: ね U+306D becomes ネ U+30CD.
            c += 0x60;
        }
    }
    return folded == platform::decodeUtf8(reading) ? std::string() : reading;
}

std::string wordsHeatMap(const WordResults& words, const std::string& id, platform::KeyboardKind keyboard) {
    std::map<int, int> countByCode;
    for (const auto& [code, key] : words.wrongByCode()) {
        // Takes every wrong key, without the row limit of the key table.
        countByCode[code] = key.count;
    }
    const auto byCode = countHeats(
        countByCode, "data-words-wrong",
        [&](int code, int count) {
            std::string tooltip = ": " + format(tr("typed wrong %d times"), count);
            // A key with no wrong presses has no words to name, so its tooltip stops at the count.
            if (count > 0) {
                tooltip += "; " + std::string(tr("in the words")) + " " + wordsWrongAtText(words, code);
            }
            return tooltip;
        },
        keyboard);
    const char* title = byKeyboard(keyboard, tr("Keys typed wrong in words on the PC-9801 keyboard"),
                                   tr("Keys typed wrong in words on the Japanese keyboard"),
                                   tr("Keys typed wrong in words on the US keyboard"));
    return heatMapSvg(byCode, title, id, keyboard);
}

std::string wordsSection(const LearnerProgress& learner, const std::string& id,
                         platform::KeyboardKind keyboard) {
    const auto points = wordsPoints(learner.digest);
    if (points.empty()) {
        return {};
    }
    // The chart and the keyboard get different ids built from the learner's: an id of "a" becomes
    // "a-words-kana" and "a-words-keyboard". Two learners on one page need different ids for these
    // to stay distinct.
    std::string html =
        "<h3>" + escapeXml(tr("Words challenges")) + "</h3>\n<p class=\"legend\">" +
        escapeXml(tr("Kana per minute: the kana of the words typed to the end, per minute of the "
                     "challenge. Wrong keys: keys pressed that were not the next of the word.")) +
        "</p>\n" + kanaPerMinuteChart(points, id + "-words") + challengesTable(points);
    const WordResults& words = learner.digest.words();
    html += "<h3>" + escapeXml(tr("Words typed")) + "</h3>\n";
    // Points do not guarantee words: WordResults counts only those that have both details and a
    // text.
    if (words.empty()) {
        return html + "<p>" + escapeXml(tr("No words typed yet.")) + "</p>\n";
    }
    html += "<p class=\"legend\">" +
            escapeXml(tr("The words with the most wrong keys per typing first. Seconds per kana: the "
                         "seconds from the word being asked to its last kana, by its kana; the median is "
                         "the middle of every typing to the end.")) +
            "</p>\n" + wordsTable(words, keyboard);
    html += "<h3>" + escapeXml(tr("Keys most often typed wrong in words")) + "</h3>\n";
    if (words.wrongByCode().empty()) {
        return html + "<p>" + escapeXml(tr("No key typed wrong in words.")) + "</p>\n";
    }
    return html + wordsHeatMap(words, id + "-words-keyboard", keyboard) + wrongKeysTable(words, keyboard);
}

}  // namespace report
