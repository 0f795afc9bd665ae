#pragma once

#include "keyboard/key_data_obj.h"
#include "platform/key_buffer.h"

/// Waits for one keystroke and returns it with the shift state at the moment it was pressed.
/// Break checking is off while it waits and is put back as it was found.
KeyDataObj readKey(platform::KeyBuffer& keys);
