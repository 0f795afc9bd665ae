/*
 * Chooses the words spoken for a key by trying sources in turn: the name table under the reported
 * code, the table under the physical key, then a character, with the shown text as the last
 * resort.
 */
#include "app/spoken_key_name.h"

#include "platform/key_buffer.h"
#include "platform/pc98_keyboard.h"

namespace pc98 = platform::pc98;

namespace {

/// "ﾃﾝｷｰ " in Shift JIS.
constexpr std::string_view KEYPAD_PREFIX{"\xC3\xDD\xB7\xB0 "};

bool isControlCharacter(std::uint8_t code) {
    return code <= 0x1F || code == 0x7F;
}

bool isKeypadKey(std::uint8_t keyCode) {
    return keyCode >= pc98::KEY_PAD_MINUS && keyCode <= pc98::KEY_PAD_PERIOD;
}

}  // namespace

std::string spokenKeyName(const KeyDataObj& key, std::string_view shownText, const KeyNameTable& names,
                          const keyboard::KeyboardProfile& keyboard) {
    const platform::KeyboardLayout& layout = keyboard.layout();
    if (names.find(key.scanCode)) {
        return std::string(shownText);
    }
    const std::uint8_t physical = pc98::physicalKeyCode(key.scanCode);
    if (physical != key.scanCode) {
        if (const auto name = names.find(physical)) {
            return std::string(*name);
        }
    }
    std::uint8_t character = key.charCode;
    if (isControlCharacter(character)) {
        // The key's own character; for the _ key, which has one only with SHIFT, that one.
        character = layout.charCodeFor(physical, pc98::KeyTable::NORMAL);
        // On other keyboards the shifted character is not tried, so such a key falls through to
        // shownText.
        if (isControlCharacter(character) && keyboard.kind() == platform::KeyboardKind::PC98) {
            character = layout.charCodeFor(physical, pc98::KeyTable::SHIFT);
        }
        if (isControlCharacter(character)) {
            return std::string(shownText);
        }
    }
    // The physical code decides, so keypad 2 is said as "ﾃﾝｷｰ 2" and the other 2 key as plain "2".
    std::string spoken = isKeypadKey(physical) ? std::string(KEYPAD_PREFIX) : std::string();
    spoken.push_back(static_cast<char>(character));
    return spoken;
}
