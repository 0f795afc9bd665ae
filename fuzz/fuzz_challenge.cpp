// A question file of any bytes with a whole challenge run behind it on the headless machine,
// keys taken from the input. Input: one byte choosing the kind, the question file, the
// separator "\n#keys\n", then two bytes per key press (key code, shift keys and locks), at most 96 presses.
// What must hold: the run ends when the keys do, the counts agree with each other, the level is
// raised by one only for a pass within the file's limits, the level file holds the level in
// memory, and every pixel is one of the eight colours.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/challenge.h"
#include "app/console.h"
#include "app/key_announcer.h"
#include "app/key_name_table.h"
#include "app/level_store.h"
#include "app/panels.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "fuzz_support.h"
#include "platform/diagnostics.h"
#include "platform/run_state.h"
#include "shipped_data.h"

namespace {

struct KeysUsedUp {};

/// A missing or empty question file is reported at every run of a fuzzer's millions: what it
/// says is the challenge test's to check, not the fuzzer's.
class UnreadDiagnostics final : public platform::Diagnostics {
  public:
    void report(std::string_view /*line*/) override {}
};

constexpr std::uint8_t STATUS_BITS = platform::SHIFT_STATUS_SHIFT | platform::SHIFT_STATUS_CTRL |
                                     platform::SHIFT_STATUS_GRPH | platform::SHIFT_STATUS_CAPS |
                                     platform::SHIFT_STATUS_KANA;

std::string fileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const KeyNameTable& shippedKeyNames() {
    static const KeyNameTable table = [] {
        KeyNameTable names;
        names.loadKeyNames((fuzz::shippedDataDirectory() / "ravik.dat").c_str());
        return names;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    const ChallengeKind kinds[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER};
    const ChallengeKind kind = kinds[input.byte() % 3];
    const std::string_view questions = input.until("\n#keys\n");
    // Enough presses to finish a level with mistakes; longer inputs only slow the search.
    constexpr std::size_t MAX_KEY_BYTES = 2 * 96;
    const std::string_view keyBytes = input.rest().substr(0, MAX_KEY_BYTES);

    LevelStore levels;
    fuzz::writeFile(levels.questionFileName(1, kind), questions);
    std::filesystem::remove(LevelStore::levelFileName(kind));

    platform::HeadlessMachine hardware;
    std::size_t nextKey = 0;
    std::size_t keysTaken = 0;
    hardware.keys.setWaitHook([&](platform::HeadlessKeyboard& keys) {
        while (keys.pending() == 0) {
            if (nextKey + 1 >= keyBytes.size()) {
                throw KeysUsedUp{};
            }
            const auto code = static_cast<std::uint8_t>(keyBytes[nextKey] & 0x7F);
            const auto status = static_cast<std::uint8_t>(keyBytes[nextKey + 1] & STATUS_BITS);
            nextKey += 2;
            keys.pressKey(code, status);
        }
        ++keysTaken;
    });

    const platform::RunState run;
    platform::Machine machine = hardware.machine();
    ServiceObjects services(machine);
    Console console(machine.keys);
    Panels panels(console);
    KeyAnnouncer announcer(machine.keys, panels, shippedKeyNames());
    UnreadDiagnostics diagnostics;
    Challenge challenge(panels, announcer, levels, machine.clock, diagnostics);

    bool ended = false;
    try {
        challenge.runChallenge(kind);
        ended = true;
    } catch (const KeysUsedUp&) {
    }
    FUZZ_CHECK(keysTaken <= keyBytes.size() / 2);

    FUZZ_CHECK(challenge.rightCount >= 0 && challenge.wrongCount >= 0);
    FUZZ_CHECK(challenge.rightCount + challenge.wrongCount <= challenge.askedCount);
    FUZZ_CHECK(challenge.askedCount <= challenge.rightCount + challenge.wrongCount + 1);
    FUZZ_CHECK(challenge.askedCount <= static_cast<std::int64_t>(keysTaken) + 1);

    const bool written = std::filesystem::exists(LevelStore::levelFileName(kind));
    if (ended) {
        // Ended by Shift+ESC, or after the verdict and ESC with the level written.
        FUZZ_CHECK(levels.currentLevel == 1 || written);
    }
    if (written) {
        FUZZ_CHECK(fileText(LevelStore::levelFileName(kind)) == std::to_string(levels.currentLevel));
        const bool passed =
            challenge.elapsedSeconds <= challenge.timeLimit && challenge.wrongCount <= challenge.errorLimit;
        FUZZ_CHECK(levels.currentLevel == (passed ? 2 : 1));
    } else {
        FUZZ_CHECK(levels.currentLevel == 1);
    }
    FUZZ_CHECK(fuzz::allColourNumbers(hardware.screen.framebuffer().pixels()));
    return 0;
}
