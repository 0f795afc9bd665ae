#include "app/kana_keys.h"

#include "platform/pc98_keyboard.h"

namespace {

constexpr char32_t FIRST_HALF_WIDTH_KANA = 0xFF61;
constexpr std::uint8_t FIRST_KANA_CODE = 0xA1;
constexpr std::uint8_t LAST_KANA_CODE = 0xDF;

std::optional<KeyDataObj> keyFor(std::uint8_t code, bool kanaLock) {
    const auto stroke = platform::pc98::keyStrokeFor(code, false, kanaLock);
    if (!stroke) {
        return std::nullopt;
    }
    std::uint8_t modifiers = kanaLock ? MOD_KANA : 0;
    if (stroke->shift) {
        modifiers |= MOD_SHIFT_1 | MOD_SHIFT_2;
    }
    if (stroke->ctrl) {
        modifiers |= MOD_CTRL;
    }
    return KeyDataObj(stroke->keyCode, code, modifiers);
}

}  // namespace

std::optional<KeyDataObj> keyTypingKana(char32_t halfWidthKana) {
    if (halfWidthKana < FIRST_HALF_WIDTH_KANA || halfWidthKana > FIRST_HALF_WIDTH_KANA + 0x3E) {
        return std::nullopt;
    }
    return keyFor(static_cast<std::uint8_t>(FIRST_KANA_CODE + (halfWidthKana - FIRST_HALF_WIDTH_KANA)), true);
}

std::optional<KeyDataObj> keyTypingCharacter(char character) {
    return keyFor(static_cast<std::uint8_t>(character), false);
}

std::optional<char32_t> kanaTypedBy(const KeyDataObj& key) {
    if ((key.modifiers & MOD_KANA) == 0 || key.charCode < FIRST_KANA_CODE || key.charCode > LAST_KANA_CODE) {
        return std::nullopt;
    }
    return FIRST_HALF_WIDTH_KANA + (key.charCode - FIRST_KANA_CODE);
}
