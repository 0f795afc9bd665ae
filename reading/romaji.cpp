/*
 * Reads a Latin word from left to right and builds its katakana, trying four rules at each
 * position: n as ン, a doubled consonant as ッ, a long vowel as ー, then the syllable table. The
 * order matters, because the first three rules catch letters that the table would read differently
 * or not at all. One position that no rule fits rejects the whole word. There is no check that the
 * word is Japanese: "made" fits the table and becomes マデ.
 */
#include "reading/romaji.h"

#include <array>
#include <cctype>

namespace reading {

namespace {

// Each row ends at its first vowel, so no more than one row can match at a position and the order
// of the rows does not affect the result.
struct Syllable {
    std::string_view romaji;
    std::string_view kana;
};

// Longest first within each starting letter is not needed: the longest match is taken.
constexpr std::array SYLLABLES = {
    Syllable{"a", "ア"},     Syllable{"i", "イ"},     Syllable{"u", "ウ"},     Syllable{"e", "エ"},
    Syllable{"o", "オ"},     Syllable{"ka", "カ"},    Syllable{"ki", "キ"},    Syllable{"ku", "ク"},
    Syllable{"ke", "ケ"},    Syllable{"ko", "コ"},    Syllable{"sa", "サ"},    Syllable{"shi", "シ"},
    Syllable{"si", "シ"},    Syllable{"su", "ス"},    Syllable{"se", "セ"},    Syllable{"so", "ソ"},
    Syllable{"ta", "タ"},    Syllable{"chi", "チ"},   Syllable{"ti", "チ"},    Syllable{"tsu", "ツ"},
    Syllable{"tu", "ツ"},    Syllable{"te", "テ"},    Syllable{"to", "ト"},    Syllable{"na", "ナ"},
    Syllable{"ni", "ニ"},    Syllable{"nu", "ヌ"},    Syllable{"ne", "ネ"},    Syllable{"no", "ノ"},
    Syllable{"ha", "ハ"},    Syllable{"hi", "ヒ"},    Syllable{"fu", "フ"},    Syllable{"hu", "フ"},
    Syllable{"he", "ヘ"},    Syllable{"ho", "ホ"},    Syllable{"ma", "マ"},    Syllable{"mi", "ミ"},
    Syllable{"mu", "ム"},    Syllable{"me", "メ"},    Syllable{"mo", "モ"},    Syllable{"ya", "ヤ"},
    Syllable{"yu", "ユ"},    Syllable{"yo", "ヨ"},    Syllable{"ra", "ラ"},    Syllable{"ri", "リ"},
    Syllable{"ru", "ル"},    Syllable{"re", "レ"},    Syllable{"ro", "ロ"},    Syllable{"wa", "ワ"},
    Syllable{"wo", "ヲ"},    Syllable{"ga", "ガ"},    Syllable{"gi", "ギ"},    Syllable{"gu", "グ"},
    Syllable{"ge", "ゲ"},    Syllable{"go", "ゴ"},    Syllable{"za", "ザ"},    Syllable{"ji", "ジ"},
    Syllable{"zi", "ジ"},    Syllable{"zu", "ズ"},    Syllable{"ze", "ゼ"},    Syllable{"zo", "ゾ"},
    Syllable{"da", "ダ"},    Syllable{"di", "ヂ"},    Syllable{"du", "ヅ"},    Syllable{"de", "デ"},
    Syllable{"do", "ド"},    Syllable{"ba", "バ"},    Syllable{"bi", "ビ"},    Syllable{"bu", "ブ"},
    Syllable{"be", "ベ"},    Syllable{"bo", "ボ"},    Syllable{"pa", "パ"},    Syllable{"pi", "ピ"},
    Syllable{"pu", "プ"},    Syllable{"pe", "ペ"},    Syllable{"po", "ポ"},    Syllable{"kya", "キャ"},
    Syllable{"kyu", "キュ"}, Syllable{"kyo", "キョ"}, Syllable{"sha", "シャ"}, Syllable{"shu", "シュ"},
    Syllable{"sho", "ショ"}, Syllable{"sya", "シャ"}, Syllable{"syu", "シュ"}, Syllable{"syo", "ショ"},
    Syllable{"cha", "チャ"}, Syllable{"chu", "チュ"}, Syllable{"cho", "チョ"}, Syllable{"tya", "チャ"},
    Syllable{"tyu", "チュ"}, Syllable{"tyo", "チョ"}, Syllable{"nya", "ニャ"}, Syllable{"nyu", "ニュ"},
    Syllable{"nyo", "ニョ"}, Syllable{"hya", "ヒャ"}, Syllable{"hyu", "ヒュ"}, Syllable{"hyo", "ヒョ"},
    Syllable{"mya", "ミャ"}, Syllable{"myu", "ミュ"}, Syllable{"myo", "ミョ"}, Syllable{"rya", "リャ"},
    Syllable{"ryu", "リュ"}, Syllable{"ryo", "リョ"}, Syllable{"gya", "ギャ"}, Syllable{"gyu", "ギュ"},
    Syllable{"gyo", "ギョ"}, Syllable{"ja", "ジャ"},  Syllable{"ju", "ジュ"},  Syllable{"jo", "ジョ"},
    Syllable{"zya", "ジャ"}, Syllable{"zyu", "ジュ"}, Syllable{"zyo", "ジョ"}, Syllable{"bya", "ビャ"},
    Syllable{"byu", "ビュ"}, Syllable{"byo", "ビョ"}, Syllable{"pya", "ピャ"}, Syllable{"pyu", "ピュ"},
    Syllable{"pyo", "ピョ"},
};

// y is not a vowel here, so the n rule has to test for it separately.
bool isVowel(char c) {
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

}  // namespace

std::optional<std::string> romajiToKatakana(std::string_view ascii) {
    std::string word;
    for (const char c : ascii) {
        // The cast matters: a byte above 0x7F may be negative as a char, and isalpha is undefined
        // for such values.
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (word.empty()) {
        return std::nullopt;
    }
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        // n before a consonant, n' or at the end is ン.
        if (c == 'n' && (i + 1 == word.size() || (!isVowel(word[i + 1]) && word[i + 1] != 'y'))) {
            out += "ン";
            // In "konna" a vowel follows the second n, so only the first is consumed and "na" is
            // read next, giving コンナ. In "shinn" the word ends there, so both go into one ン.
            i += word.size() > i + 1 && word[i + 1] == 'n' && (i + 2 == word.size() || !isVowel(word[i + 2]))
                     ? 2
                     : 1;
            continue;
        }
        // A doubled consonant (kk, tt, ss, pp; tch) is a small ッ.
        if (i + 1 < word.size() && !isVowel(c) && c != 'n' &&
            (word[i + 1] == c || (c == 't' && word[i + 1] == 'c'))) {
            out += "ッ";
            ++i;
            continue;
        }
        // ou and oo are a long o, uu a long u, as names are written without macrons.
        if ((c == 'u' || c == 'o') && i > 0 && (word[i - 1] == 'o' || (c == 'u' && word[i - 1] == 'u')) &&
            !out.empty() && !out.ends_with("ー")) {
            out += "ー";
            ++i;
            continue;
        }
        std::size_t best = 0;
        std::string_view kana;
        for (const Syllable& s : SYLLABLES) {
            if (s.romaji.size() > best && std::string_view(word).substr(i).starts_with(s.romaji)) {
                best = s.romaji.size();
                kana = s.kana;
            }
        }
        // What was converted so far is dropped. "mary" gets as far as マ and fails at "ry", so the
        // caller never sees a half-converted name.
        if (best == 0) {
            return std::nullopt;
        }
        out += kana;
        i += best;
    }
    return out;
}

}  // namespace reading
