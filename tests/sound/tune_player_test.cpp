#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "devices/headless/headless_beeper.h"
#include "sound/beep_base.h"
#include "sound/tune.h"
#include "tests/sound/headless_events.h"

namespace {

using Events = HeadlessPlayerTest::Events;

class TunePlayer : public HeadlessPlayerTest {
  protected:
    Events playing(std::string_view text) {
        return recording([&] { playTune(text); });
    }
};

struct TuneCase {
    std::string_view text;
    Events sounds;  // at tempo 100
};

void PrintTo(const TuneCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class TuneText : public TunePlayer, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneText, SoundsAsTheLanguageSays) {
    EXPECT_EQ(playing(GetParam().text), GetParam().sounds) << "tune " << GetParam().text;
    EXPECT_FALSE(device.isSounding()) << "every tune ends with the beeper off";
}

INSTANTIATE_TEST_SUITE_P(
    OctaveDigitsAndLetters, TuneText,
    ::testing::Values(
        // A missing digit, a digit above 6 and one not directly after the letter give octave 0.
        TuneCase{"C(2)", {tone(70, 200)}}, TuneCase{"C7(2)", {tone(70, 200)}},
        TuneCase{"C 3(2)", {tone(70, 200)}},
        // The second C lies between the letter and '(' and is ignored.
        TuneCase{"CC3(1)", {tone(70, 100)}},
        // X, the parentheses and the 5 are skipped as ordinary characters.
        TuneCase{"X(5)C1(1)", {tone(140, 100)}},
        // e is F under another name.
        TuneCase{"e1(1)F1(1)", {tone(186, 100), tone(186, 100)}},
        TuneCase{"C0(1)F0(1)C1(1)A2(1)C3(1)B3(1)C4(1)",
                 {tone(70, 100), tone(93, 100), tone(140, 100), tone(470, 100), tone(560, 100),
                  tone(1057, 100), tone(1120, 100)}},
        // Octave 5 is the table itself; b is the C one octave below the C of its digit.
        TuneCase{"C5(1)c5(1)B5(1)", {tone(2240, 100), tone(2373, 100), tone(4229, 100)}},
        TuneCase{"b0(1)b3(1)b5(1)", {tone(35, 100), tone(280, 100), tone(1120, 100)}},
        TuneCase{"R(3)", {rest(300)}},
        TuneCase{"C1(1)R(1)D1(1)", {tone(140, 100), rest(100), tone(157, 100)}},
        // Duration 0: on and at once off.
        TuneCase{"C1(0)", {tone(140, 0)}}, TuneCase{"", {}}, TuneCase{"1 2 3 ) x", {}}));

INSTANTIATE_TEST_SUITE_P(
    Durations, TuneText,
    ::testing::Values(TuneCase{"T(200)F0(4)", {tone(93, 800)}},
                      // Products of 65536 or more wrap: 100 × 1000 − 65536.
                      TuneCase{"T(1000)C1(100)", {tone(140, 34464)}},
                      // Read as atol reads: white space, a sign, digits up to the first non-digit, else 0.
                      TuneCase{"C1( 2)", {tone(140, 200)}}, TuneCase{"C1(+2)", {tone(140, 200)}},
                      TuneCase{"C1(2x5)", {tone(140, 200)}}, TuneCase{"C1(x)", {tone(140, 0)}},
                      // A negative product is handed on as its unsigned 16 bits.
                      TuneCase{"R(-1)", {rest(65436)}}, TuneCase{"T(-1)C1(1)", {tone(140, 65535)}},
                      // The value itself keeps its low 16 bits first: 70000 is 4464, × 100 wraps to 53184.
                      TuneCase{"C1(70000)", {tone(140, 53184)}}));

INSTANTIATE_TEST_SUITE_P(
    BrokenTexts, TuneText,
    ::testing::Values(
        // A letter with no '(' after it, or a '(' with no ')': the text ends there.
        TuneCase{"C1(1)D1", {tone(140, 100)}}, TuneCase{"C1(1)D1(2", {tone(140, 100)}},
        TuneCase{"C1(1)R", {tone(140, 100)}},
        // Only 9 characters count: 123456789 (not 1234567890) keeps 52501, that is −13035,
        // × 100 wraps to 7220. Reading goes on after the ')'.
        TuneCase{"C1(1234567890)D1(1)", {tone(140, 7220), tone(157, 100)}},
        // Nothing between the parentheses is read as an item: "12345678E" gives 12345678, that
        // is 24910, × 100 wraps to 632; E1(1 is skipped up to the first ')'.
        TuneCase{"C1(12345678E1(1))D1(1)", {tone(140, 632), tone(157, 100)}},
        // A zero byte ends the text.
        TuneCase{std::string_view("C1(1)\0D1(1)", 11), {tone(140, 100)}}));

TEST_F(TunePlayer, TempoItemAloneSoundsNothingAndHoldsForLaterTunes) {
    EXPECT_EQ(playing("T(200)"), Events{});
    EXPECT_EQ(beep_base::tempo, 200);
    EXPECT_EQ(playing("C1(2)"), Events{tone(140, 400)});
    EXPECT_EQ(playing(""), Events{});
    EXPECT_EQ(beep_base::tempo, 200);
}

TEST_F(TunePlayer, SoundOffNeitherSoundsNorTouchesTheTempo) {
    playTune("T(50)");
    setSoundEnabled(0);
    EXPECT_EQ(playing("T(300)C1(1)"), Events{});
    EXPECT_EQ(beep_base::tempo, 50);
    EXPECT_EQ(clock.elapsedMs(), 0u);
    setSoundEnabled(1);
    EXPECT_EQ(playing("C1(1)"), Events{tone(140, 50)});
}

TEST_F(TunePlayer, WithoutAPlayerTunesAndTheSwitchDoNothing) {
    beeper = nullptr;
    EXPECT_EQ(playing("C1(1)"), Events{});
    setSoundEnabled(0);
    EXPECT_EQ(player->enabled, 1);
}

TEST_F(TunePlayer, ArpeggioFillsTheNoteWithWhole18MsCycles) {
    // G6(1) at tempo 100: 100 / 18 = 5 cycles of G2, E2, C2 at 6 ms each; the tempo comes back.
    Events fiveCycles;
    for (int cycle = 0; cycle < 5; ++cycle) {
        fiveCycles.insert(fiveCycles.end(), {tone(209, 6), tone(176, 6), tone(140, 6)});
    }
    EXPECT_EQ(playing("G6(1)"), fiveCycles);
    EXPECT_EQ(beep_base::tempo, 100);

    // The cycle count comes from the 16-bit product: 17 ms is no cycle, negative none either.
    EXPECT_EQ(playing("T(17)C6(1)R(1)"), Events{rest(17)});
    EXPECT_EQ(playing("C6(-5)"), Events{});
    // 36 ms: two cycles of note numbers 24, 27 and 31.
    EXPECT_EQ(playing("T(36)C6(1)"),
              (Events{tone(140, 6), tone(470, 6), tone(373, 6), tone(140, 6), tone(470, 6), tone(373, 6)}));
    EXPECT_EQ(beep_base::tempo, 36);
}

TEST_F(TunePlayer, MembersUseTheSharedTempo) {
    player->setTempo(7);
    log.clear();
    player->tone(1000, 3);
    player->rest(2);
    player->note(72, 1);
    player->note(90, 1);  // above the top note: sounds as it
    EXPECT_EQ(log.events(), (Events{tone(1000, 21), rest(14), tone(2240, 7), tone(2240, 7)}));
    EXPECT_EQ(clock.elapsedMs(), 49u);
}

TEST_F(TunePlayer, ConstructorSetsTempoSilentlyAndDestructorLeavesTheBeeperAt2000Hz) {
    player->setTempo(5);
    log.clear();
    {
        beep_base other(device, 42);
        EXPECT_EQ(beep_base::tempo, 42);
        EXPECT_EQ(other.enabled, 1);
        EXPECT_EQ(log.events(), Events{});
        other.enabled = 0;  // the farewell switch-off happens whatever enabled holds
    }
    EXPECT_EQ(log.events(), Events{tone(2000, 0)});
    EXPECT_FALSE(device.isSounding());
}

}  // namespace

namespace {

TEST(HeadlessBeeper, RecordsEachToneOnceAndRestsOnlyWhileOff) {
    platform::HeadlessLog log;
    platform::VirtualClock clock;
    platform::HeadlessBeeper device(log, clock);
    device.toneOff();  // nothing was sounding
    device.delayMs(5);
    device.toneOn(440);
    device.delayMs(3);
    device.delayMs(4);
    device.toneOn(880);  // a new pitch ends the tone before it
    device.delayMs(2);
    device.toneOff();
    device.toneOff();
    EXPECT_EQ(log.events(), (Events{rest(5), tone(440, 7), tone(880, 2)}));
    EXPECT_EQ(clock.elapsedMs(), 14u);
}

}  // namespace
