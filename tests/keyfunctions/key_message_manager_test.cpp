/*
 * Feeds scripted key presses to nextKeyMessage and checks the message codes, the character and the
 * mode after each call. Bindings name a key and its shift state; most give codes to the caller,
 * while 227, 228 and 229 start a recording, stop it or start a playback and are kept out of the
 * block. A macro file carries keys from a recording to a playback, during which calls read the
 * file instead of the keyboard. The manager is created by the first call that needs it and is
 * shared until closeKeyFunctions, so mode and open streams last from call to call.
 */
#include "keyboard/functions/key_message_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyboard/functions/key_functions.h"
#include "keyfunc_test_support.h"

namespace {

using keyfunc_test::FreshDirectoryTest;
using keyfunc_test::readFile;
using keyfunc_test::ScriptedKeys;
using keyfunc_test::thrownCode;
using keyfunc_test::writeFile;

// These scan codes have to agree with the names that SetUp writes to the key definitions, since
// bindings refer to keys by name.
constexpr std::uint8_t ESC = 0x00, KEY_A = 0x1D, KEY_B = 0x2D, KEY_C = 0x2B, F1 = 0x62, F2 = 0x63, F3 = 0x64,
                       F4 = 0x65;
constexpr std::uint8_t NO_SHIFT = 0;

// The first line gives the number of bindings. A binding holds the message code, the key name, the
// character and three modifier words. E3h, E4h and E5h are the reserved 227, 228 and 229. C and F4
// are bound twice, so one press of them matches two codes.
constexpr const char* BINDINGS =
    "11\r\n"
    "0x00E3\tF1\t0x00\tNO\tNO\tNO\t\r\n"
    "0x00E4\tF2\t0x00\tNO\tNO\tNO\t\r\n"
    "0x00E5\tF3\t0x00\tNO\tNO\tNO\t\r\n"
    "0x0041\tA\t0x61\tNO\tNO\tNO\t\r\n"
    "0x0042\tB\t0x62\tNO\tNO\tNO\t\r\n"
    "0x0142\tB\t0x42\tSHIFT\tNO\tNO\t\r\n"
    "0x0043\tC\t0x63\tNO\tNO\tNO\t\r\n"
    "0x0044\tC\t0x63\tNO\tNO\tNO\t\r\n"
    "0x00E5\tF4\t0x00\tNO\tNO\tNO\t\r\n"
    "0x00E3\tF4\t0x00\tNO\tNO\tNO\t\r\n"
    "0x0099\tESC\t0x1B\tNO\tNO\tNO\t\r\n";

class KeyFunctionManager : public FreshDirectoryTest {
  protected:
    // Both files are read when the manager is first needed, not here, so a test can still replace
    // or remove them before its first call.
    void SetUp() override {
        FreshDirectoryTest::SetUp();
        writeKeyDefinitions("00 ESC\n1D A\n2D B\n2B C\n62 F1\n63 F2\n64 F3\n65 F4\n");
        writeFile(directory / "KEYFUNC.def", BINDINGS);
    }

    struct Key {
        std::uint8_t scanCode, charCode, shiftStatus;
    };
    /// One call of nextKeyMessage: the key pressed for it (none while playing back), and what
    /// the caller gets and where the manager is afterwards.
    struct Step {
        const char* what;
        std::optional<Key> pressed;
        std::vector<std::int16_t> codes;
        std::int16_t charCode;
        std::int16_t modeAfter;
    };

    // Makes one call of nextKeyMessage for each step. The mode carries over between steps, so
    // their order matters. A failed ASSERT leaves this function but not the test that called it.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.pressed) {
                keys.press(step.pressed->scanCode, step.pressed->charCode, step.pressed->shiftStatus);
            }
            // A pointer is used because a reference declared inside ASSERT_NO_THROW would not be
            // visible after it.
            KeyMSG* block = nullptr;
            ASSERT_NO_THROW(block = &nextKeyMessage(keys));
            // Nothing may stay queued, which shows that the call took the key pressed for this
            // step.
            EXPECT_EQ(keys.pending(), 0u);
            EXPECT_EQ(codesOf(*block), step.codes);
            EXPECT_EQ(block->getCode(), step.charCode);
            ASSERT_NE(keyFunctions(), nullptr);
            EXPECT_EQ(keyFunctions()->getKeyMode(), step.modeAfter);
        }
    }

    // Reading moves a position inside the block, so it is rewound before, to get all codes, and
    // after, to leave the block ready for another reader.
    static std::vector<std::int16_t> codesOf(KeyMSG& block) {
        std::vector<std::int16_t> codes;
        block.rewind();
        for (std::int16_t code = block.next(); code != NO_MORE_MESSAGES; code = block.next()) {
            codes.push_back(code);
        }
        block.rewind();
        return codes;
    }

    ScriptedKeys keys;
};

