#pragma once
// Words given to an audio output at a learner's pace and what the device then played: each
// word a 100 ms run of a constant level, so a recording of the device shows at once whether a
// word was cut, broken or late.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/voice/speech_audio_source.h"
#include "tests/support/square_wave_measurement.h"

namespace test_support {

using WordClock = std::chrono::steady_clock;

/// Samples in one word: 100 ms.
constexpr std::size_t WORD_SAMPLES = 4800;

/// Gives a word and waits until the device has taken it.
inline WordClock::time_point say(platform::SpeechAudioSource& speech) {
    const std::vector<float> word(WORD_SAMPLES, 0.5f);
    const auto given = WordClock::now();
    EXPECT_EQ(speech.write(word, speech.generation()), word.size());
    while (speech.pendingSamples() > 0 && WordClock::now() - given < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return given;
}

/// Gives a second of sound and waits, ten seconds at most, until the output has taken it all (an
/// output whose device is gone takes it into nowhere, at the pace it would be heard). How long
/// that took; the samples left are speech.pendingSamples().
inline WordClock::duration takeASecond(platform::SpeechAudioSource& speech) {
    const std::vector<float> sentence(48000, 0.5f);
    EXPECT_EQ(speech.write(sentence, speech.generation()), sentence.size());
    const auto given = WordClock::now();
    while (speech.pendingSamples() > 0 && WordClock::now() - given < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WordClock::now() - given;
}

/// Words as the device played them: each whole, and as far apart as they were given, from the
/// second on (a device playing nowhere may take a while to start taking samples at its pace).
inline void expectPlayedAsGiven(const std::vector<float>& played,
                                const std::vector<WordClock::time_point>& given) {
    const auto runs = test_support::soundRuns(played);
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
    // `" " + std::to_string(...)`, which inserts into the temporary's front.
    std::string heard;
    for (const auto& run : runs) {
        heard.append(" ").append(std::to_string(run.start)).append("+").append(std::to_string(run.length));
    }
    ASSERT_EQ(runs.size(), given.size())
        << "words broken or lost on the device; heard (start+length):" << heard;
    for (std::size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(runs[i].length, WORD_SAMPLES) << "word " << i << " was cut or broken";
        if (i > 1) {
            const double givenApart = std::chrono::duration<double>(given[i] - given[1]).count();
            const double playedApart = static_cast<double>(runs[i].start - runs[1].start) / 48000.0;
            EXPECT_NEAR(playedApart, givenApart, 0.05) << "word " << i << " came late";
        }
    }
}

/// Words given in pairs: one once the output has gone quiet (waitUntilQuiet, false when it
/// never did), another a moment after it, while the output still plays silence.
struct WordsGiven {
    std::vector<WordClock::time_point> given;
    std::vector<bool> afterPause;
};

template <typename WaitUntilQuiet>
WordsGiven giveWordsAfterPausesAndAMomentAfter(platform::SpeechAudioSource& speech,
                                               WaitUntilQuiet waitUntilQuiet, int pairs = 3) {
    WordsGiven words;
    for (int i = 0; i < pairs; ++i) {
        EXPECT_TRUE(waitUntilQuiet()) << "the output never went quiet";
        words.given.push_back(say(speech));
        words.afterPause.push_back(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        words.given.push_back(say(speech));
        words.afterPause.push_back(false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // played out
    return words;
}

/// How much later than the words given after a pause the others were heard after being given
/// (each word's lag against the first word's: the soonest of the others against the median of
/// those after a pause), in ms. The device's clock and this one run at the same pace.
inline double extraLagMs(const std::vector<float>& played, const std::vector<WordClock::time_point>& given,
                         const std::vector<bool>& afterPause) {
    const auto runs = test_support::soundRuns(played);
    std::vector<double> pausedLags;
    std::vector<double> otherLags;
    for (std::size_t i = 0; i < runs.size() && i < given.size(); ++i) {
        const double playedAt = static_cast<double>(runs[i].start - runs[0].start) / 48000.0;
        const double lag = playedAt - std::chrono::duration<double>(given[i] - given[0]).count();
        (afterPause[i] ? pausedLags : otherLags).push_back(lag * 1000.0);
    }
    if (pausedLags.empty() || otherLags.empty()) {
        return 0.0;
    }
    std::sort(pausedLags.begin(), pausedLags.end());
    std::sort(otherLags.begin(), otherLags.end());
    return otherLags.front() - pausedLags[pausedLags.size() / 2];
}

}  // namespace test_support
