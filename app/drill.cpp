/*
 * Plans, runs and sums up one practice drill. planDrill reads the history into a confidence tally
 * and the highest level played per kind, gathers the keys met in those levels, and draws the
 * questions from the group with the weakest key. Drill::run hands them to the challenge, adds the
 * new record to a copy of the earlier tally, and compares the two for the closing message. Keys
 * are looked up as UTF-8 and turned into Shift JIS for questions, panels and speech.
 */
#include "app/drill.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/question_file.h"
#include "drill_texts.h"
#include "learners/drill_choice.h"
#include "learners/history.h"
#include "platform/sjis.h"

namespace {

/// The message panel holds one line of this many bytes at its size.
constexpr std::size_t MESSAGE_LINE_BYTES = 38;
/// A key counts as better after the drill when its confidence rose by this much.
constexpr double BETTER_BY = 0.05;
/// Keys below this confidence are worth practising next.
constexpr double WORTH_PRACTISING_BELOW = 0.8;
/// Keys named in one sentence.
constexpr std::size_t KEYS_NAMED = 2;
constexpr std::uint8_t RETURN_CHAR = 0x0D;

std::string joinedSjis(const std::vector<std::string>& keysUtf8) {
    std::string joined;
    for (const std::string& key : keysUtf8) {
        if (!joined.empty()) {
            joined += drill_texts::DRILL_KEY_JOIN;
        }
        joined += drill_texts::DRILL_KEY_OPEN;
        joined += platform::utf8ToSjis(key).value_or("?");
        joined += drill_texts::DRILL_KEY_CLOSE;
    }
    return joined;
}

// The format may hold one %s and no other conversion, since keys is the only argument. snprintf
// returns the length it wanted, or a negative number on failure; the clamp turns that into the
// bytes really in the buffer, so 300 becomes 255 and -1 becomes an empty string.
std::string filledIn(std::string_view format, const std::string& keys) {
    char text[256];
    const int length = std::snprintf(text, sizeof text, std::string(format).c_str(), keys.c_str());
    return std::string(text,
                       static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

/// What of the summary the message panel shows: all of it when it fits, else the advice for
/// next time (its last sentence), else as much of it as fits.
std::string drawnSummary(const std::string& summary) {
    if (summary.size() <= MESSAGE_LINE_BYTES) {
        return summary;
    }
    constexpr std::string_view FULL_STOP = "\x81\x42";
    // The search starts just before the summary's own closing full stop, so it finds the one
    // ending the sentence before. In a summary of 60 bytes the last stop is at 58 and the search
    // runs down from 57. The subtraction cannot wrap, as shorter summaries have already returned.
    const std::size_t cut = summary.rfind(FULL_STOP, summary.size() - FULL_STOP.size() - 1);
    const std::string last = cut == std::string::npos ? summary : summary.substr(cut + FULL_STOP.size());
    return std::string(platform::sjisPrefixWithin(last, MESSAGE_LINE_BYTES));
}

}  // namespace

std::vector<DrillKeys> keysMetInLevels(LevelStore& levels,
                                       const std::map<ChallengeKind, int>& highestPlayed) {
    std::vector<DrillKeys> groups = {{{KIND_ALPHABET, KIND_OTHER}, {}}, {{KIND_KANA}, {}}};
    for (DrillKeys& group : groups) {
        // A set, because several levels may ask the same key; it also gives the group's keys a
        // fixed order.
        std::set<std::string> met;
        for (const ChallengeKind kind : group.kinds) {
            const auto played = highestPlayed.find(kind);
            // Levels below the stored one count as passed, while a level in the history counts
            // itself. Stored 4 and played 2 give 3, stored 4 and played 6 give 6, and stored 1
            // with nothing played gives 0, so no file is read.
            const int levelsMet =
                std::max(levels.storedLevel(kind) - 1, played == highestPlayed.end() ? 0 : played->second);
            for (int level = 1; level <= levelsMet; ++level) {
                const QuestionFile file =
                    loadQuestionFile(levels.questionFileName(static_cast<std::int16_t>(level), kind));
                if (file.status != platform::FileReadStatus::READ) {
                    // Past the last lesson, or a gap: no later level is looked for.
                    break;
                }
                for (const QuestionLine& question : file.questions) {
                    met.insert(platform::sjisToUtf8(question.text));
                }
            }
        }
        group.met.assign(met.begin(), met.end());
    }
    return groups;
}

// The result points into groups, so it holds only while that vector lives unchanged.
const DrillKeys* weakestGroup(const std::vector<DrillKeys>& groups,
                              const learners::KeyConfidenceTally& tally) {
    const DrillKeys* weakest = nullptr;
    // Above the 1.5 of an unanswered group, so the first group with keys is taken even when none
    // was answered.
    double lowest = 2.0;
    for (const DrillKeys& group : groups) {
        if (group.met.empty()) {
            continue;
        }
        double groupLowest = 1.5;  // below "none answered" of an empty group, above any key
        for (const std::string& key : group.met) {
            const learners::KeyConfidence figures = tally.of(key);
            if (figures.enoughSamples()) {
                groupLowest = std::min(groupLowest, figures.confidence);
            } else if (figures.samples > 0) {
                // Too few answers to measure the key: it counts as 1.0, ahead of a group without
                // answers, but however badly it went it goes no lower.
                groupLowest = std::min(groupLowest, 1.0);
            }
        }
        // Strictly lower, so a tie keeps the earlier group: 0.6 and 0.4 choose the second, 1.0 and
        // 1.0 the first.
        if (groupLowest < lowest) {
            lowest = groupLowest;
            weakest = &group;
        }
    }
    return weakest;
}

std::string drillSummary(const std::vector<std::string>& asked, const std::vector<std::string>& met,
                         const learners::KeyConfidenceTally& before,
                         const learners::KeyConfidenceTally& after) {
    struct Gain {
        std::string key;
        double by;
        bool faster;
        bool surer;
    };
    std::vector<Gain> gains;
    // A key asked several times in the drill is weighed and named once.
    const std::set<std::string> drilled(asked.begin(), asked.end());
    for (const std::string& key : drilled) {
        const learners::KeyConfidence was = before.of(key);
        const learners::KeyConfidence is = after.of(key);
        // With a gain of 0.05 needed, a key going from 0.60 to 0.70 is named and one going to 0.62
        // is not.
        if (!is.enoughSamples() || is.confidence < was.confidence + BETTER_BY) {
            continue;
        }
        // A key first answered in this drill has no earlier time to beat, so it counts as surer
        // and not as faster.
        gains.push_back({key, is.confidence - was.confidence,
                         was.samples > 0 && is.medianSeconds < was.medianSeconds,
                         was.samples == 0 || is.accuracy > was.accuracy});
    }
    std::stable_sort(gains.begin(), gains.end(), [](const Gain& a, const Gain& b) { return a.by > b.by; });
    gains.resize(std::min(gains.size(), KEYS_NAMED));

    std::string summary;
    if (!gains.empty()) {
        std::vector<std::string> keys;
        bool allFaster = true;
        bool allSurer = true;
        for (const Gain& gain : gains) {
            keys.push_back(gain.key);
            // One key that is both faster and surer, or two keys that differ, clears both flags
            // and leads to the general wording.
            allFaster = allFaster && gain.faster && !gain.surer;
            allSurer = allSurer && gain.surer && !gain.faster;
        }
        const std::string_view format = allFaster  ? drill_texts::DRILL_FASTER_FORMAT
                                        : allSurer ? drill_texts::DRILL_SURER_FORMAT
                                                   : drill_texts::DRILL_BETTER_FORMAT;
        summary += filledIn(format, joinedSjis(keys));
    }

    std::vector<learners::KeyConfidence> weak;
    for (const std::string& key : met) {
        const learners::KeyConfidence figures = after.of(key);
        // Sought among all the keys met, not just those asked; a key with too few samples is not
        // named.
        if (figures.enoughSamples() && figures.confidence < WORTH_PRACTISING_BELOW) {
            weak.push_back(figures);
        }
    }
    std::stable_sort(weak.begin(), weak.end(),
                     [](const auto& a, const auto& b) { return a.confidence < b.confidence; });
    if (weak.empty()) {
        return summary + std::string(drill_texts::DRILL_ALL_SURE);
    }
    std::vector<std::string> next;
    for (std::size_t i = 0; i < std::min(weak.size(), KEYS_NAMED); ++i) {
        next.push_back(weak[i].key);
    }
    return summary + filledIn(drill_texts::DRILL_NEXT_FORMAT, joinedSjis(next));
}

std::optional<DrillPlan> planDrill(const std::filesystem::path& historyFile, LevelStore& levels,
                                   std::uint32_t seed) {
    DrillPlan plan;
    std::map<ChallengeKind, int> highestPlayed;
    // Streamed: a long history is never held whole.
    learners::scanHistory(historyFile, [&](learners::ChallengeRecord&& record) {
        plan.before.add(record);
        // A record that only sets a level still goes to the tally but does not count as playing
        // that level. A kind seen for the first time starts from 0.
        if (hasLevels(record.kind) && record.outcome != learners::Outcome::LEVEL_SET) {
            highestPlayed[record.kind] = std::max(highestPlayed[record.kind], record.level);
        }
    });
    if (plan.before.empty()) {
        return std::nullopt;
    }
    const std::vector<DrillKeys> groups = keysMetInLevels(levels, highestPlayed);
    const DrillKeys* group = weakestGroup(groups, plan.before);
    // The history has answers, but no level file gave a key to ask.
    if (group == nullptr) {
        return std::nullopt;
    }
    // Copied, because group points into a vector that ends with this function.
    plan.keys = *group;
    plan.questions = learners::chooseDrill(group->met, plan.before, learners::DRILL_QUESTIONS, seed);
    return plan;
}

Drill::Next Drill::run(Console& console) {
    const std::optional<DrillPlan> plan =
        planDrill(recorder_.historyFile(), levels_, static_cast<std::uint32_t>(clock_.nowSeconds()));
    if (!plan) {
        view_.showMessage(drill_texts::DRILL_NO_HISTORY_TEXT, drill_texts::DRILL_NO_HISTORY_SPOKEN);
        // Return takes the offered first challenge; any other key goes back to the menu.
        return console.getConsoleChar() == RETURN_CHAR ? Next::FIRST_CHALLENGE : Next::MENU;
    }

    DrillQuestions drill;
    drill.title = std::string(plan->keys.kinds.front() == KIND_KANA ? drill_texts::DRILL_TITLE_KANA
                                                                    : drill_texts::DRILL_TITLE_OTHERS);
    for (const std::string& key : plan->questions) {
        drill.questions.push_back({platform::utf8ToSjis(key).value_or("?"), 0, false});
    }
    drill.timeLimit = DRILL_TIME_LIMIT_SECONDS;
    drill.errorLimit = DRILL_ERROR_LIMIT;
    if (!challenge_.runDrill(drill)) {
        return Next::MENU;
    }

    // A copy, so that plan->before stays the earlier side of the comparison. If the last record is
    // not a drill's, both sides are equal and no key is called better.
    learners::KeyConfidenceTally after = plan->before;
    if (const auto record = recorder_.lastRecord(); record && record->kind == KIND_DRILL) {
        after.add(*record);
    }
    const std::string summary = drillSummary(plan->questions, plan->keys.met, plan->before, after);
    // The panel may show only part of the summary, while the speech gets all of it.
    view_.showMessage(drawnSummary(summary), summary);
    view_.waitForEscape();
    view_.hideStatistics();
    return Next::MENU;
}
