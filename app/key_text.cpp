#include "app/key_text.h"

#include <cstdio>

#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"

namespace {

bool isControlCharacter(std::uint8_t code) {
    return code <= 0x1F || code == 0x7F;
}

/// The key itself, without what the shift keys do to it: its name in the table (at the code it
/// reports alone), else the label on its key top in Shift JIS, else its code.
std::string ownKeyLabel(std::uint8_t scanCode, const KeyNameTable& names,
                        const platform::KeyboardLayout& layout) {
    const std::uint8_t keyCode = platform::pc98::physicalKeyCode(scanCode);
    if (const auto name = names.find(keyCode)) {
        return std::string(*name);
    }
    if (const auto info = layout.keyInfo(keyCode)) {
        if (auto label = platform::utf8ToSjis(info->label)) {
            return *label;
        }
        // "¥" has no CP932 form of its own: JIS X 0201 puts it at 5Ch.
        if (info->label == "¥") {
            return "\\";
        }
    }
    char code[8];
    std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(scanCode));
    return code;
}

}  // namespace

KeyText keyTextFor(const KeyDataObj& key, const KeyNameTable& names,
                   const keyboard::KeyboardProfile& keyboard) {
    if (const auto name = names.find(key.scanCode)) {
        return {std::string(*name), std::string(*name), true};
    }
    if (!isControlCharacter(key.charCode)) {
        const std::string character(1, static_cast<char>(key.charCode));
        return {character, character, false};
    }
    const std::string label = ownKeyLabel(key.scanCode, names, keyboard.layout());
    std::string drawn;
    if ((key.modifiers & (MOD_SHIFT_1 | MOD_SHIFT_2)) != 0) {
        drawn += "Shift+";
    }
    if ((key.modifiers & MOD_GRPH) != 0) {
        drawn += keyboard.altChordPrefix();
    }
    if ((key.modifiers & MOD_CTRL) != 0) {
        drawn += "^";
    }
    drawn += label;
    const bool wide = drawn.size() > 1;
    return {std::move(drawn), label, wide};
}
