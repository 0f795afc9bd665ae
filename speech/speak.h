#pragma once

#include <string_view>

/// Hands a Shift JIS text to the speech driver, or does nothing when none is there. Returns as
/// soon as the text is queued.
void speak(std::string_view text);
