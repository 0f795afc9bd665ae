/*
 * Plays each numbered sound effect on a player whose device logs what it is given, and compares
 * the logged tones and rests with a table. The tempo is one static value that effects and tunes
 * share: an effect that sounds leaves its own tempo behind, and one that stays silent leaves the
 * value alone. The tests therefore set or know the tempo before a call and look at it afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devices/headless/headless_beeper.h"
#include "sound/beep_base.h"
#include "sound/effects.h"
#include "sound/tune.h"
#include "tests/sound/headless_events.h"

namespace {

using Events = HeadlessPlayerTest::Events;

class Effects : public HeadlessPlayerTest {
  protected:
    // recording clears the log first, so the result holds this effect's events and none from the
    // one before.
    Events playing(std::int16_t number) {
        return recording([&] { playEffect(number); });
    }
};

// What each effect sounds as: frequency / milliseconds of each tone, and the rests, in order.
const std::vector<Events> SOUNDS_AS = {
    /* 0 */ {tone(560, 40), tone(705, 40), tone(839, 40)},
    /* 1 */ {tone(70, 100)},
    /* 2 */ {tone(70, 5), tone(1333, 40), tone(800, 20), tone(266, 5)},
    /* 3 */ {tone(419, 20), rest(20), tone(419, 40)},
    /* 4 */ {tone(78, 20), rest(20), tone(70, 20)},
    /* 5 */ {tone(93, 20), rest(20), tone(88, 20)},
    /* 6 */ {tone(70, 6), tone(2000, 6), tone(1400, 6), tone(800, 6), tone(200, 6)},
    /* 7 */ {tone(1057, 40)},
    /* 8 */ {tone(70, 240)},
    /* 9 */ {tone(628, 20), rest(20), tone(1057, 40)},
    /* 10 */ {tone(747, 5), rest(5), tone(747, 5)},
    /* 11 */ {tone(747, 40), rest(20), tone(93, 80)},
    /* 12 */ {tone(70, 120), tone(2000, 60), tone(1000, 60)},
    /* 13 */ {tone(941, 40)},
    /* 14 */ {tone(941, 20), tone(839, 20)},
    /* 15 */ {tone(235, 5)},
    /* 16 */ {tone(235, 50), tone(280, 50), tone(264, 50)},
    /* 17 */ {},
    /* 18 */ {},
    /* 19 */ {tone(176, 1)},
    /* 20 */ {tone(176, 50), tone(209, 50)},
    /* 21 */ {tone(176, 50), tone(70, 50)},
    /* 22 */ {tone(747, 10)},
    /* 23 */ {tone(747, 5), tone(560, 5)},
    /* 24 */ {tone(705, 10), tone(839, 10), tone(1057, 10)},
    /* 25 */ {tone(176, 50), tone(235, 50)},
    /* 26 */ {tone(176, 100)},
    /* 27 */ {tone(157, 10)},
    /* 28 */ {tone(157, 20), tone(373, 20)},
    /* 29 */ {tone(176, 3), tone(2000, 3), tone(1400, 3), tone(800, 3), tone(200, 3)},
    /* 30 */ {tone(176, 30), tone(839, 30)},
    /* 31 */ {tone(528, 2), tone(2000, 2), tone(1400, 2), tone(800, 2), tone(200, 2)},
    /* 32 */ {tone(705, 10)},
    /* 33 */ {tone(176, 30), tone(70, 30)},
    /* 34 */ {tone(705, 30)},
    /* 35 */ {tone(705, 30)},
    /* 36 */ {tone(705, 30), tone(839, 30), tone(1120, 30)},
    /* 37 */ {tone(280, 30), tone(140, 60)},
    /* 38 */ {tone(314, 60)},
    /* 39 */ {tone(1057, 10)},
    /* 40 */ {tone(470, 10)},
};

TEST_F(Effects, EveryRowSoundsAsListed) {
    ASSERT_EQ(SOUNDS_AS.size(), 41u);
    for (std::int16_t number = 0; number <= 40; ++number) {
        // Set anew for each effect, because the one before may have changed it; 77 surviving shows
        // that a silent row did not touch it.
        beep_base::tempo = 77;
        EXPECT_EQ(playing(number), SOUNDS_AS[static_cast<std::size_t>(number)]) << "effect " << number;
        if (SOUNDS_AS[static_cast<std::size_t>(number)].empty()) {
            EXPECT_EQ(beep_base::tempo, 77) << "silent effect " << number << " keeps the tempo";
        }
    }
}

TEST_F(Effects, NumbersOutsideTheTableAreSilentAndKeepTheTempo) {
    beep_base::tempo = 77;
    // The first number past the table's 0 to 40, the first below it, and both ends of the 16-bit
    // range.
    for (const std::int16_t number :
         {std::int16_t{41}, std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{32767}}) {
        EXPECT_EQ(playing(number), Events{}) << "effect " << number;
        EXPECT_EQ(beep_base::tempo, 77);
    }
}

TEST_F(Effects, SoundOffSilencesEveryEffectAndKeepsTheTempo) {
    setSoundEnabled(0);
    for (std::int16_t number = 0; number <= 40; ++number) {
        EXPECT_EQ(playing(number), Events{}) << "effect " << number;
    }
    // 100 is the tempo the fixture built the player with.
    EXPECT_EQ(beep_base::tempo, 100);
    EXPECT_EQ(clock.elapsedMs(), 0u);
}

TEST_F(Effects, EachSetsItsTempoForLaterTunes) {
    playEffect(12);
    EXPECT_EQ(beep_base::tempo, 60);
    // playEffect was called without recording, so effect 12's own tones are still in the log.
    log.clear();
    // At 60 ms a unit, C1(1) lasts 60 ms.
    playTune("C1(1)");
    EXPECT_EQ(log.events(), Events{tone(140, 60)});
    playEffect(2);  // the long sweep leaves the tune's tempo of 5
    EXPECT_EQ(beep_base::tempo, 5);
}

TEST_F(Effects, WithoutAPlayerNothingHappens) {
    // Effect 8 normally sounds for 240 ms, so an empty log here comes from the missing player and
    // not from a silent row.
    beeper = nullptr;
    EXPECT_EQ(playing(8), Events{});
}

}  // namespace