using Codes = std::vector<std::int16_t>;

// The stop key is written to the macro before it takes effect. On playback F2 is looked up like
// any other key, and its code 228 returns the manager to live input. In the file a key takes five
// words, its name, character and three modifiers, with a tab after each.
TEST_F(KeyFunctionManager, RecordsKeysAndPlaysThemBackUpToTheRecordedStop) {
    run({
        {"record start", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"A recorded", Key{KEY_A, 'a', NO_SHIFT}, Codes{0x41}, 'a', KEYMODE_RECORD},
        {"B recorded", Key{KEY_B, 'b', NO_SHIFT}, Codes{0x42}, 'b', KEYMODE_RECORD},
        {"record stop", Key{F2, 0, NO_SHIFT}, {}, 0, KEYMODE_LIVE},
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"A played back", std::nullopt, Codes{0x41}, 'a', KEYMODE_PLAYBACK},
        {"B played back", std::nullopt, Codes{0x42}, 'b', KEYMODE_PLAYBACK},
        {"stop played back", std::nullopt, {}, 0, KEYMODE_LIVE},
        {"live again", Key{KEY_C, 'c', NO_SHIFT}, Codes{0x43, 0x44}, 'c', KEYMODE_LIVE},
    });
    // The start key is not in the macro, the stop key is.
    EXPECT_EQ(readFile(directory / "MACOR.KMR"),
              "A\t0x61\tNO\tNO\tNO\tB\t0x62\tNO\tNO\tNO\tF2\t0x00\tNO\tNO\tNO\t");
    // The played-back stop closed the playback: live input holds no stream open.
    EXPECT_FALSE(keyFunctions()->hasPlayStream());
    EXPECT_FALSE(keyFunctions()->hasRecordStream());
}

// F4 has 229 first and 227 second in the bindings, yet it records: the start of a recording goes
// before that of a playback. F4 itself is not in the macro, because recording begins after it.
TEST_F(KeyFunctionManager, ReservedCodesThatCannotActStillGiveAnEmptyBlock) {
    run({
        {"stop while live", Key{F2, 0, NO_SHIFT}, {}, 0, KEYMODE_LIVE},
        {"bound to 229 and 227: records", Key{F4, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"record start while recording", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"playback start while recording", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"shifted B", Key{KEY_B, 'B', platform::SHIFT_STATUS_SHIFT}, Codes{0x142}, 'B', KEYMODE_RECORD},
        {"stop", Key{F2, 0, NO_SHIFT}, {}, 0, KEYMODE_LIVE},
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"refused start played back", std::nullopt, {}, 0, KEYMODE_PLAYBACK},
        {"refused playback played back", std::nullopt, {}, 0, KEYMODE_PLAYBACK},
        {"shifted B played back", std::nullopt, Codes{0x142}, 'B', KEYMODE_PLAYBACK},
        {"stop played back", std::nullopt, {}, 0, KEYMODE_LIVE},
    });
    // The refused F1 and F3 are recorded like ordinary keys. When they are played back they are
    // refused again, since the manager is then in playback.
    EXPECT_EQ(readFile(directory / "MACOR.KMR"),
              "F1\t0x00\tNO\tNO\tNO\tF3\t0x00\tNO\tNO\tNO\tB\t0x42\tSHIFT\tNO\tNO\tF2\t0x00\tNO\tNO\tNO\t");
}

