// What the drill and the report take from a history: how sure a learner is of each key, and
// which keys a drill asks for.

#include "learners/key_confidence.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "learners/drill_choice.h"

namespace {

using learners::ChallengeRecord;
using learners::Outcome;
using learners::QuestionRecord;

/// One answer: right at the first key or after a wrong one, and its seconds.
struct Answer {
    // A bare pointer, not a copy, so the string it points to has to outlive the answer.
    const char* key;
    bool rightAtOnce;
    int seconds;
};

// Packs the answers into one challenge, in the order given. Every question ends with its expected
// key, so it counts as answered. The time and the kind stay at the record's defaults, and a test
// that depends on either sets it on the returned record.
ChallengeRecord challengeOf(const std::vector<Answer>& answers, Outcome outcome = Outcome::PASS) {
    ChallengeRecord record;
    record.outcome = outcome;
    for (const Answer& answer : answers) {
        QuestionRecord question{answer.key, {}, answer.seconds};
        if (!answer.rightAtOnce) {
            // The wrong key goes in front of the expected one. A miss therefore shows in the first
            // key of the list, not in whether the right key was found in the end.
            question.keys.push_back({"ﾑ", 0x2F});
        }
        question.keys.push_back({answer.key, 0x1D});
        record.items.push_back(question);
    }
    return record;
}

std::vector<Answer> times(int n, Answer answer) {
    return std::vector<Answer>(static_cast<std::size_t>(n), answer);
}

TEST(KeyConfidence, FromSmallHistories) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int samples;
        double accuracy;
        double medianSeconds;
        // The expected values fit accuracy × (0.5 + 0.5 × speed), where speed falls from 1 at 1 s
        // to 0 at 6 s. For 3 s the speed is 0.6, which gives 0.8. For 7 s it stays at 0 and leaves
        // 0.5, so a slow key that is always right still keeps half.
        double confidence;
        bool enough;
    };
    std::vector<Answer> oftenWrong = times(3, {"k", false, 2});
    // Two of the six answers are right at once, a plain share of one third. The bounds 0.2 and 0.6
    // below leave room for newer answers weighing more.
    oftenWrong.insert(oftenWrong.end(), {{"k", true, 2}, {"k", false, 3}, {"k", true, 2}});
    const Case cases[] = {
        {"always right and fast", times(5, {"a", true, 1}), 5, 1.0, 1.0, 1.0, true},
        {"right at once but slow", times(5, {"s", true, 7}), 5, 1.0, 7.0, 0.5, true},
        // Half way between fast (1 s) and slow (6 s): speed ½.
        {"right, middling speed", times(4, {"d", true, 3}), 4, 1.0, 3.0, 0.8, true},
        {"never right at once", times(4, {"f", false, 1}), 4, 0.0, 1.0, 0.0, true},
        {"too few answers", times(2, {"j", false, 5}), 2, 0.0, 5.0, 0.0, false},
    };
    for (const Case& c : cases) {
        learners::KeyConfidenceTally tally;
        tally.add(challengeOf(c.answers));
        // All answers of a case share one key, so the first one names the key to look up.
        const auto figures = tally.of(c.answers.front().key);
        EXPECT_EQ(figures.samples, c.samples) << c.what;
        EXPECT_NEAR(figures.accuracy, c.accuracy, 1e-9) << c.what;
        EXPECT_NEAR(figures.medianSeconds, c.medianSeconds, 1e-9) << c.what;
        EXPECT_NEAR(figures.confidence, c.confidence, 1e-9) << c.what;
        EXPECT_EQ(figures.enoughSamples(), c.enough) << c.what;
    }
    learners::KeyConfidenceTally wrongOften;
    wrongOften.add(challengeOf(oftenWrong));
    const auto k = wrongOften.of("k");
    EXPECT_GT(k.accuracy, 0.2);
    EXPECT_LT(k.accuracy, 0.6);
    EXPECT_LT(k.confidence, 0.5);
}

