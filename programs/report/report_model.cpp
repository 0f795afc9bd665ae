#include "programs/report/report_model.h"

#include <algorithm>
#include <cstdio>

#include "learners/learner_folders.h"
#include "learners/level_file.h"
#include "learners/question_file_name.h"

namespace report {

int LearnerProgress::passed() const {
    return static_cast<int>(std::count_if(history.records.begin(), history.records.end(), [](const auto& r) {
        return r.outcome == learners::Outcome::PASS;
    }));
}

std::vector<MissedKey> missedKeys(const std::vector<learners::ChallengeRecord>& records,
                                  std::optional<ChallengeKind> kind) {
    std::map<std::string, MissedKey> byName;
    for (const auto& record : records) {
        if (kind && record.kind != *kind) {
            continue;
        }
        if (record.kind == KIND_WORDS) {
            // A word's wrong keys are kept with it; its keys are all typed, right or wrong.
            for (std::size_t i = 0; i < record.items.size() && i < record.wordDetails.size(); ++i) {
                const auto& wrongKeys = record.wordDetails[i].wrongKeys;
                if (!wrongKeys.empty()) {
                    MissedKey& word = byName[record.items[i].expected];
                    word.expected = record.items[i].expected;
                    word.wrongAnswers += static_cast<int>(wrongKeys.size());
                }
            }
            continue;
        }
        for (const auto& question : record.items) {
            if (question.keys.empty()) {
                continue;
            }
            MissedKey& key = byName[question.expected];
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
    std::vector<MissedKey> missed;
    for (auto& [name, key] : byName) {
        if (key.wrongAnswers > 0) {
            missed.push_back(std::move(key));
        }
    }
    std::stable_sort(missed.begin(), missed.end(),
                     [](const MissedKey& a, const MissedKey& b) { return a.wrongAnswers > b.wrongAnswers; });
    return missed;
}

Suggestion suggestNext(const LearnerProgress& progress) {
    Suggestion next;
    const learners::ChallengeRecord* lastNotPassed = nullptr;
    std::array<bool, CHALLENGE_KIND_COUNT> lastPassed{};
    lastPassed.fill(true);
    std::array<bool, CHALLENGE_KIND_COUNT> seen{};
    for (auto it = progress.history.records.rbegin(); it != progress.history.records.rend(); ++it) {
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
    for (const auto& key : missedKeys(progress.history.records, next.kind)) {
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
    progress.history = learners::readHistory(folder / learners::HISTORY_FILE_NAME);
    std::stable_sort(progress.history.records.begin(), progress.history.records.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    progress.missed = missedKeys(progress.history.records);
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
