#pragma once
// A teacher who types a question with today's input methods writes full-width katakana or
// hiragana ("エスケープ", "えすけーぷ") or full-width letters ("Ａ") where the key names are
// half-width (ｴｽｹｰﾌﾟ, A). Folding both sides to one form finds the name that was meant, so the
// lesson check can suggest it.

#include <string>
#include <string_view>

/// Shift JIS text with half-width katakana (voiced marks joined), hiragana and full-width ASCII
/// all turned into full-width katakana and ASCII, as UTF-32.
std::u32string foldKanaWidth(std::string_view sjis);