TEST(KeyConfidence, AWordsChallengeSaysNothingOfHowSureAKeyIs) {
    // The single key "a" stands beside the word so that the kind of the challenge, not the length
    // of the expected text, has to keep both out.
    ChallengeRecord words = challengeOf({{"a", false, 9}, {"さかな", false, 9}});
    words.kind = KIND_WORDS;
    learners::KeyConfidenceTally tally;
    tally.add(words);
    EXPECT_TRUE(tally.result().empty());
}

TEST(KeyConfidence, NewerAnswersWeighMoreAndAStoppedQuestionIsNoAnswer) {
    learners::KeyConfidenceTally tally;
    tally.add(challengeOf(times(10, {"g", false, 4})));
    // Neither record has its time set, so the one added later has to count as the newer.
    tally.add(challengeOf(times(10, {"g", true, 1})));
    const auto learnt = tally.of("g");
    EXPECT_EQ(learnt.samples, 20);
    // Unweighted this would be one half.
    EXPECT_GT(learnt.accuracy, 0.6);
    // Ten answers took 4 s and ten took 1 s, so a plain median would lie between them at 2.5. The
    // greater weight of the newer half brings it to exactly 1.
    EXPECT_EQ(learnt.medianSeconds, 1.0);

    // Records read out of order (as in parallel batches) count by their challenge's time.
    ChallengeRecord older = challengeOf(times(10, {"g", false, 4}));
    ChallengeRecord newer = challengeOf(times(10, {"g", true, 1}));
    older.time = 100;
    newer.time = 200;
    learners::KeyConfidenceTally backwards;
    backwards.add(newer);
    backwards.add(older);
    // The same figures as without times: what counts is the order of the challenges, not the 100
    // seconds between them. The tolerance allows for sums made in another order.
    EXPECT_NEAR(backwards.of("g").accuracy, learnt.accuracy, 1e-12);
    EXPECT_EQ(backwards.of("g").medianSeconds, learnt.medianSeconds);

    learners::KeyConfidenceTally stopped;
    ChallengeRecord aborted = challengeOf({{"h", true, 1}, {"h", true, 1}});
    aborted.outcome = Outcome::ABORT;
    // The last question now holds a wrong key and no right one, as when a learner leaves in the
    // middle of it. Counted as an answer, it would make two samples and pull the accuracy below 1.
    aborted.items.back().keys = {{"ﾑ", 0x2F}};
    stopped.add(aborted);
    EXPECT_EQ(stopped.of("h").samples, 1);
    EXPECT_EQ(stopped.of("h").accuracy, 1.0);
}

TEST(KeyConfidence, KeysComeWeakestFirstWithTheBarelyKnownLast) {
    learners::KeyConfidenceTally tally;
    std::vector<Answer> answers = times(4, {"sure", true, 1});
    for (const Answer& a : times(4, {"weak", false, 4})) {
        answers.push_back(a);
    }
    // One quick right answer would rank level with "sure" by confidence alone. Having too few
    // samples is what puts this key at the end.
    answers.push_back({"new", true, 1});
    for (const Answer& a : times(4, {"slow", true, 6})) {
        answers.push_back(a);
    }
    tally.add(challengeOf(answers));
    std::vector<std::string> order;
    for (const auto& key : tally.result()) {
        order.push_back(key.key);
    }
    // The first three go by confidence: 0 for never right at once, 0.5 for right but 6 s slow, 1
    // for right and fast.
    EXPECT_EQ(order, (std::vector<std::string>{"weak", "slow", "sure", "new"}));
}

