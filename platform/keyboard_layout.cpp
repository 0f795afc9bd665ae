/*
 * Answers, for three keyboards, what a key types and which key types a character. Both directions
 * go through charCodeFor, which picks a column of the key's row according to the table in force,
 * so keyStrokeFor finds only what that lookup would give. The table comes from the shift status
 * through pc98::tableFor. The layouts are shared constants, reached through keyboardLayout().
 */
#include "platform/keyboard_layout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

using key_rows::KeyRow;
using key_rows::NONE;
using key_rows::SAME;

bool isLetter(std::uint8_t character) {
    return character >= 'a' && character <= 'z';
}

// The keypad's Enter has a code outside the PC-9801 keypad range, so it is tested separately.
// keyStrokeFor uses this to prefer the main keys.
bool isKeypadKey(std::uint8_t keyCode) {
    return (keyCode >= pc98::KEY_PAD_MINUS && keyCode <= pc98::KEY_PAD_PERIOD) ||
           keyCode == pc_keys::KEY_PAD_ENTER;
}

std::vector<pc98::KeyInfo> infosOf(std::span<const KeyRow> rows) {
    std::vector<pc98::KeyInfo> infos;
    infos.reserve(rows.size());
    for (const KeyRow& key : rows) {
        infos.push_back({key.keyCode, key.label});
    }
    return infos;
}

}  // namespace

std::string_view KeyboardLayout::name() const {
    switch (kind_) {
        case KeyboardKind::PC98:
            return "pc98";
        case KeyboardKind::JIS:
            return "jis";
        case KeyboardKind::US:
            return "us";
    }
    return "pc98";
}

const KeyRow* KeyboardLayout::findRow(std::uint8_t keyCode) const {
    // A binary search: it relies on the rows being in key-code order, and would miss keys in an
    // unsorted table.
    const auto found = std::ranges::lower_bound(rows_, keyCode, {}, &KeyRow::keyCode);
    return found != rows_.end() && found->keyCode == keyCode ? &*found : nullptr;
}

std::optional<pc98::KeyInfo> KeyboardLayout::keyInfo(std::uint8_t keyCode) const {
    const KeyRow* found = findRow(keyCode);
    if (found == nullptr) {
        return std::nullopt;
    }
    return pc98::KeyInfo{found->keyCode, found->label};
}

bool KeyboardLayout::entersKeyBuffer(std::uint8_t keyCode) const {
    if (pc98::isShiftKey(keyCode)) {
        return false;
    }
    // STOP and COPY raise interrupts of their own on the PC-9801; Pause and Print Screen, which
    // carry codes of their own, are keys like any other on a PC keyboard.
    return kind_ != KeyboardKind::PC98 || pc98::entersKeyBuffer(keyCode);
}

std::uint8_t KeyboardLayout::charCodeFor(std::uint8_t keyCode, pc98::KeyTable table) const {
    const KeyRow* found = findRow(keyCode);
    if (found == nullptr) {
        return NONE;
    }
    const KeyRow& key = *found;
    // SAME is resolved in two steps, kanaShifted to kana and kana to normal. Key 3 has a small
    // kana of its own for SHIFT; W has none, so it types the same kana with or without SHIFT.
    const std::uint8_t kanaChar = key.kana == SAME ? key.normal : static_cast<std::uint8_t>(key.kana);
    using pc98::KeyTable;
    switch (table) {
        case KeyTable::NORMAL:
            return key.normal;
        case KeyTable::SHIFT:
            return key.shifted;
        case KeyTable::CAPS:
            // CAPS affects letters only, and SHIFT undoes it there: with both, the A key types
            // "a", while the 1 key still types "!".
            return isLetter(key.normal) ? key.shifted : key.normal;
        case KeyTable::SHIFT_CAPS:
            return isLetter(key.normal) ? key.normal : key.shifted;
        case KeyTable::KANA:
            return kanaChar;
        case KeyTable::KANA_SHIFT:
            return key.kanaShifted == SAME ? kanaChar : static_cast<std::uint8_t>(key.kanaShifted);
        case KeyTable::GRPH:
            return NONE;
        case KeyTable::CTRL:
            return key.ctrl;
    }
    return NONE;
}

