#pragma once
// A learner's history made up for tests and benchmarks: challenges of the three kinds, one a few
// minutes after another, levels rising with each pass, and wrong answers given for a few keys
// more often than for others, from a fixed seed.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "learners/history.h"

namespace test_support {

inline std::vector<learners::ChallengeRecord> syntheticHistory(int challenges, unsigned seed = 20261220) {
    // (question, key code) per kind; the first keys of each list are missed most.
    const std::vector<std::pair<std::string, int>> questions[3] = {
        {{"ﾉ", 0x26}, {"ﾁ", 0x1D}, {"ﾄ", 0x1E}, {"ｼ", 0x1F}, {"ﾊ", 0x20}, {"ﾏ", 0x23}},  // kana
        {{";", 0x26}, {"a", 0x1D}, {"s", 0x1E}, {"d", 0x1F}, {"f", 0x20}, {"j", 0x23}, {"k", 0x24}},
        {{"ﾘﾀｰﾝ", 0x1C}, {"ｽﾍﾟｰｽ", 0x34}, {"ｴｽｹｰﾌﾟ", 0x00}, {"ﾀﾌﾞ", 0x0F}},
    };
    std::mt19937 random(seed);
    int levels[3] = {1, 1, 1};
    std::vector<learners::ChallengeRecord> records;
    std::int64_t time = 1'797'750'605;
    for (int n = 0; n < challenges; ++n) {
        learners::ChallengeRecord record;
        const auto kind = static_cast<ChallengeKind>(n % 3);
        const auto k = static_cast<std::size_t>(kind);
        record.kind = kind;
        record.level = levels[k];
        record.questionFile = std::string("RAVIK") + "kao"[k] + (levels[k] < 10 ? "0" : "") +
                              std::to_string(levels[k]) + ".MON";
        record.timeLimit = 150;
        record.errorLimit = 5;
        time += 120 + static_cast<std::int64_t>(random() % 600);
        for (int q = 0; q < 12; ++q) {
            const auto& [name, code] = questions[k][random() % questions[k].size()];
            learners::QuestionRecord question{name, {}, static_cast<std::int64_t>(random() % 4)};
            // The first key of each kind is missed one time in two, the others one in eight.
            const bool hard = name == questions[k].front().first;
            while (random() % (hard ? 2 : 8) == 0) {
                question.keys.push_back({"ﾑ", 0x2F});
                ++record.wrong;
            }
            question.keys.push_back({name, code});
            record.seconds += static_cast<int>(question.seconds);
            record.items.push_back(std::move(question));
        }
        record.questions = 12;
        record.asked = 12 + record.wrong;
        record.rate = 1200 / record.asked;
        record.outcome =
            record.wrong <= record.errorLimit ? learners::Outcome::PASS : learners::Outcome::FAIL;
        if (record.outcome == learners::Outcome::PASS) {
            ++levels[k];
        }
        record.time = time;
        record.utcOffsetMinutes = 9 * 60;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace test_support
