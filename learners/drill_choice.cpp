#include "learners/drill_choice.h"

#include <algorithm>
#include <random>

namespace learners {

namespace {

/// The weight of a key whose figures mean little yet: as a key half sure.
constexpr double UNSURE_WEIGHT = 0.3;
/// A met key without answers while the known keys are still unsure: rarely, not never.
constexpr double NEW_KEY_WEIGHT = 0.02;
/// Even a sure key comes up now and then, so that it stays sure.
constexpr double SURE_KEY_WEIGHT = 0.05;

}  // namespace

double drillWeight(const KeyConfidence& figures, bool knownKeysAreSure) {
    if (figures.samples == 0) {
        return knownKeysAreSure ? UNSURE_WEIGHT : NEW_KEY_WEIGHT;
    }
    if (!figures.enoughSamples()) {
        return UNSURE_WEIGHT;
    }
    const double doubt = 1.0 - figures.confidence;
    return SURE_KEY_WEIGHT + doubt * doubt;
}

std::vector<std::string> chooseDrill(const std::vector<std::string>& met, const KeyConfidenceTally& tally,
                                     std::size_t count, std::uint32_t seed) {
    std::vector<std::string> keys = met;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.empty()) {
        return {};
    }
    std::vector<KeyConfidence> figures;
    double sureSum = 0;
    int answered = 0;
    for (const std::string& key : keys) {
        figures.push_back(tally.of(key));
        if (figures.back().enoughSamples()) {
            sureSum += figures.back().confidence;
            ++answered;
        }
    }
    const bool knownKeysAreSure = answered == 0 || sureSum / answered >= DRILL_KNOWN_KEYS_SURE;
    std::vector<double> weights;
    for (const KeyConfidence& key : figures) {
        weights.push_back(drillWeight(key, knownKeysAreSure));
    }

    std::mt19937 random(seed);
    std::vector<std::string> drill;
    std::vector<std::size_t> picked;
    std::vector<std::size_t> times(keys.size(), 0);
    const std::size_t mostOfOneKey = std::max<std::size_t>(1, count / 2);
    while (drill.size() < count) {
        const auto allowed = [&](bool keepRuns) {
            std::vector<double> now = weights;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const bool thirdInARow =
                    picked.size() >= 2 && picked[picked.size() - 1] == k && picked[picked.size() - 2] == k;
                if ((keepRuns && thirdInARow) || times[k] >= mostOfOneKey) {
                    now[k] = 0;
                }
            }
            return now;
        };
        const auto none = [](const std::vector<double>& w) {
            return std::all_of(w.begin(), w.end(), [](double x) { return x == 0; });
        };
        // Too few keys for both rules: a run of three comes before one key taking more than
        // half, and with a single key, that key is the drill.
        std::vector<double> now = allowed(true);
        if (none(now)) {
            now = allowed(false);
        }
        if (none(now)) {
            now.assign(keys.size(), 1.0);
        }
        std::discrete_distribution<std::size_t> pick(now.begin(), now.end());
        const std::size_t k = pick(random);
        picked.push_back(k);
        ++times[k];
        drill.push_back(keys[k]);
    }
    return drill;
}

}  // namespace learners
