#pragma once
// Japanese written in Latin letters (romaji, Hepburn or kunrei: taro, shinji, tsubasa, kyouko)
// as katakana, so that a name typed in Latin letters is read as the name it is rather than
// letter by letter.

#include <optional>
#include <string>
#include <string_view>

namespace reading {

/// The katakana of a romaji word, in any letter case; "ou" and "oo" are a long o. Nothing when
/// the word is not romaji throughout (mary, alex), so that it is read as it is written.
std::optional<std::string> romajiToKatakana(std::string_view ascii);

}  // namespace reading
