#pragma once
// One key announcement: wait for a key, show its name large with an indicator for each shift
// state, speak it, and say whether it was the expected key or Shift+ESC.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/key_name_table.h"
#include "app/panels.h"
#include "platform/key_buffer.h"

enum class AnnounceMode { MODE_PRACTICE, MODE_CHALLENGE };

constexpr std::int16_t ANNOUNCE_ABORT = 0;
constexpr std::int16_t ANNOUNCE_WRONG = 1;
constexpr std::int16_t ANNOUNCE_RIGHT = 2;

/// What the announcement shows and says for a key the key-name table does not name: the
/// character it types, or "^" for a control code.
std::string keyFallbackText(std::uint8_t charCode);

class KeyAnnouncer {
public:
    KeyAnnouncer(platform::KeyBuffer& keys, Panels& panels, const KeyNameTable& names)
        : keys_(keys), panels_(panels), names_(names) {}

    AnnounceMode announceMode = AnnounceMode::MODE_PRACTICE;

    /// expected: the name that counts as right, or none.
    std::int16_t announceKey(std::optional<std::string_view> expected);

private:
    platform::KeyBuffer& keys_;
    Panels& panels_;
    const KeyNameTable& names_;
};