KeyPress KeyboardLayout::keyPressFor(std::uint8_t keyCode, std::uint8_t shiftStatus) const {
    // A keyboard without a カナ lock never types kana, whatever status a caller passes.
    const auto status =
        hasKanaLock() ? shiftStatus : static_cast<std::uint8_t>(shiftStatus & ~SHIFT_STATUS_KANA);
    // The cleaned status is used for all three parts, so the entry's key code, character and
    // stored status agree.
    return {pc98::reportedKeyCode(keyCode, status), charCodeFor(keyCode, pc98::tableFor(status)), status};
}

std::optional<pc98::KeyStroke> KeyboardLayout::keyStrokeFor(std::uint8_t charCode, bool capsLock,
                                                            bool kanaLock) const {
    // NONE marks a key that types nothing, so searching for it would match such a key.
    if (charCode == NONE || (kanaLock && !hasKanaLock())) {
        return std::nullopt;
    }
    const std::uint8_t locks =
        static_cast<std::uint8_t>((capsLock ? SHIFT_STATUS_CAPS : 0) | (kanaLock ? SHIFT_STATUS_KANA : 0));
    const auto search = [&](std::uint8_t held, bool keypad) -> std::optional<std::uint8_t> {
        // The locks stay in force during the search. With CAPS on, "a" is not found on a bare key,
        // but is found with SHIFT held.
        const pc98::KeyTable table = pc98::tableFor(static_cast<std::uint8_t>(locks | held));
        for (const KeyRow& key : rows_) {
            // Keys that never enter the buffer are passed over, as pressing them could not deliver
            // the character.
            if (entersKeyBuffer(key.keyCode) && isKeypadKey(key.keyCode) == keypad &&
                charCodeFor(key.keyCode, table) == charCode) {
                return key.keyCode;
            }
        }
        return std::nullopt;
    };
    // The order decides when several keys type the same character: a main key alone, a main key
    // with SHIFT, the keypad, then CTRL. A main key that needs SHIFT therefore wins over a keypad
    // key that does not.
    if (const auto key = search(0, false)) {
        return pc98::KeyStroke{*key, false, false};
    }
    if (const auto key = search(SHIFT_STATUS_SHIFT, false)) {
        return pc98::KeyStroke{*key, true, false};
    }
    if (const auto key = search(0, true)) {
        return pc98::KeyStroke{*key, false, false};
    }
    if (const auto key = search(SHIFT_STATUS_CTRL, false)) {
        return pc98::KeyStroke{*key, false, true};
    }
    return std::nullopt;
}

const KeyboardLayout& keyboardLayout(KeyboardKind kind) {
    // Built once from constant tables; nothing in them ever changes.
    static const std::vector<pc98::KeyInfo> pc98Infos = infosOf(key_rows::pc98Rows());
    static const std::vector<pc98::KeyInfo> jisInfos = infosOf(key_rows::jisRows());
    static const std::vector<pc98::KeyInfo> usInfos = infosOf(key_rows::usRows());
    // The layouts are declared after the lists they are built from. Static objects are destroyed
    // in reverse order, so each list outlives its layout.
    static const KeyboardLayout pc98Layout(KeyboardKind::PC98, key_rows::pc98Rows(), pc98Infos);
    static const KeyboardLayout jisLayout(KeyboardKind::JIS, key_rows::jisRows(), jisInfos);
    static const KeyboardLayout usLayout(KeyboardKind::US, key_rows::usRows(), usInfos);
    switch (kind) {
        case KeyboardKind::PC98:
            return pc98Layout;
        case KeyboardKind::JIS:
            return jisLayout;
        case KeyboardKind::US:
            return usLayout;
    }
    // Reached only by a value outside the three enumerators, for which name() falls back to the
    // PC-9801 as well.
    return pc98Layout;
}

std::optional<KeyboardKind> keyboardKindNamed(std::string_view name) {
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        // Compared with each layout's own name(), so the two cannot drift apart. The match is
        // exact: "us" is found, "US" is not.
        if (keyboardLayout(kind).name() == name) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace platform
