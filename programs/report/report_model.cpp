/*
 * Turns a data folder into what the reports show of each learner: the levels stored, the digest of
 * the history and suggestions for what to practise next. loadLearner() reads the level files,
 * streams the history into a LearnerDigest, finishes it and only then asks suggestNext(), which
 * needs all of these. trendOf() and attentionFor() judge the loaded result later and change
 * nothing in it. Lessons and levels are held per kind, indexed by the kind's number.
 */
#include "programs/report/report_model.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

#include "learners/learner_folders.h"
#include "learners/level_file.h"
#include "learners/question_file_name.h"

namespace report {

namespace {

std::size_t index(ChallengeKind kind) {
    return static_cast<std::size_t>(kind);
}

/// The fails in a row at the kind's current level, counted back from the last challenge of the
/// kind; a stopped challenge neither counts nor breaks the row.
struct FailRow {
    int fails = 0;
    // The limit missed by the newest fail of the row, not by the first.
    FailedBy lastFailedBy = FailedBy::NONE;
};

// Needs a finished digest, as it goes from the newest point back. With fail at 3, fail at 4,
// stopped at 4, fail at 4, oldest first, level 4 gives a row of 2: the stopped one is passed over
// and the fail at 3 ends it. A pass or a level set by the teacher ends the row too.
FailRow failsAtLevel(const LearnerDigest& digest, ChallengeKind kind, int level) {
    FailRow row;
    const auto& points = digest.points();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (it->kind != kind || it->outcome == learners::Outcome::ABORT) {
            continue;
        }
        if (it->outcome != learners::Outcome::FAIL || it->level != level) {
            break;
        }
        // The count is still 0 only at the first fail met, which is the newest.
        if (row.fails++ == 0) {
            row.lastFailedBy = it->failedBy;
        }
    }
    return row;
}

}  // namespace

Lessons lessonsOf(const std::filesystem::path& dataFolder) {
    Lessons lessons;
    std::error_code error;
    // A folder that cannot be opened gives no entries and so no lessons, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        // Only the names RAVIK itself opens count.
        if (const auto parsed = learners::parseQuestionFileName(name);
            parsed && learners::isOpenedQuestionFileName(name)) {
            lessons[index(parsed->kind)].insert(parsed->level);
        }
    }
    return lessons;
}

std::vector<ChallengeKind> kindsOf(const LearnerProgress& progress) {
    std::vector<ChallengeKind> kinds(KINDS.begin(), KINDS.end());
    // The words kind is shown only for a learner who has a level file for it or a point of that
    // kind in the digest, so that others get no empty entry.
    if (progress.wordsLevelStored || progress.digest.has(KIND_WORDS)) {
        kinds.push_back(KIND_WORDS);
    }
    return kinds;
}

std::vector<ChallengeKind> kindsOf(const std::vector<LearnerProgress>& learners) {
    for (const auto& learner : learners) {
        // The overload for one learner adds at most the words kind, so the first longer list is
        // already the full one for the whole group.
        if (const auto kinds = kindsOf(learner); kinds.size() > KINDS.size()) {
            return kinds;
        }
    }
    return {KINDS.begin(), KINDS.end()};
}

// Gives at most one suggestion per kind, the most pressing first. An empty list means that there
// are no lessons at all for the learner's kinds.
std::vector<Suggestion> suggestNext(const LearnerProgress& progress, const Lessons& lessons) {
    std::vector<Suggestion> ranked;
    bool anyLesson = false;
    for (const ChallengeKind kind : kindsOf(progress)) {
        const auto& present = lessons[index(kind)];
        anyLesson = anyLesson || !present.empty();
        const int level = progress.levels[index(kind)];
        if (!present.contains(level)) {
            // Every lesson of the kind passed; any other level strands the learner, which is said
            // (and ravik-check tells the fix), never sent to practise a lesson that is not there.
            if (!present.empty() && level != *present.rbegin() + 1) {
                Suggestion stranded;
                stranded.kind = kind;
                stranded.level = level;
                stranded.questionFile = learners::questionFileName(kind, level);
                stranded.reason = NextReason::NO_LESSON;
                ranked.push_back(std::move(stranded));
            }
            continue;
        }
        Suggestion next;
        next.kind = kind;
        next.level = level;
        next.questionFile = learners::questionFileName(kind, level);
        const FailRow row = failsAtLevel(progress.digest, kind, level);
        const auto& points = progress.digest.points();
        // The newest point of the kind, a level set by the teacher included; such a point after a
        // stopped challenge therefore clears STOPPED.
        const auto last = std::find_if(points.rbegin(), points.rend(),
                                       [&](const ChallengePoint& p) { return p.kind == kind; });
        // Fails come before a stop: a challenge failed and then stopped at the same level is still
        // FAILED, since the row passes over stopped ones.
        if (row.fails > 0) {
            next.reason = NextReason::FAILED;
            next.fails = row.fails;
            next.failedBy = row.lastFailedBy;
        } else if (last != points.rend() && last->outcome == learners::Outcome::ABORT) {
            next.reason = NextReason::STOPPED;
        }
        if (kind == KIND_WORDS) {
            // The keys typed wrong in words, by the text they showed.
            for (const auto& key : mostOftenWrong(progress.digest.words().wrongByCode(), 3)) {
                next.keys.push_back(wrongKeyName(key, progress.keyboard));
            }
        }
        for (const auto& key : progress.digest.keys(kind)) {
            // The keys come with the most missed first, so the first one without a wrong answer
            // ends the list; three at most are named.
            if (next.keys.size() == 3 || key.wrongAnswers == 0) {
                break;
            }
            next.keys.push_back(key.expected);
        }
        ranked.push_back(std::move(next));
    }
    // Reasons rank in the order of their enum. Within FAILED the longer row comes first, within
    // NEXT the lower level; for other reasons the stable sort keeps the order of the kinds.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Suggestion& a, const Suggestion& b) {
        if (a.reason != b.reason) {
            return a.reason < b.reason;
        }
        if (a.reason == NextReason::FAILED) {
            return a.fails > b.fails;
        }
        return a.reason == NextReason::NEXT && a.level < b.level;
    });
    // Lessons exist but no kind has anything left to suggest, so the one entry says that all is
    // done.
    if (ranked.empty() && anyLesson) {
        Suggestion finished;
        finished.reason = NextReason::FINISHED;
        ranked.push_back(finished);
    }
    return ranked;
}

