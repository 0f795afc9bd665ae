#pragma once

#include <cstdint>

/// Plays numbered sound effect 0–40 (17, 18 and everything else are silent), blocking.
void playEffect(std::int16_t number);
