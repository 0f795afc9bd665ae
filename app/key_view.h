#pragma once
// What a key announcement draws: the key panel and one indicator panel per shift state. The
// panels implement it for the program; a test records it.

#include <cstdint>
#include <string_view>

/// The indicator panels below the key panel, in the order they are shown.
enum class ModifierPanel { SHIFT, CTRL, GRPH, CAPS, KANA };

class KeyView {
  public:
    virtual ~KeyView() = default;

    /// Pixels the key panel and its indicators sit to the left: 100 in free practice, 0 in a
    /// challenge. Set by the key announcement.
    std::int16_t keyPanelOffset = 100;

    /// wide: the large name panel (size 5), else the one-character panel (size 10). The panel
    /// itself speaks nothing.
    virtual void showKeyPanel(std::string_view text, bool wide) = 0;
    /// Shift, Ctrl and Grph speak their names as they appear; Caps and Kana are silent.
    virtual void showModifierPanel(ModifierPanel panel) = 0;
    /// The key panel, then the Shift, Ctrl, Grph, Caps and Kana panels.
    virtual void hideKeyPanels() = 0;
};