Trend trendOf(const LearnerDigest& digest) {
    std::vector<int> rates;
    for (const auto& point : digest.points()) {
        if (point.isChallenge() && point.outcome != learners::Outcome::ABORT) {
            rates.push_back(point.rate);
        }
    }
    if (rates.size() < 4) {
        return Trend::NONE;
    }
    // The newest rates are set against those just before them, without overlap: 7 rates compare
    // the last 3 with the 4 before, 12 compare the last 5 with the 5 before and leave the oldest 2
    // out. At least 4 rates are there, so neither group is empty.
    const std::size_t recent = std::min<std::size_t>(5, rates.size() / 2);
    const std::size_t before = std::min<std::size_t>(5, rates.size() - recent);
    double recentMean = 0;
    double beforeMean = 0;
    for (std::size_t i = 0; i < recent; ++i) {
        recentMean += rates[rates.size() - 1 - i];
    }
    for (std::size_t i = 0; i < before; ++i) {
        beforeMean += rates[rates.size() - 1 - recent - i];
    }
    const double change = recentMean / static_cast<double>(recent) - beforeMean / static_cast<double>(before);
    // A change of exactly 5 either way already counts. A mean of 42 after one of 36 is UP; 40
    // after 36 is STEADY.
    return change >= 5 ? Trend::UP : change <= -5 ? Trend::DOWN : Trend::STEADY;
}

Attention attentionFor(const LearnerProgress& progress, std::int64_t now, const StuckRule& rule) {
    Attention attention;
    for (const ChallengeKind kind : kindsOf(progress)) {
        const int level = progress.levels[index(kind)];
        const FailRow row = failsAtLevel(progress.digest, kind, level);
        // A later kind replaces the one found only with a longer row, so with equal rows the first
        // kind is named.
        if (row.fails >= rule.failsInARow && row.fails > attention.fails) {
            attention.stuckKind = kind;
            attention.stuckLevel = level;
            attention.fails = row.fails;
        }
    }
    if (const auto last = progress.digest.lastPractice()) {
        // Only full days count: 13 days and 23 hours are 13, which does not reach a limit of 14.
        const auto days = static_cast<int>((now - *last) / 86400);
        if (days >= rule.daysAway) {
            attention.daysAway = days;
        }
    } else {
        attention.neverPlayed = true;
    }
    return attention;
}

LearnerProgress loadLearner(const std::string& name, const std::filesystem::path& folder,
                            const Lessons& lessons, const DateRange& range, platform::KeyboardKind keyboard) {
    LearnerProgress progress;
    progress.name = name;
    progress.keyboard = keyboard;
    progress.folder = folder;
    // Set before the scan, as the digest leaves out records beyond the range while they are added.
    progress.digest = LearnerDigest(range);
    for (const ChallengeKind kind : {KIND_ALPHABET, KIND_KANA, KIND_OTHER, KIND_WORDS}) {
        const auto stored = learners::readLevelFile(folder / learners::levelFileName(kind));
        // A level file that is missing and one without a usable level both mean level 1.
        progress.levels[index(kind)] = stored.missing ? 1 : stored.level.value_or(1);
        if (kind == KIND_WORDS) {
            // True also for a file without a usable level: that it exists is enough for kindsOf()
            // to show words.
            progress.wordsLevelStored = !stored.missing;
        }
    }
    // One pass over the records, streamed: each is summed up as it comes, none is kept, so a
    // history of any length takes the memory of one batch of lines (parsed by several threads).
    const auto file = folder / learners::HISTORY_FILE_NAME;
    // The number of processors may be reported as 0 when unknown, hence at least one thread, and
    // at most eight. LearnerDigest::add() takes no lock, so the records must be handed over one at
    // a time.
    const learners::HistoryScan scan = learners::scanHistory(
        file, [&](learners::ChallengeRecord&& record) { progress.digest.add(record); },
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
    // Must come before suggestNext(), which looks for the newest points at the end.
    progress.digest.finish();
    progress.skippedLines = scan.skippedLines;
    progress.tornTail = scan.tornTail;
    progress.unreadable = scan.problem != learners::HistoryProblem::NONE;
    progress.historyWarning = learners::describeHistoryScan(file, scan);
    progress.next = suggestNext(progress, lessons);
    return progress;
}

std::vector<LearnerProgress> loadAll(const std::filesystem::path& dataFolder, const DateRange& range,
                                     platform::KeyboardKind keyboard) {
    // Read once and shared, as the lessons are the same for every learner of the folder.
    const Lessons lessons = lessonsOf(dataFolder);
    std::vector<LearnerProgress> all;
    for (const auto& name : learners::listLearners(dataFolder)) {
        all.push_back(loadLearner(name, learners::learnersRoot(dataFolder) / name, lessons, range, keyboard));
    }
    // Without learner folders the data folder itself is read as that of one learner without a
    // name, so the result is never empty.
    if (all.empty()) {
        all.push_back(loadLearner("", dataFolder, lessons, range, keyboard));
    }
    return all;
}

}  // namespace report