// Caps and Kana are left out of the comparison, so B with both still finds the unshifted binding.
// Ctrl does count, and B has no binding with it. A press without a match gives an empty block that
// keeps the character; this holds for scan code 20h too, which has no name in the key definitions.
TEST_F(KeyFunctionManager, ShiftStateSelectsTheBindingAndLocksDoNot) {
    run({
        {"unshifted B", Key{KEY_B, 'b', NO_SHIFT}, Codes{0x42}, 'b', KEYMODE_LIVE},
        {"shifted B", Key{KEY_B, 'B', platform::SHIFT_STATUS_SHIFT}, Codes{0x142}, 'B', KEYMODE_LIVE},
        {"B with Caps and Kana", Key{KEY_B, 'B', platform::SHIFT_STATUS_CAPS | platform::SHIFT_STATUS_KANA},
         Codes{0x42}, 'B', KEYMODE_LIVE},
        {"B with Ctrl", Key{KEY_B, 2, platform::SHIFT_STATUS_CTRL}, {}, 2, KEYMODE_LIVE},
        {"unbound key keeps its character", Key{0x20, 'd', NO_SHIFT}, {}, 'd', KEYMODE_LIVE},
    });
}

TEST_F(KeyFunctionManager, MacroWithoutStopEndsInEmptyBlocksWithoutLookingUpAKey) {
    // A recording cut short by closing the library has no stop key. The read that meets the end
    // and the call that ends the playback both give empty blocks; neither is taken for ESC
    // (scan code 0), which has a binding here.
    run({
        {"record start", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"A recorded", Key{KEY_A, 'a', NO_SHIFT}, Codes{0x41}, 'a', KEYMODE_RECORD},
    });
    // Closing ends the recording without an F2 event, so the file holds the A alone.
    closeKeyFunctions();
    EXPECT_EQ(keyFunctions(), nullptr);
    EXPECT_EQ(readFile(directory / "MACOR.KMR"), "A\t0x61\tNO\tNO\tNO\t");
    // The recording mode went with the old manager. The new one begins live, which is why F3 is
    // accepted.
    run({
        {"a new manager, live", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"A played back", std::nullopt, Codes{0x41}, 'a', KEYMODE_PLAYBACK},
        {"read meets the end", std::nullopt, {}, 0, KEYMODE_PLAYBACK},
        {"end found, playback closed", std::nullopt, {}, 0, KEYMODE_LIVE},
        {"live again", Key{ESC, 0x1B, NO_SHIFT}, Codes{0x99}, 0x1B, KEYMODE_LIVE},
    });
}

TEST_F(KeyFunctionManager, MacroEndingInAHalfEventAndAHandWrittenOne) {
    // The second event has three of its five words. It is dropped whole, so neither the character
    // 'a' nor the code 41h reaches the caller. That read has already met the end of the file, and
    // the next call closes the playback.
    writeFile(directory / "MACOR.KMR", "C 0x63 NO NO NO\r\nA 0x61 NO");
    run({
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"C, white space of any kind", std::nullopt, Codes{0x43, 0x44}, 'c', KEYMODE_PLAYBACK},
        {"half an event", std::nullopt, {}, 0, KEYMODE_PLAYBACK},
        {"end found", std::nullopt, {}, 0, KEYMODE_LIVE},
    });
    // Without white space after the last word, reading A already meets the end, so a single empty
    // block follows. After a recorded file, which ends in a tab, there are two: one for the read
    // that finds nothing and one for the close.
    writeFile(directory / "MACOR.KMR", "A 0x61 NO NO NO");  // the last word meets the end
    run({
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"A, complete", std::nullopt, Codes{0x41}, 'a', KEYMODE_PLAYBACK},
        {"end found", std::nullopt, {}, 0, KEYMODE_LIVE},
    });
}

// F3 switches to playback even when there is no file to open. The failure shows one call later, as
// an empty block and a return to live input, with nothing thrown.
TEST_F(KeyFunctionManager, MissingMacroFileEndsThePlaybackOnTheNextCall) {
    run({
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"nothing to play", std::nullopt, {}, 0, KEYMODE_LIVE},
        {"live", Key{KEY_A, 'a', NO_SHIFT}, Codes{0x41}, 'a', KEYMODE_LIVE},
    });
    EXPECT_FALSE(keyFunctions()->hasPlayStream());
}

