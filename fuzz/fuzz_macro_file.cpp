// A macro file of any bytes played back: reading key events ends, takes no more events than
// the file has words for, keeps the lock bits of the key it fills, and reports the end.

#include <string>

#include "fuzz_support.h"
#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/macro_input.h"
#include "shipped_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(fuzz::loadShippedKeyDefinitions());
    fuzz::writeFile("macro.mac", fuzz::asText(data, size));

    MacroInput macro("macro.mac");
    const std::uint8_t locks = size > 0 ? (data[0] & (MOD_CAPS | MOD_KANA)) : MOD_CAPS;
    KeyDataObj key(0, 0, locks);
    // A complete event is five words, each at least one byte and one separator.
    const std::size_t mostEvents = size / 10 + 1;
    std::size_t events = 0;
    while (!macro.endOrError()) {
        const bool complete = macro.readEvent(key);
        FUZZ_CHECK((key.modifiers & (MOD_CAPS | MOD_KANA)) == locks);
        FUZZ_CHECK((key.modifiers & ~(MOD_HELD_KEYS | MOD_CAPS | MOD_KANA)) == 0);
        if (!complete) {
            break;
        }
        ++events;
        FUZZ_CHECK(events <= mostEvents);
    }
    return 0;
}
