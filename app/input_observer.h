#pragma once
// A listener for what the program takes from the keyboard, for a runner that has no window to
// watch (its transcript records every key read). Whoever reads keys is given it when made.

#include <cstdint>

#include "keyboard/key_data_obj.h"

class InputObserver {
  public:
    virtual ~InputObserver() = default;
    /// The key announcement read this key event.
    virtual void keyRead(const KeyDataObj& key) = 0;
    /// Console input returned this character.
    virtual void consoleCharRead(std::uint8_t character) = 0;
};
