#pragma once
// A listener for what the program takes from the keyboard, for a runner that has no window to
// watch (its transcript records every key read). Unset by default.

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

/// Installs the observer (nullptr removes it). The caller keeps it alive while installed.
void setInputObserver(InputObserver* observer);
InputObserver* inputObserver();
