#pragma once
// The keyboard the learner owns, as the program teaches it: its keys and character tables
// (platform/keyboard_layout.h), the words of its modifier keys, its kana layout as printed on
// the key tops, and the folder of its lessons. One profile per keyboard, constant for the run:
//
//     const keyboard::KeyboardProfile& profile = keyboard::KeyboardProfile::of(KeyboardKind::JIS);
//     profile.kanaKeyFor(kana("ｰ"));   // the ¥ key, without SHIFT

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/keyboard_layout.h"
#include "settings/settings.h"

namespace keyboard {

using platform::KeyboardKind;

/// One kana of the printed layout: the key and whether SHIFT is held for it (ｧ on the 3 key).
struct KanaKey {
    std::uint8_t kana;  ///< JIS X 0201 byte (A1–DF)
    std::uint8_t keyCode;
    bool shift;
    bool operator==(const KanaKey&) const = default;
};

/// What a modifier panel shows and, for the keys held, says as it appears (Shift JIS).
struct ModifierWords {
    std::string_view drawn;
    std::string_view spoken;
};

class KeyboardProfile {
  public:
    static const KeyboardProfile& of(KeyboardKind kind);

    KeyboardKind kind() const { return layout_.kind(); }
    /// "pc98", "jis" or "us".
    std::string_view name() const { return layout_.name(); }
    const platform::KeyboardLayout& layout() const { return layout_; }
    bool hasKanaLock() const { return layout_.hasKanaLock(); }

    ModifierWords shiftWords() const;
    ModifierWords ctrlWords() const;
    /// GRPH on the PC-9801 keyboard, Alt on the others.
    ModifierWords altWords() const;
    /// The lock panels are silent: only their drawn words.
    std::string_view capsPanelText() const;
    std::string_view kanaPanelText() const;
    /// Before a key named by its own key with GRPH or Alt held: "Grph+" or "Alt+".
    std::string_view altChordPrefix() const;

    /// The printed kana layout: every kana a key types under the カナ lock, SHIFT or not, in
    /// key-code order (empty without a カナ lock).
    std::span<const KanaKey> kanaKeys() const { return kanaKeys_; }
    /// The key (and SHIFT) that types this kana, or nothing.
    std::optional<KanaKey> kanaKeyFor(std::uint8_t kana) const;

    /// Where this keyboard's lessons and learners live, under the data folder: "" for the PC-9801
    /// keyboard (the data folder itself, as always), else the profile's name.
    std::string_view dataSubfolder() const;

    explicit KeyboardProfile(const platform::KeyboardLayout& layout);

  private:
    const platform::KeyboardLayout& layout_;
    std::vector<KanaKey> kanaKeys_;
};

/// Said when the kana challenge is chosen on a keyboard without a カナ lock (Shift JIS).
ModifierWords noKanaLockMessage();
/// Said when the words challenge starts, or the カナ lock is switched on, on a keyboard without
/// a カナ lock: words are typed in romaji there (Shift JIS).
ModifierWords romajiOnlyMessage();

/// The keyboard a setting names; auto, which whoever starts the program settles first, is the
/// PC-9801 keyboard here.
KeyboardKind keyboardNamedBy(settings::KeyboardChoice choice);
/// The setting that names exactly this keyboard.
settings::KeyboardChoice settingNaming(KeyboardKind keyboard);

}  // namespace keyboard
