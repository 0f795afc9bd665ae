#pragma once

#include <cstdint>

/// The Shift JIS class of byte n of a zero-terminated text, found by reading the text from its
/// first byte (a byte in the lead range is a trail byte when it directly follows a lead byte):
/// 1 lead byte, 2 trail byte, 0 single-byte character, -1 a byte after a lead byte that cannot
/// be a trail byte. A zero byte at or before n, a negative n and a null text all give -1.
std::int16_t characterType(const char* text, std::int16_t n);

constexpr std::int16_t CHAR_INVALID = -1;
constexpr std::int16_t CHAR_SINGLE = 0;
constexpr std::int16_t CHAR_LEAD = 1;
constexpr std::int16_t CHAR_TRAIL = 2;
