/*
 * Sums up a learner's history record by record: add() filters by date, keeps one point per record
 * and feeds the tallies per key and per word, while the const getters work their answers out of
 * those on request. Per-key counts are held by kind and under the question's line, and keys()
 * merges them into one list. The points stand in the order added until finish() has run, so
 * whatever reads them from the newest backwards, such as lastPractice(), must come after it. The
 * date helpers compare dates as YYYY-MM-DD text.
 */
#include "programs/report/learner_digest.h"

#include <algorithm>

namespace report {

// Checks the form and the ranges, not the length of the month: 2026-02-31 is accepted, and as a
// bound compared as text it still falls after every day of February.
bool isDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // The length was checked first, so these positions exist; the digits are checked before the
    // sums below, which rely on them.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Relies on the formatted time beginning with the ten characters of the date.
std::string localDate(std::int64_t time, int utcOffsetMinutes) {
    return learners::formatLocalTime(time, utcOffsetMinutes).substr(0, 10);
}

bool DateRange::contains(const learners::ChallengeRecord& record) const {
    // With both ends open no date is formatted, which spares that work for each record of a long
    // history.
    if (!since && !until) {
        return true;
    }
    // Dates of one form compare as text.
    const std::string date = localDate(record.time, record.utcOffsetMinutes);
    return (!since || date >= *since) && (!until || date <= *until);
}

// Walks the buckets until half of the right answers are passed. With answers of 2, 3, 3 and 9
// seconds, middle is 2; seen is 1 after bucket 2 and 3 after bucket 3, so the median is 3.
std::optional<int> KeyTeaching::medianSeconds() const {
    if (answeredRight == 0) {
        return std::nullopt;
    }
    // The lower median of the counted answers.
    const int middle = (answeredRight + 1) / 2;
    int seen = 0;
    for (std::size_t s = 0; s < rightSeconds.size(); ++s) {
        seen += rightSeconds[s];
        if (seen >= middle) {
            return static_cast<int>(s);
        }
    }
    // Not reached while the buckets add up to answeredRight, which add() and merge() keep so by
    // raising both together.
    return static_cast<int>(rightSeconds.size() - 1);
}

std::vector<std::pair<std::string, int>> KeyTeaching::confusions(std::size_t most) const {
    std::vector<std::pair<std::string, int>> pairs(pressedInstead.begin(), pressedInstead.end());
    // The pairs come from a map and so by name; the stable sort keeps that order among equal
    // counts.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (pairs.size() > most) {
        pairs.resize(most);
    }
    return pairs;
}

void KeyTeaching::merge(const KeyTeaching& other) {
    // The first code found stays. The name in expected is left alone, so the caller sets it, as
    // keys() does.
    if (!code) {
        code = other.code;
    }
    asked += other.asked;
    wrongAnswers += other.wrongAnswers;
    answeredRight += other.answeredRight;
    for (const auto& [name, count] : other.pressedInstead) {
        pressedInstead[name] += count;
    }
    // Adding bucket by bucket keeps the median of the merged key exact, which merging two medians
    // could not.
    for (std::size_t s = 0; s < rightSeconds.size(); ++s) {
        rightSeconds[s] += other.rightSeconds[s];
    }
}

