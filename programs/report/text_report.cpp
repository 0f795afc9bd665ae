/*
 * Lays out the class table for a terminal, where alignment depends on columns and not on bytes.
 * characterAt decodes one UTF-8 character, and the cutting, padding and wrapping helpers measure
 * through it. textReport first collects all cells and each learner's notes, then measures the
 * columns, and only then writes the text, because a width depends on every row. Row 0 is the
 * heading, so the notes of row r are at r - 1.
 */
#include "programs/report/text_report.h"

#include <algorithm>
#include <cstdint>

#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "programs/report/report_texts.h"

namespace report {

namespace {

// Tells which characters take two terminal columns. The full-width forms stop at FF60 because
// half-width katakana follow: ヌ counts two, ﾇ counts one.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

/// The UTF-8 character at i: its length and its width.
std::pair<std::size_t, std::size_t> characterAt(std::string_view utf8, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // A character cut off by the end of the text is shortened to the bytes there are, so nothing
    // is read past the end. i must lie inside the text.
    length = std::min(length, utf8.size() - i);
    // The mask strips the length bits from the lead byte, and each following byte adds six bits.
    // For E3 82 AB the value goes 3, C2, 30AB, which is カ.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
    }
    return {length, isWide(c) ? 2 : 1};
}

/// The text cut to at most `width` columns, an ellipsis where it was cut.
std::string fitted(const std::string& text, std::size_t width) {
    if (displayWidth(text) <= width) {
        return text;
    }
    std::string cut;
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [length, columns] = characterAt(text, i);
        // One column is kept for the cut mark. At width 6, "ABCDEFGH" becomes "ABCDE~", while カタカナ
        // becomes カタ~ with five columns, as half a character cannot be shown.
        if (used + columns + 1 > width) {
            break;
        }
        cut.append(text, i, length);
        used += columns;
        i += length;
    }
    return cut + "~";
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t used = displayWidth(text);
    // Text wider than the column comes back unfilled; without the comparison the unsigned
    // subtraction would wrap to a huge count.
    const std::string fill(width > used ? width - used : 0, ' ');
    return right ? fill + text : text + fill;
}

/// "Words: 42 kana per minute at level 3, passed (best 50); keys most often typed wrong: K (3), J
/// (2)": the last words challenge and where the learner stumbles; empty without one.
std::string wordsNote(const LearnerProgress& learner) {
    const auto& points = learner.digest.points();
    // Searching from the back finds the latest words challenge, given that the points are in order
    // of time.
    const auto last = std::find_if(points.rbegin(), points.rend(), [](const ChallengePoint& p) {
        return p.kind == KIND_WORDS && p.isChallenge();
    });
    if (last == points.rend()) {
        return {};
    }
    // The best rate counts every words challenge whatever its outcome, so it may come from one
    // that was not passed.
    int best = 0;
    for (const auto& p : points) {
        if (p.kind == KIND_WORDS && p.isChallenge()) {
            best = std::max(best, p.kanaPerMinute);
        }
    }
    std::string note = cli::fillIn(tr("Words: %s kana per minute at level %s, %s (best %s)"),
                                   {std::to_string(last->kanaPerMinute), std::to_string(last->level),
                                    outcomeTitle(last->outcome), std::to_string(best)});
    std::string keys;
    for (const auto& key : mostOftenWrong(learner.digest.words().wrongByCode(), 3)) {
        keys += (keys.empty() ? "" : ", ") + wrongKeyName(key, learner.keyboard) + " (" +
                std::to_string(key.count) + ")";
    }
    if (!keys.empty()) {
        note += "; " + cli::fillIn(tr("keys most often typed wrong: %s"), {keys});
    }
    return note;
}

}  // namespace

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [length, columns] = characterAt(utf8, i);
        width += columns;
        i += length;
    }
    return width;
}

