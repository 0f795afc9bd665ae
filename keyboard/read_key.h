#pragma once

#include "keyboard/key_data_obj.h"
#include "platform/key_buffer.h"

/// The key event of a key-buffer entry: its codes, and the modifier bits of the shift status it
/// was pressed with.
KeyDataObj keyDataFor(const platform::KeyPress& press);

/// Waits for one keystroke and returns it with the shift state at the moment it was pressed.
/// Break checking is off while it waits and is put back as it was found.
KeyDataObj readKey(platform::KeyBuffer& keys);
