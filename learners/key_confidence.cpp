#include "learners/key_confidence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace learners {

namespace {

double speedOf(double medianSeconds) {
    const double speed =
        (CONFIDENCE_SLOW_SECONDS - medianSeconds) / (CONFIDENCE_SLOW_SECONDS - CONFIDENCE_FAST_SECONDS);
    return std::clamp(speed, 0.0, 1.0);
}

}  // namespace

void KeyConfidenceTally::add(const ChallengeRecord& record) {
    // A words challenge's questions are words, and its keys are typed, not answers to a key.
    if (record.kind == KIND_WORDS) {
        return;
    }
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const QuestionRecord& question = record.items[i];
        if (question.keys.empty()) {
            continue;
        }
        // The last question of a stopped challenge has no right key: it was never answered.
        const bool answered = record.outcome != Outcome::ABORT || i + 1 < record.items.size();
        if (!answered) {
            continue;
        }
        auto& kept = answers_[question.expected];
        const Answer answer{record.time, added_++, question.keys.size() == 1, question.seconds};
        // In file order every answer is the newest; otherwise it goes where its time puts it.
        kept.insert(std::upper_bound(kept.begin(), kept.end(), answer), answer);
        if (kept.size() > CONFIDENCE_KEPT_ANSWERS) {
            kept.pop_front();
        }
        ++counts_[question.expected];
    }
}

KeyConfidence KeyConfidenceTally::of(const std::string& key) const {
    KeyConfidence figures;
    figures.key = key;
    const auto found = answers_.find(key);
    if (found == answers_.end()) {
        return figures;
    }
    const std::deque<Answer>& kept = found->second;
    figures.samples = counts_.at(key);
    // The newest answer weighs 1, each older one less by the half-life.
    std::vector<std::pair<std::int64_t, double>> secondsByWeight;
    double total = 0;
    double right = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const double age = static_cast<double>(kept.size() - 1 - i);
        const double weight = std::pow(0.5, age / CONFIDENCE_HALF_LIFE_ANSWERS);
        total += weight;
        right += kept[i].rightAtOnce ? weight : 0.0;
        secondsByWeight.emplace_back(kept[i].seconds, weight);
    }
    std::sort(secondsByWeight.begin(), secondsByWeight.end());
    double below = 0;
    for (const auto& [seconds, weight] : secondsByWeight) {
        below += weight;
        if (below >= total / 2) {
            figures.medianSeconds = static_cast<double>(seconds);
            break;
        }
    }
    figures.accuracy = right / total;
    figures.confidence = figures.accuracy * (0.5 + 0.5 * speedOf(figures.medianSeconds));
    return figures;
}

std::vector<KeyConfidence> KeyConfidenceTally::result() const {
    std::vector<KeyConfidence> all;
    all.reserve(answers_.size());
    for (const auto& [key, kept] : answers_) {
        all.push_back(of(key));
    }
    std::stable_sort(all.begin(), all.end(), [](const KeyConfidence& a, const KeyConfidence& b) {
        if (a.enoughSamples() != b.enoughSamples()) {
            return a.enoughSamples();
        }
        if (!a.enoughSamples()) {
            return a.samples < b.samples;
        }
        return a.confidence < b.confidence;
    });
    return all;
}

}  // namespace learners
