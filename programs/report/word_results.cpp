#include "programs/report/word_results.h"

#include <algorithm>
#include <cmath>

#include "platform/ascii_case.h"
#include "platform/pc98_keyboard.h"
#include "platform/unicode_text.h"

namespace report {

std::string wrongKeyName(const WrongKey& key, platform::KeyboardKind keyboard) {
    const auto info = platform::keyboardLayout(keyboard).keyInfo(static_cast<std::uint8_t>(key.code));
    if (!info) {
        return key.typed.empty() ? "?" : key.typed;
    }
    std::string name(info->label);
    if (!key.typed.empty() && !platform::equalsIgnoringAsciiCase(key.typed, name)) {
        name += " (" + key.typed + ")";
    }
    return name;
}

std::optional<double> secondsPerKana(const learners::QuestionRecord& item,
                                     const learners::WordDetail& detail) {
    if (detail.reading.empty()) {
        return std::nullopt;
    }
    if (detail.secondsPerKana > 0 || item.seconds <= 0) {
        return detail.secondsPerKana;
    }
    const auto kana = static_cast<double>(platform::decodeUtf8(detail.reading).size());
    return std::round(static_cast<double>(item.seconds) / kana * 10) / 10;
}

std::vector<WrongKey> mostOftenWrong(const std::map<int, WrongKey>& byCode, std::size_t most) {
    std::vector<WrongKey> keys;
    keys.reserve(byCode.size());
    for (const auto& [code, key] : byCode) {
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const WrongKey& a, const WrongKey& b) { return a.count > b.count; });
    if (keys.size() > most) {
        keys.resize(most);
    }
    return keys;
}

std::optional<double> WordTeaching::medianSecondsPerKana() const {
    if (tenthsPerKana.empty()) {
        return std::nullopt;
    }
    // The lower median, as the key table's median seconds.
    std::vector<std::uint16_t> sorted = tenthsPerKana;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>((sorted.size() - 1) / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle / 10.0;
}

std::optional<double> WordTeaching::wrongKeysPerTyping() const {
    const int typings = typed + left;
    if (typings == 0) {
        return std::nullopt;
    }
    return static_cast<double>(wrongKeys) / typings;
}

void WordResults::add(const learners::ChallengeRecord& record) {
    if (record.kind != KIND_WORDS) {
        return;
    }
    const std::size_t detailed = std::min(record.items.size(), record.wordDetails.size());
    for (std::size_t i = 0; i < detailed; ++i) {
        const learners::QuestionRecord& item = record.items[i];
        const learners::WordDetail& detail = record.wordDetails[i];
        // A word without its text cannot be told apart from the others.
        if (item.expected.empty()) {
            continue;
        }
        WordTeaching& word = words_[item.expected];
        word.shown = item.expected;
        // The recorder gives a word its reading once it is typed to the end: a word without one
        // is the one the challenge stopped at.
        const auto perKanaRecorded = secondsPerKana(item, detail);
        for (const auto& key : detail.wrongKeys) {
            // By the key itself, whatever the shift keys held made it report.
            const int code = platform::pc98::physicalKeyCode(static_cast<std::uint8_t>(key.code));
            for (auto* tally : {&word.wrongByCode, &wrongByCode_}) {
                WrongKey& counted = (*tally)[code];
                counted.code = code;
                if (counted.typed.empty()) {
                    counted.typed = key.name;
                }
                ++counted.count;
            }
        }
        word.wrongKeys += static_cast<int>(detail.wrongKeys.size());
        if (!perKanaRecorded) {
            ++word.left;
            continue;
        }
        ++word.typed;
        const double perKana = std::clamp(*perKanaRecorded, 0.0, 6553.5);
        word.tenthsPerKana.push_back(static_cast<std::uint16_t>(std::lround(perKana * 10)));
        // Records come in any order: the latest is the one of the latest time (of one record, the
        // later question).
        if (word.typed == 1 || record.time >= word.latestTime) {
            word.latestTime = record.time;
            word.reading = detail.reading;
            word.latestSecondsPerKana = *perKanaRecorded;
            word.latestWrongKeys = static_cast<int>(detail.wrongKeys.size());
        }
    }
}

std::vector<WordTeaching> WordResults::words() const {
    // Each word's order keys worked out once: a median copies and partly sorts every typing of the
    // word, too much to do again at every comparison of a long history's words.
    struct Ranked {
        double wrongPerTyping;
        double medianPerKana;
        const WordTeaching* word;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(words_.size());
    for (const auto& [shown, word] : words_) {
        ranked.push_back(
            {word.wrongKeysPerTyping().value_or(0), word.medianSecondsPerKana().value_or(0), &word});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.wrongPerTyping != b.wrongPerTyping) {
            return a.wrongPerTyping > b.wrongPerTyping;
        }
        return a.medianPerKana > b.medianPerKana;
    });
    std::vector<WordTeaching> result;
    result.reserve(ranked.size());
    for (const Ranked& entry : ranked) {
        result.push_back(*entry.word);
    }
    return result;
}

std::vector<std::pair<std::string, int>> WordResults::wordsWrongAt(int code, std::size_t most) const {
    std::vector<std::pair<std::string, int>> found;
    for (const auto& [shown, word] : words_) {
        if (const auto key = word.wrongByCode.find(code); key != word.wrongByCode.end()) {
            found.emplace_back(shown, key->second.count);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (found.size() > most) {
        found.resize(most);
    }
    return found;
}

}  // namespace report