// Fills each line as far as it goes, then breaks at its last space and carries the unfinished word
// on. With width 9 and indent 2, "one two three" overflows at the h: "one two" is stored and the
// carried t starts "  three". A word too long for a line is split between characters.
std::vector<std::string> wrapText(std::string_view utf8, std::size_t width, std::size_t indent) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t used = 0;
    std::size_t lastSpace = std::string::npos;  // in line
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [length, columns] = characterAt(utf8, i);
        if (used + columns > width) {
            std::string rest;
            // Spaces within the indent are no place to break: the two that start a note would
            // leave a line with nothing but a space.
            if (lastSpace != std::string::npos && lastSpace > indent) {
                rest = line.substr(lastSpace + 1);
                line.resize(lastSpace);
            }
            lines.push_back(line);
            line = std::string(indent, ' ') + rest;
            // Measured anew, because the line now holds the indent and the carried word.
            used = displayWidth(line);
            lastSpace = std::string::npos;
        }
        if (utf8[i] == ' ') {
            lastSpace = line.size();
        }
        line.append(utf8.substr(i, length));
        used += columns;
        i += length;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::string textReport(const std::vector<LearnerProgress>& all, std::int64_t now, const StuckRule& rule) {
    std::vector<std::vector<std::string>> rows;
    const auto kinds = kindsOf(all);
    rows.push_back({tr("Learner")});
    for (const ChallengeKind kind : kinds) {
        rows.back().push_back(kindTitle(kind));
    }
    rows.back().insert(rows.back().end(), {tr("Challenges"), tr("Last practice"), tr("Trend")});
    std::vector<std::vector<std::string>> notes;
    for (const auto& learner : all) {
        const auto last = learner.digest.lastPractice();
        std::string lastText = "-";
        if (last) {
            const auto& points = learner.digest.points();
            const auto it =
                std::find_if(points.rbegin(), points.rend(), [&](const auto& p) { return p.time == *last; });
            // Uses the offset stored with that record, so the date is the learner's own. The
            // search must succeed, which holds as long as lastPractice() is the time of one of the
            // points.
            lastText = localDate(*last, it->utcOffsetMinutes);
        }
        rows.push_back({learnerTitle(learner)});
        for (const ChallengeKind kind : kinds) {
            rows.back().push_back(std::to_string(learner.levels[static_cast<std::size_t>(kind)]));
        }
        rows.back().insert(rows.back().end(), {std::to_string(learner.digest.challenges()), lastText,
                                               trendTitle(trendOf(learner.digest))});
        std::vector<std::string> learnerNotes;
        if (!learner.next.empty()) {
            learnerNotes.push_back(std::string(tr("Practise next:")) + " " +
                                   suggestionText(learner.next.front()));
        }
        if (const std::string words = wordsNote(learner); !words.empty()) {
            learnerNotes.push_back(words);
        }
        const Attention attention = attentionFor(learner, now, rule);
        if (attention.needed()) {
            learnerNotes.push_back(std::string(tr("Attention:")) + " " + attentionText(attention));
        }
        // Added even when empty, to keep the notes in step with the rows.
        notes.push_back(std::move(learnerNotes));
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    // The learner's column gives way, so that a row never runs past the terminal's width.
    std::size_t others = 0;
    for (std::size_t c = 1; c < widths.size(); ++c) {
        others += widths[c] + 2;
    }
    // The smallest of three: the widest name, 16 columns (or the heading if that is wider), and
    // the room the other columns leave, but no less than 6. The test comes before the subtraction
    // because the sizes are unsigned.
    widths[0] = std::min({widths[0], std::max(displayWidth(rows[0][0]), std::size_t{16}),
                          TERMINAL_COLUMNS > others + 6 ? TERMINAL_COLUMNS - others : 6});
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        // A name wider than its column has a line of its own above the row, never cut.
        const bool ownLine = r > 0 && displayWidth(rows[r][0]) > widths[0];
        if (ownLine) {
            for (const auto& part : wrapText(rows[r][0], TERMINAL_COLUMNS, 0)) {
                text += part + "\n";
            }
        }
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // The numbers line up on the right, the words on the left; the last column is not filled.
            const bool numeric = r > 0 && c >= 1 && c <= kinds.size() + 1;
            // With three kinds, columns 1 to 4 are numbers (three levels and the count of
            // challenges), 5 is the date and 6 the trend.
            const bool last = c + 1 == rows[r].size();
            // A name already printed above leaves its cell blank, and padding keeps the later
            // columns aligned. Other names fit, so only the heading can be cut here.
            const std::string value =
                c == 0 ? (ownLine ? std::string() : fitted(rows[r][c], widths[0])) : rows[r][c];
            line += (c == 0 ? "" : "  ") + (last ? value : padded(value, widths[c], numeric));
        }
        text += line + "\n";
        if (r == 0) {
            std::size_t total = 0;
            for (const auto w : widths) {
                total += w + 2;
            }
            // Each width was counted with a gap of 2, but the last column has none after it:
            // widths 16, 8 and 5 give 35 - 2 = 33 dashes.
            text += std::string(std::min(total - 2, TERMINAL_COLUMNS), '-') + "\n";
        } else {
            for (const auto& note : notes[r - 1]) {
                // A note starts two columns in and its further lines four, which sets them off
                // from the next note.
                for (const auto& wrapped : wrapText("  " + note, TERMINAL_COLUMNS, 4)) {
                    text += wrapped + "\n";
                }
            }
        }
    }
    return text;
}

}  // namespace report