TEST(DrillChoice, WeakKeysComeMoreOftenAndUnmetKeysNever) {
    learners::KeyConfidenceTally tally;
    std::vector<Answer> answers;
    const std::vector<std::string> weak = {"f", "j"};
    const std::vector<std::string> sure = {"a", "s", "d", "k", "l", ";"};
    // The reference matters. Answer stores only the c_str() pointer, and a copy of the key would
    // be gone after each pass, while the strings in the vector last to the end of the test.
    for (const auto& key : weak) {
        for (const Answer& a : times(6, {key.c_str(), false, 5})) {
            answers.push_back(a);
        }
    }
    for (const auto& key : sure) {
        for (const Answer& a : times(6, {key.c_str(), true, 1})) {
            answers.push_back(a);
        }
    }
    // Weaker than any, but from a level the learner has not reached.
    for (const Answer& a : times(6, {"g", false, 9})) {
        answers.push_back(a);
    }
    tally.add(challengeOf(answers));
    // The keys a drill may draw from. "g" is left out although the tally knows it, and "fresh" is
    // put in although the tally has no answers for it.
    std::vector<std::string> met = weak;
    met.insert(met.end(), sure.begin(), sure.end());
    met.push_back("fresh");
    std::map<std::string, int> drawn;
    // One drill depends on its seed, so the shares are judged over fifty drills together, while
    // the limits on repeats are checked in each.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto drill = learners::chooseDrill(met, tally, learners::DRILL_QUESTIONS, seed);
        ASSERT_EQ(drill.size(), learners::DRILL_QUESTIONS);
        std::map<std::string, int> inThisDrill;
        for (std::size_t i = 0; i < drill.size(); ++i) {
            ++drawn[drill[i]];
            ++inThisDrill[drill[i]];
            // The index is unsigned, so i - 2 would wrap round for the first two questions.
            if (i > 1) {
                EXPECT_FALSE(drill[i] == drill[i - 1] && drill[i] == drill[i - 2])
                    << "seed " << seed << " at " << i;
            }
        }
        for (const auto& [key, n] : inThisDrill) {
            EXPECT_LE(n, 10) << key << ", seed " << seed;
        }
    }
    EXPECT_EQ(drawn.count("g"), 0u);
    int weakDrawn = 0;
    int sureDrawn = 0;
    for (const auto& key : weak) {
        weakDrawn += drawn[key];
    }
    for (const auto& key : sure) {
        sureDrawn += drawn[key];
    }
    // Two weak keys of eight answered: about four questions in five.
    EXPECT_GT(weakDrawn, 3 * sureDrawn);
    // A met key without answers waits while the known keys are unsure, but is not shut out.
    EXPECT_LT(drawn["fresh"], sureDrawn / 3);
    // The seed alone decides the draw: the same keys, tally and seed give the same drill again.
    EXPECT_EQ(learners::chooseDrill(met, tally, 20, 7), learners::chooseDrill(met, tally, 20, 7));
    EXPECT_TRUE(learners::chooseDrill({}, tally, 20, 7).empty());
    // One key met: it is the whole drill.
    EXPECT_EQ(learners::chooseDrill({"f"}, tally, 3, 7), (std::vector<std::string>{"f", "f", "f"}));
}

TEST(DrillChoice, NewKeysJoinOnceTheKnownOnesAreSure) {
    learners::KeyConfidenceTally tally;
    tally.add(challengeOf(times(8, {"sure", true, 1})));
    const std::vector<std::string> met = {"sure", "fresh"};
    int fresh = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (const auto& key : learners::chooseDrill(met, tally, 20, seed)) {
            fresh += key == "fresh" ? 1 : 0;
        }
    }
    // With two keys, neither takes more than half of a drill.
    EXPECT_EQ(fresh, 200);
    // With a third key the limit no longer fixes the split, so the counts show the weights: keys
    // without answers now come before the one already sure.
    const std::vector<std::string> three = {"sure", "fresh", "other"};
    std::map<std::string, int> drawn;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (const auto& key : learners::chooseDrill(three, tally, 20, seed)) {
            ++drawn[key];
        }
    }
    EXPECT_GT(drawn["fresh"], drawn["sure"]);
    EXPECT_GT(drawn["other"], drawn["sure"]);
}

}  // namespace
