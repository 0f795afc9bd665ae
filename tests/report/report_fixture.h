#pragma once
// A small data folder of two learners for the report tests: taro with four challenges (a wrong
// answer on ; twice and on a once, a failed kana challenge last), hanako with none; and yuki's
// words challenges, for the tests of the words' part (writeWords).

#include <string>
#include <vector>

#include "learners/history.h"
#include "tests/support/scratch_directory.h"

namespace report_fixture {

// The counts are derived from items, while rate and seconds are taken as given and must be kept in
// step by hand.
inline learners::ChallengeRecord challenge(ChallengeKind kind, int level, learners::Outcome outcome,
                                           std::int64_t time, std::vector<learners::QuestionRecord> items,
                                           int rate, int seconds) {
    learners::ChallengeRecord record;
    record.time = time;
    record.utcOffsetMinutes = 9 * 60;
    record.kind = kind;
    record.level = level;
    // Alphabet level 1 gives RAVIKa01.MON. The fixed 0 makes two digits only for levels 1 to 9.
    record.questionFile = std::string("RAVIK") +
                          (kind == KIND_KANA       ? 'k'
                           : kind == KIND_ALPHABET ? 'a'
                                                   : 'o') +
                          "0" + std::to_string(level) + ".MON";
    record.questions = static_cast<int>(items.size());
    // An item's keys are the presses up to the right one, so all but the last are wrong, and each
    // item needs at least one key. The first challenge has 2 + 1 presses: asked 3, wrong 1, and so
    // a rate of 66.
    for (const auto& item : items) {
        record.asked += static_cast<int>(item.keys.size());
        record.wrong += static_cast<int>(item.keys.size()) - 1;
    }
    record.rate = rate;
    record.seconds = seconds;
    record.timeLimit = 150;
    record.errorLimit = 6;
    record.outcome = outcome;
    // Moved last, because the counts above still read items.
    record.items = std::move(items);
    return record;
}

// The last challenge is 86400 seconds after the first, so it falls on 2026-12-21 at 16:10, the
// date the table test expects.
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

/// The rows of a CSV the report wrote, each without its CR LF.
inline std::vector<std::string> csvRows(const std::string& csv) {
    std::vector<std::string> rows;
    for (std::size_t start = 0, end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        rows.push_back(csv.substr(start, end - start));
    }
    return rows;
}

struct TypedWord {
    const char* shown;
    /// Empty: the word the challenge stopped at.
    const char* reading;
    std::vector<learners::KeyPressRecord> keys;
    std::vector<learners::KeyPressRecord> wrongKeys;
    std::int64_t seconds;
    double secondsPerKana;
};

inline learners::ChallengeRecord wordsChallenge(int level, learners::Outcome outcome, std::int64_t time,
                                                int kanaPerMinute, std::vector<TypedWord> words) {
    learners::ChallengeRecord record = challenge(KIND_WORDS, level, outcome, time, {}, 0, 0);
    record.questionFile = "RAVIKw0" + std::to_string(level) + ".MON";
    record.kanaPerMinute = kanaPerMinute;
    record.timeLimit = 120;
    record.errorLimit = 1;
    for (const auto& word : words) {
        record.items.push_back({word.shown, word.keys, word.seconds});
        record.wordDetails.push_back({word.reading, word.wrongKeys, word.secondsPerKana});
        record.seconds += static_cast<int>(word.seconds);
        record.asked += static_cast<int>(word.keys.size());
        record.wrong += static_cast<int>(word.wrongKeys.size());
    }
    record.questions = static_cast<int>(words.size());
    return record;
}

/// yuki's words challenges, a day after taro's first: level 1 passed, failed on errors and passed
/// again, level 2 passed with a kanji word and a long phrase, then stopped at the kanji word. かさ
/// has J typed wrong three times, 学校 F once and J once (when stopped), あさ the A key once in
/// kana input (it typed ﾁ).
inline std::vector<learners::ChallengeRecord> yukiWords() {
    using learners::Outcome;
    const std::int64_t day = 1'797'750'605 + 2 * 86400;  // 2026-12-22 16:10:05 +09:00
    const learners::KeyPressRecord a{"a", 0x1D}, s{"s", 0x1E}, k{"k", 0x24}, j{"j", 0x23}, f{"f", 0x20},
        g{"g", 0x21}, o{"o", 0x18}, u{"u", 0x16}, chi{"ﾁ", 0x1D}, sa{"ｻ", 0x2C}, ar{"ｱ", 0x03};
    return {
        wordsChallenge(
            1, Outcome::PASS, day, 40,
            {{"あさ", "アサ", {a, s, a}, {}, 2, 1.0}, {"かさ", "カサ", {j, k, a, s, a}, {j}, 4, 2.0}}),
        wordsChallenge(
            1, Outcome::FAIL, day + 600, 20,
            {{"かさ", "カサ", {j, j, k, a, s, a}, {j, j}, 6, 3.0}, {"あさ", "アサ", {a, s, a}, {}, 1, 0.5}}),
        wordsChallenge(
            1, Outcome::PASS, day + 86400, 60,
            {{"かさ", "カサ", {k, a, s, a}, {}, 1, 0.5}, {"あさ", "アサ", {chi, ar, sa}, {chi}, 2, 1.0}}),
        wordsChallenge(2, Outcome::PASS, day + 86400 + 600, 30,
                       {{"学校", "ガッコウ", {g, a, f, k, k, o, u}, {f}, 8, 2.0},
                        {"ながいことばをゆっくりとただしくうつれんしゅうをつづけましょう",
                         "ナガイコトバヲユックリトタダシクウツレンシュウヲツヅケマショウ",
                         {a},
                         {},
                         45,
                         1.5}}),
        wordsChallenge(2, Outcome::ABORT, day + 2 * 86400, 0, {{"学校", "", {j}, {j}, 3, 0}}),
    };
}

/// A words record written by hand: its first word lacks secondsPerKana, its second its details
/// altogether, and the challenge its kana per minute.
inline const char* YUKI_HAND_WRITTEN =
    R"({"version":1,"time":"2026-12-25T10:00:00+09:00","kind":"words","level":3,"file":"RAVIKw03.MON",)"
    R"("questions":2,"asked":4,"wrong":0,"rate":100,"seconds":200,"timeLimit":120,"errorLimit":1,)"
    R"("result":"fail","items":[{"expected":"うみ","keys":[{"name":"u","code":22},{"name":"m","code":47},)"
    R"({"name":"i","code":23}],"seconds":3,"reading":"ウミ","wrongKeys":[]},{"expected":"やま",)"
    R"("keys":[{"name":"y","code":21}],"seconds":9}]})"
    "\n";

/// taro as write() makes him, hanako set to words level 2 by her teacher (before any words
/// challenge), and yuki with her words challenges and a words level.
inline void writeWords(const test_support::ScratchDirectory& directory) {
    write(directory);
    learners::ChallengeRecord set;
    set.time = 1'797'750'605 + 86400;
    set.utcOffsetMinutes = 9 * 60;
    set.kind = KIND_WORDS;
    set.level = 2;
    set.levelBefore = 1;
    set.questionFile = "RAVIKw02.MON";
    set.outcome = learners::Outcome::LEVEL_SET;
    directory.write("learners/hanako/history.jsonl", learners::toJsonLine(set));
    directory.write("learners/hanako/ravikw.lvl", "2");
    std::filesystem::create_directories(directory.path() / "learners/yuki");
    directory.write("learners/yuki/ravikw.lvl", "3");
    std::string lines;
    for (const auto& record : yukiWords()) {
        lines += learners::toJsonLine(record);
    }
    directory.write("learners/yuki/history.jsonl", lines + YUKI_HAND_WRITTEN);
    for (int level = 1; level <= 3; ++level) {
        directory.write("RAVIKw0" + std::to_string(level) + ".MON", "t\n120\n1\nあさ\n");
    }
}

}  // namespace report_fixture