TEST_F(KeyFunctionManager, PlaybackCanBeStartedAgainFromTheBeginning) {
    // B stands behind the stop key and is never reached. If the second start went on from the old
    // position, it would give B instead of A.
    writeFile(directory / "MACOR.KMR", "A\t0x61\tNO\tNO\tNO\tF2\t0x00\tNO\tNO\tNO\tB\t0x62\tNO\tNO\tNO\t");
    const Step start{"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK};
    const Step a{"A played back", std::nullopt, Codes{0x41}, 'a', KEYMODE_PLAYBACK};
    const Step stop{"stop played back", std::nullopt, {}, 0, KEYMODE_LIVE};
    run({start, a, stop, start, a, stop});
    EXPECT_FALSE(keyFunctions()->hasPlayStream());
}

TEST_F(KeyFunctionManager, MacroFileNameIsTheOneCurrentAtEachStart) {
    // The name is taken over at the moment a recording or playback starts; setting it opens no
    // file.
    setMacroFileName("first.KMR");
    run({
        {"record start", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
    });
    setMacroFileName("second.KMR");  // a running recording keeps its file
    run({
        {"A", Key{KEY_A, 'a', NO_SHIFT}, Codes{0x41}, 'a', KEYMODE_RECORD},
        {"stop", Key{F2, 0, NO_SHIFT}, {}, 0, KEYMODE_LIVE},
    });
    EXPECT_EQ(readFile(directory / "first.KMR"), "A\t0x61\tNO\tNO\tNO\tF2\t0x00\tNO\tNO\tNO\t");
    EXPECT_FALSE(std::filesystem::exists(directory / "second.KMR"));
    EXPECT_FALSE(std::filesystem::exists(directory / "MACOR.KMR"));
    writeFile(directory / "second.KMR", "B 0x62 NO NO NO");
    run({
        {"playback start", Key{F3, 0, NO_SHIFT}, {}, 0, KEYMODE_PLAYBACK},
        {"B from the second file", std::nullopt, Codes{0x42}, 'b', KEYMODE_PLAYBACK},
    });
}

TEST_F(KeyFunctionManager, RecordingEmptiesAnExistingMacroFile) {
    // The two old C events would still follow the F2 event if the file were overwritten in place
    // and not emptied.
    writeFile(directory / "MACOR.KMR", "C 0x63 NO NO NO C 0x63 NO NO NO");
    run({
        {"record start", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"stop", Key{F2, 0, NO_SHIFT}, {}, 0, KEYMODE_LIVE},
    });
    EXPECT_EQ(readFile(directory / "MACOR.KMR"), "F2\t0x00\tNO\tNO\tNO\t");
}

// Both keys are queued beforehand and each call takes one. The second call overwrites the block
// that the first returned, so a caller has to copy what it wants to keep before it asks for the
// next key.
TEST_F(KeyFunctionManager, ResultBlockIsOneObjectHoldingTheLatestKey) {
    keys.press(KEY_A, 'a');
    keys.press(KEY_C, 'c');
    KeyMSG& first = nextKeyMessage(keys);
    KeyMSG& second = nextKeyMessage(keys);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&first, &*resultBlock());
    EXPECT_EQ(codesOf(first), (Codes{0x43, 0x44}));
}

TEST_F(KeyFunctionManager, MissingDefinitionFileThrows288UntilItExists) {
    std::filesystem::remove(directory / "KEYFUNC.def");
    keys.press(KEY_A, 'a');
    EXPECT_EQ(thrownCode([&] { nextKeyMessage(keys); }), KEYFILE_OPEN_FAILED);
    EXPECT_EQ(keyFunctions(), nullptr);
    // The bindings are opened before the keyboard is read, so the failure costs no key: the same A
    // is delivered once the file is back.
    EXPECT_EQ(keys.pending(), 1u);
    EXPECT_EQ(thrownCode([] { openKeyFunctions("KEYFUNC.def"); }), KEYFILE_OPEN_FAILED);
    writeFile(directory / "KEYFUNC.def", BINDINGS);
    EXPECT_EQ(codesOf(nextKeyMessage(keys)), (Codes{0x41}));
}

TEST_F(KeyFunctionManager, FailedOpenKeepsTheManagerThatExists) {
    openKeyFunctions("KEYFUNC.def");
    // The addresses are compared to show that the old manager itself survives, not an equal one
    // built in its place.
    const KeyMessageManager* before = keyFunctions().get();
    EXPECT_EQ(thrownCode([] { openKeyFunctions("missing.def"); }), KEYFILE_OPEN_FAILED);
    EXPECT_EQ(keyFunctions().get(), before);
}

TEST_F(KeyFunctionManager, MoreThanTwentyMatchesThrow292AndKeepThePreviousResult) {
    // All 21 bindings are for C, one more than a result block holds. Their codes 1 to 21 stay
    // clear of the reserved ones. Loading them succeeds, and the limit is met when C is pressed.
    std::string many = "21\n";
    for (int i = 0; i < 21; ++i) {
        many += std::to_string(i + 1) + " C 0 NO NO NO\n";
    }
    writeFile(directory / "many.def", many);
    openKeyFunctions("many.def");
    keys.press(KEY_A, 'a');
    // A has no binding in this file, which leaves a known result, no codes and the character 'a',
    // to compare with after the throw.
    EXPECT_TRUE(codesOf(nextKeyMessage(keys)).empty());
    EXPECT_EQ(resultBlock()->getCode(), 'a');
    keys.press(KEY_C, 'c');
    EXPECT_EQ(thrownCode([&] { nextKeyMessage(keys); }), KEY_MESSAGES_FULL);
    // The block still describes A and holds no codes, so the first 20 matches for C were not left
    // in it.
    EXPECT_EQ(resultBlock()->getCode(), 'a');
    EXPECT_EQ(resultBlock()->getNelem(), 0);
}

TEST_F(KeyFunctionManager, ClosingWritesTheRecordingAndALaterCallStartsAfresh) {
    run({
        {"record start", Key{F1, 0, NO_SHIFT}, {}, 0, KEYMODE_RECORD},
        {"B", Key{KEY_B, 'b', NO_SHIFT}, Codes{0x42}, 'b', KEYMODE_RECORD},
    });
    closeKeyFunctions();
    closeKeyFunctions();  // nothing left to close
    EXPECT_EQ(readFile(directory / "MACOR.KMR"), "B\t0x62\tNO\tNO\tNO\t");
    run({
        {"a new manager, live and not recording", Key{KEY_A, 'a', NO_SHIFT}, Codes{0x41}, 'a', KEYMODE_LIVE},
    });
    // A live key is not recorded, and creating a manager does not open the macro file, so the text
    // from the first recording is untouched.
    EXPECT_EQ(readFile(directory / "MACOR.KMR"), "B\t0x62\tNO\tNO\tNO\t");
}

TEST_F(KeyFunctionManager, StartsRefuseUnlessLive) {
    // This manager is built directly and driven through its own methods, apart from the shared one
    // that nextKeyMessage uses.
    KeyMessageManager manager("KEYFUNC.def");
    EXPECT_EQ(manager.getBindings().size(), 11u);
    EXPECT_EQ(manager.startRecording("rec.KMR"), 0);
    // A start returns 0 on success. A refusal comes before the file is opened, so other.KMR is not
    // created.
    EXPECT_EQ(manager.startRecording("other.KMR"), KEYFUNC_BUSY);
    EXPECT_EQ(manager.startPlayback("rec.KMR"), KEYFUNC_BUSY);
    EXPECT_EQ(manager.getKeyMode(), KEYMODE_RECORD);
    EXPECT_FALSE(std::filesystem::exists(directory / "other.KMR"));
    // The recording has to be stopped first, because a playback can start only from live input.
    manager.stopRecording();
    EXPECT_EQ(manager.startPlayback("rec.KMR"), 0);
    // The refusal matters here for the file as well: starting a recording would empty the macro
    // that is being played.
    EXPECT_EQ(manager.startRecording("rec.KMR"), KEYFUNC_BUSY);
    EXPECT_EQ(manager.getKeyMode(), KEYMODE_PLAYBACK);
    manager.endPlayback();
    EXPECT_EQ(manager.getKeyMode(), KEYMODE_LIVE);
    EXPECT_FALSE(manager.hasPlayStream());
}

TEST_F(KeyFunctionManager, BindingsWithUnknownNamesOrNoKeyTableBindScanCodeZero) {
    // Without the key table no name can be resolved, not even A. Such names are given scan code 0
    // and no error is raised, so both bindings answer to ESC, in file order.
    std::filesystem::remove(directory / "keydef98.def");
    writeFile(directory / "odd.def", "2\n0x0007 A 0x61 NO NO NO\n0x0008 NOSUCH 0 NO NO NO\n");
    openKeyFunctions("odd.def");
    keys.press(ESC, 0x1B);
    EXPECT_EQ(codesOf(nextKeyMessage(keys)), (Codes{7, 8}));
}

}  // namespace
