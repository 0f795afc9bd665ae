#pragma once
// The words challenge's questions: each word is shown and said, and the learner types its kana in
// romaji or, with the カナ lock on, in kana input. Every right key is echoed (a key that completes
// a kana by that kana), a wrong key buzzes, is not typed, and the next kana is said; the word is
// said again when it is typed in full. The repeat chord says the word, a second time spells its
// kana, and after that tells the keys of the next kana.

#include <optional>
#include <string>
#include <string_view>

#include "app/challenge_view.h"
#include "app/key_name_table.h"
#include "app/key_view.h"
#include "app/word_asker.h"
#include "keyboard/key_data_obj.h"
#include "keyboard/keyboard_profile.h"
#include "platform/key_buffer.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"

/// How a kana unit is said (Shift JIS): the half-width kana, a small kana alone as ﾁｲｻｲ and its
/// large form, ー and the punctuation by name.
std::string spokenKana(std::u32string_view unit);
/// A unit completed after the kana before it (ゃ typed by xya after き) is said with it: ｷｬ.
std::string spokenCompletedKana(std::u32string_view unit, char32_t kanaBefore);

class WordTyper final : public WordAsker {
  public:
    /// romaji: the romaji table; without one only kana input is possible. keyboard: the learner's
    /// keyboard, whose keys type the kana and name every key shown, said or told.
    WordTyper(platform::KeyBuffer& keys, ChallengeView& view, KeyView& keyView, const KeyNameTable& names,
              const reading::RomajiTable& romaji, const keyboard::KeyboardProfile& keyboard)
        : keys_(keys), view_(view), keyView_(keyView), names_(names), romaji_(romaji), keyboard_(keyboard) {}

    /// On a keyboard without a カナ lock, tells that words are typed in romaji.
    void beginChallenge() override;
    WordAnswer askWord(std::string_view questionLine, ChallengeObserver* observer,
                       platform::AnswerListener* answers) override;

  private:
    /// The keys of the next kana, said: letters in romaji, the kana keys in kana input.
    std::string spokenNextKeys(const reading::KanaTyping& typing, bool kanaInput) const;
    std::string spokenKeyOf(const KeyDataObj& key) const;
    /// A key to press as the learner is told it: SHIFT named before the key it is held with.
    std::string spokenStroke(const KeyDataObj& key) const;
    /// Shows where the learner is (the kana typed, ﾂｷﾞ and the next kana) and tells a written
    /// output the same after the word.
    void tellProgress(platform::AnswerListener* answers, std::string_view shown,
                      const reading::KanaTyping& typing);

    platform::KeyBuffer& keys_;
    ChallengeView& view_;
    KeyView& keyView_;
    const KeyNameTable& names_;
    const reading::RomajiTable& romaji_;
    const keyboard::KeyboardProfile& keyboard_;
};
