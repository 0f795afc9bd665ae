#pragma once

#include <string_view>

/// Hands a Shift JIS text to the speech driver, or does nothing when none is there. Returns as
/// soon as the text is queued.
void speak(std::string_view text);

/// True when everything spoken has been heard or cut by a key, or when there is no speech.
/// Never waits.
bool allSpeechHeard();