void LearnerDigest::add(const learners::ChallengeRecord& record) {
    // Tested before anything is counted, so that points, confidence, words and keys all cover the
    // same records.
    if (!range_.contains(record)) {
        return;
    }
    ChallengePoint point{record};
    // A drill has no level to reach.
    point.levelReached =
        record.outcome == learners::Outcome::PASS && hasLevels(record.kind) ? record.level + 1 : record.level;
    point.wordsTyped = static_cast<int>(
        std::count_if(record.wordDetails.begin(), record.wordDetails.end(),
                      [](const learners::WordDetail& word) { return !word.reading.empty(); }));
    if (record.kind == KIND_WORDS) {
        point.words =
            std::make_shared<const WordsOfChallenge>(WordsOfChallenge{record.items, record.wordDetails});
    }
    if (record.outcome == learners::Outcome::FAIL) {
        // A limit just met is not missed: only going over it counts. ERRORS is also the answer
        // when neither limit was passed.
        const bool time = record.seconds > record.timeLimit;
        const bool errors = record.wrong > record.errorLimit;
        point.failedBy = time && errors ? FailedBy::BOTH : time ? FailedBy::TIME : FailedBy::ERRORS;
    }
    points_.push_back(std::move(point));
    confidence_.add(record);
    words_.add(record);

    const auto kind = static_cast<std::size_t>(record.kind);
    // A kind without a place in keys_ still has its point and its part in the other tallies, but
    // no counts per key.
    if (kind >= keys_.size()) {
        return;
    }
    auto& keys = keys_[kind];
    for (const auto& question : record.items) {
        KeyTeaching& key = keys[question.expected];
        if (key.asked == 0) {
            key.expected = question.expected;
        }
        ++key.asked;
        // Every key but the last was wrong; the last is the right one when it has the question's
        // name (an abandoned question ends on a wrong key, or none).
        const bool answered = !question.keys.empty() && question.keys.back().name == question.expected;
        // For the question A, the keys S, D, A give two wrong keys and a right answer; S, D alone
        // give two wrong keys and no answer.
        const std::size_t wrongKeys = question.keys.size() - (answered ? 1 : 0);
        for (std::size_t k = 0; k < question.keys.size(); ++k) {
            // Done for wrong keys too, as this is how a key never answered right gets its code;
            // the first code seen for a name stays.
            codeOfName_.try_emplace(question.keys[k].name, question.keys[k].code);
            if (k < wrongKeys) {
                ++key.pressedInstead[question.keys[k].name];
            }
        }
        key.wrongAnswers += static_cast<int>(wrongKeys);
        if (answered) {
            ++key.answeredRight;
            key.code = question.keys.back().code;
            // Keeps the index within the array: a negative time counts as 0 and 300 seconds go
            // into bucket 120, the last.
            const auto seconds = static_cast<std::size_t>(std::clamp<std::int64_t>(
                question.seconds, 0, static_cast<std::int64_t>(SECONDS_BUCKETS - 1)));
            ++key.rightSeconds[seconds];
        }
    }
}

void LearnerDigest::finish() {
    const auto earlier = [](const ChallengePoint& a, const ChallengePoint& b) { return a.time < b.time; };
    // A history is appended in time order, so this is nearly always so already; a sort would take
    // a buffer of half the points.
    if (!std::is_sorted(points_.begin(), points_.end(), earlier)) {
        // Stable, so records of the same second keep the order in which they were added.
        std::stable_sort(points_.begin(), points_.end(), earlier);
    }
}

int LearnerDigest::challenges() const {
    return static_cast<int>(std::count_if(points_.begin(), points_.end(),
                                          [](const ChallengePoint& p) { return p.isChallenge(); }));
}

int LearnerDigest::passed() const {
    return static_cast<int>(std::count_if(points_.begin(), points_.end(), [](const ChallengePoint& p) {
        return p.outcome == learners::Outcome::PASS;
    }));
}

bool LearnerDigest::has(ChallengeKind kind) const {
    return std::any_of(points_.begin(), points_.end(),
                       [&](const ChallengePoint& p) { return p.kind == kind; });
}

std::optional<std::int64_t> LearnerDigest::lastPractice() const {
    // Goes from the newest point back past levels set by the teacher, which are no practice.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        if (it->isChallenge()) {
            return it->time;
        }
    }
    return std::nullopt;
}

std::vector<KeyTeaching> LearnerDigest::keys(std::optional<ChallengeKind> kind) const {
    // An ordered map, so that the stable sort below leaves keys with equally many wrong answers in
    // order of name.
    std::map<std::string, KeyTeaching> merged;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (kind && static_cast<std::size_t>(*kind) != k) {
            continue;
        }
        for (const auto& [name, key] : keys_[k]) {
            KeyTeaching& into = merged[name];
            into.expected = name;
            into.merge(key);
        }
    }
    std::vector<KeyTeaching> result;
    result.reserve(merged.size());
    for (auto& [name, key] : merged) {
        // No right answer gave this key a code, so it is looked up among all keys pressed, of
        // whatever kind; it stays empty if the key was never pressed.
        if (!key.code) {
            if (const auto known = codeOfName_.find(name); known != codeOfName_.end()) {
                key.code = known->second;
            }
        }
        result.push_back(std::move(key));
    }
    std::stable_sort(result.begin(), result.end(), [](const KeyTeaching& a, const KeyTeaching& b) {
        return a.wrongAnswers > b.wrongAnswers;
    });
    return result;
}

}  // namespace report
