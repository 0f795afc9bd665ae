#pragma once
// Kana spelt so that espeak-ng's own rules for Japanese text say them right, for a voice that
// takes only text: speech-dispatcher's espeak-ng output module (the built-in voice is given
// phonemes instead). Its rules say ン before b and p as a nasal vowel (ガンバ as "gau~ba"), ッ
// before パ, ピ, ペ and ポ as h ("ahpa") and ダブリュー with an extra vowel; the spellings
// here it says as Japanese has them: ン' before b and p is a nasal stop ("gaN\ba"), ッ and a
// space before p a stop ("ro? p_jaku"), and W ダブルユー, as many say it.

#include <string>
#include <string_view>

namespace reading {

/// The reading (katakana, 、 for pauses) spelt for espeak-ng's text rules.
std::string spellForEspeakNgText(std::string_view kana);

/// The text speech-dispatcher gives its espeak-ng module for a plain text: SSML, the text's
/// markup characters escaped. The phonemes espeak-ng reports for this are what the module says.
std::string espeakNgModuleInput(std::string_view text);

/// What in espeak-ng's phonemes (its mnemonics) is not Japanese as it is said: a nasal vowel
/// before b or p, h before p, the extra vowel after r_j, or a switch to another language;
/// empty when there is none. Stress marks may be in them.
std::string_view mispronunciation(std::string_view phonemes);

}  // namespace reading
