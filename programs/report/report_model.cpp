#include "programs/report/report_model.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "learners/learner_folders.h"
#include "learners/level_file.h"
#include "learners/question_file_name.h"

namespace report {

int LearnerProgress::passed() const {
    return static_cast<int>(std::count_if(history.records.begin(), history.records.end(), [](const auto& r) {
        return r.outcome == learners::Outcome::PASS;
    }));
}

void MissedKeyCount::add(const learners::ChallengeRecord& record) {
    for (const auto& question : record.items) {
        if (question.keys.empty()) {
            continue;
        }
        MissedKey& key = byName_[question.expected];
        key.expected = question.expected;
        // Every key but the last was wrong; the last is the right one when it has the
        // question's name, which tells the key that answers it.
        const auto& last = question.keys.back();
        const bool answered = last.name == question.expected;
        if (answered && !key.code) {
            key.code = last.code;
        }
        key.wrongAnswers += static_cast<int>(question.keys.size()) - (answered ? 1 : 0);
    }
}

std::vector<MissedKey> MissedKeyCount::missed() const {
    std::vector<MissedKey> missed;
    for (const auto& [name, key] : byName_) {
        if (key.wrongAnswers > 0) {
            missed.push_back(key);
        }
    }
    std::stable_sort(missed.begin(), missed.end(),
                     [](const MissedKey& a, const MissedKey& b) { return a.wrongAnswers > b.wrongAnswers; });
    return missed;
}

std::vector<MissedKey> missedKeys(const std::vector<learners::ChallengeRecord>& records,
                                  std::optional<ChallengeKind> kind) {
    MissedKeyCount count;
    for (const auto& record : records) {
        if (!kind || record.kind == *kind) {
            count.add(record);
        }
    }
    return count.missed();
}

Suggestion suggestNext(const LearnerProgress& progress) {
    Suggestion next;
    const learners::ChallengeRecord* lastNotPassed = nullptr;
    std::array<bool, 3> lastPassed{true, true, true};
    std::array<bool, 3> seen{false, false, false};
    for (auto it = progress.history.records.rbegin(); it != progress.history.records.rend(); ++it) {
        // A drill has no level to practise next (and no place in these arrays).
        if (!hasLevels(it->kind)) {
            continue;
        }
        const auto k = static_cast<std::size_t>(it->kind);
        if (seen[k]) {
            continue;
        }
        seen[k] = true;
        lastPassed[k] = it->outcome == learners::Outcome::PASS;
        if (!lastPassed[k] && lastNotPassed == nullptr) {
            lastNotPassed = &*it;
        }
    }
    if (lastNotPassed != nullptr) {
        next.kind = lastNotPassed->kind;
        next.retry = true;
    } else {
        next.kind = *std::min_element(KINDS.begin(), KINDS.end(), [&](ChallengeKind a, ChallengeKind b) {
            return progress.levels[static_cast<std::size_t>(a)] <
                   progress.levels[static_cast<std::size_t>(b)];
        });
    }
    next.level = progress.levels[static_cast<std::size_t>(next.kind)];
    next.questionFile = learners::questionFileName(next.kind, next.level);
    const auto keys = progress.missedOfKind ? (*progress.missedOfKind)[static_cast<std::size_t>(next.kind)]
                                            : missedKeys(progress.history.records, next.kind);
    for (const auto& key : keys) {
        if (next.keys.size() == 3) {
            break;
        }
        next.keys.push_back(key.expected);
    }
    return next;
}

LearnerProgress loadLearner(const std::string& name, const std::filesystem::path& folder) {
    LearnerProgress progress;
    progress.name = name;
    progress.folder = folder;
    for (const ChallengeKind kind : KINDS) {
        const auto stored = learners::readLevelFile(folder / learners::levelFileName(kind));
        progress.levels[static_cast<std::size_t>(kind)] = stored.missing ? 1 : stored.level.value_or(1);
    }
    // Streamed: each record's questions and keys are counted and dropped, so a history of a
    // million challenges is held as a million small records.
    const auto file = folder / learners::HISTORY_FILE_NAME;
    auto& records = progress.history.records;
    records.reserve(learners::countHistoryLines(file));
    MissedKeyCount all;
    std::array<MissedKeyCount, 3> ofKind;
    const learners::HistoryScan scan = learners::scanHistory(
        file,
        [&](learners::ChallengeRecord&& record) {
            all.add(record);
            if (hasLevels(record.kind)) {
                ofKind[static_cast<std::size_t>(record.kind)].add(record);
            }
            record.items.clear();
            record.items.shrink_to_fit();
            records.push_back(std::move(record));
        },
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
    records.shrink_to_fit();
    progress.history.skippedLines = scan.skippedLines;
    progress.history.oversizedLines = scan.oversizedLines;
    progress.history.tornTail = scan.tornTail;
    progress.history.problem = scan.problem;
    progress.history.unreadable = scan.problem != learners::HistoryProblem::NONE;
    progress.historyWarning = learners::describeHistoryScan(file, scan);
    // Histories are appended in time order; only one put together by hand needs sorting.
    const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    if (!std::is_sorted(records.begin(), records.end(), byTime)) {
        std::stable_sort(records.begin(), records.end(), byTime);
    }
    progress.missed = all.missed();
    progress.missedOfKind.emplace();
    for (std::size_t k = 0; k < ofKind.size(); ++k) {
        (*progress.missedOfKind)[k] = ofKind[k].missed();
    }
    progress.next = suggestNext(progress);
    return progress;
}

std::vector<LearnerProgress> loadAll(const std::filesystem::path& dataFolder) {
    std::vector<LearnerProgress> all;
    for (const auto& name : learners::listLearners(dataFolder)) {
        all.push_back(loadLearner(name, learners::learnersRoot(dataFolder) / name));
    }
    if (all.empty()) {
        all.push_back(loadLearner("", dataFolder));
    }
    return all;
}

}  // namespace report
