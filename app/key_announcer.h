#pragma once
// One key announcement: wait for a key, show its name large with an indicator for each shift
// state, speak it, and say whether it was the expected key or Shift+ESC. While a question waits
// for its answer, Ctrl+Grph+SPACE asks to hear the question again instead.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/announcer.h"
#include "app/input_observer.h"
#include "app/key_name_table.h"
#include "app/key_view.h"
#include "keyboard/key_data_obj.h"
#include "keyboard/keyboard_profile.h"
#include "platform/key_buffer.h"

/// Ctrl+Grph+SPACE (Ctrl+Alt+Space on a PC), with or without Shift or the locks. No question can
/// ask for it: SPACE answers "ｽﾍﾟｰｽ" (or " ") whatever is held with it, so the chord is never
/// the only way to answer a question.
bool isRepeatQuestionChord(const KeyDataObj& key);

class KeyAnnouncer final : public Announcer {
  public:
    /// input: told each key read; none: nobody listens.
    KeyAnnouncer(platform::KeyBuffer& keys, KeyView& view, const KeyNameTable& names,
                 const keyboard::KeyboardProfile& keyboard =
                     keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98),
                 InputObserver* input = nullptr)
        : keys_(keys), view_(view), names_(names), keyboard_(keyboard), input_(input) {}

    const keyboard::KeyboardProfile& keyboard() const { return keyboard_; }

    std::int16_t announceKey(std::optional<std::string_view> expected) override;

    /// The name of the last key announced, as shown and compared with the question, and the key
    /// code it was read with.
    const std::string& lastKeyText() const { return lastKeyText_; }
    std::uint8_t lastKeyCode() const { return lastKeyCode_; }
    /// The question waiting for its answer while announceKey waits for a key; none otherwise.
    std::optional<std::string_view> awaitedQuestion() const {
        return awaiting_ ? std::optional<std::string_view>(awaitedQuestion_) : std::nullopt;
    }

  private:
    platform::KeyBuffer& keys_;
    KeyView& view_;
    const KeyNameTable& names_;
    const keyboard::KeyboardProfile& keyboard_;
    InputObserver* const input_;
    std::string lastKeyText_;
    std::uint8_t lastKeyCode_ = 0;
    std::string awaitedQuestion_;
    bool awaiting_ = false;
};
