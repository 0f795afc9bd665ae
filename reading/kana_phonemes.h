#pragma once
// The phonemes espeak-ng's Japanese voice is given for a kana reading, in its own mnemonics
// between [[ and ]]. Its rules for kana say ン before b, p and m as a nasal vowel, ッ before パ行
// as h and a small ャ ュ ョ after リ with an extra vowel; here every mora is written out with the
// sounds Japanese has: ン is [m] before the lips' consonants, [n] before the tongue's, [ŋ]
// before k and g, a nasal vowel before fricatives, glides and vowels and [ɴ] at the end of a
// word; ッ doubles the consonant that follows.

#include <string>
#include <string_view>

namespace reading {

/// espeak-ng input for a kana reading (katakana, ー, words separated by spaces, "、" for a
/// pause): each run of words between pauses in phoneme brackets, the pauses kept. A word with a
/// character that is not katakana stays as text, for the voice's own rules.
std::string kanaToEspeakInput(std::string_view utf8Kana);

}  // namespace reading
