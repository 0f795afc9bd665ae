#pragma once
// A small data folder of two learners for the report tests: taro with four challenges (a wrong
// answer on ; twice and on a once, a failed kana challenge last), hanako with none.

#include <string>
#include <vector>

#include "learners/history.h"
#include "tests/support/scratch_directory.h"

namespace report_fixture {

inline learners::ChallengeRecord challenge(ChallengeKind kind, int level, learners::Outcome outcome,
                                           std::int64_t time, std::vector<learners::QuestionRecord> items,
                                           int rate, int seconds) {
    learners::ChallengeRecord record;
    record.time = time;
    record.utcOffsetMinutes = 9 * 60;
    record.kind = kind;
    record.level = level;
    record.questionFile = std::string("RAVIK") +
                          (kind == KIND_KANA       ? 'k'
                           : kind == KIND_ALPHABET ? 'a'
                                                   : 'o') +
                          "0" + std::to_string(level) + ".MON";
    record.questions = static_cast<int>(items.size());
    for (const auto& item : items) {
        record.asked += static_cast<int>(item.keys.size());
        record.wrong += static_cast<int>(item.keys.size()) - 1;
    }
    record.rate = rate;
    record.seconds = seconds;
    record.timeLimit = 150;
    record.errorLimit = 6;
    record.outcome = outcome;
    record.items = std::move(items);
    return record;
}

inline std::vector<learners::ChallengeRecord> taroHistory() {
    using learners::Outcome;
    const std::int64_t day = 1'797'750'605;  // 2026-12-20 16:10:05 +09:00
    return {
        challenge(KIND_ALPHABET, 1, Outcome::PASS, day,
                  {{"a", {{"s", 0x1E}, {"a", 0x1D}}, 2}, {";", {{";", 0x26}}, 1}}, 66, 30),
        challenge(KIND_ALPHABET, 2, Outcome::PASS, day + 600,
                  {{";", {{"l", 0x25}, {";", 0x26}}, 4}, {"j", {{"j", 0x23}}, 1}}, 66, 40),
        challenge(KIND_OTHER, 1, Outcome::PASS, day + 1200, {{"ﾘﾀｰﾝ", {{"ﾘﾀｰﾝ", 0x1C}}, 1}}, 100, 12),
        challenge(KIND_KANA, 1, Outcome::FAIL, day + 86400,
                  {{"ﾁ", {{"ｱ", 0x03}, {"ﾁ", 0x1D}}, 3}, {";", {{"k", 0x24}, {";", 0x26}}, 2}}, 50, 200),
    };
}

/// Writes the data folder into the scratch directory.
inline void write(const test_support::ScratchDirectory& directory) {
    std::filesystem::create_directories(directory.path() / "learners/taro");
    std::filesystem::create_directories(directory.path() / "learners/hanako");
    directory.write("learners/taro/ravika.lvl", "3");
    directory.write("learners/taro/raviko.lvl", "2");
    std::string lines;
    for (const auto& record : taroHistory()) {
        lines += learners::toJsonLine(record);
    }
    directory.write("learners/taro/history.jsonl", lines);
    // The lessons the levels name: alphabet 1–5, kana and other keys 1–3.
    for (const auto& [letter, last] : {std::pair{'a', 5}, std::pair{'k', 3}, std::pair{'o', 3}}) {
        for (int level = 1; level <= last; ++level) {
            directory.write(std::string("RAVIK") + letter + "0" + std::to_string(level) + ".MON",
                            "t\n150\n6\na\n");
        }
    }
}

}  // namespace report_fixture
