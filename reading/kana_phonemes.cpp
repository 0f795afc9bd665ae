#include "reading/kana_phonemes.h"

#include <optional>
#include <vector>

#include "platform/unicode_text.h"
#include "reading/reading_converter.h"

namespace reading {

namespace {

/// One mora as espeak-ng's Japanese phonemes: a consonant (empty for a bare vowel) and a vowel.
struct Mora {
    enum class Kind { Syllable, Geminate, Nasal, Long } kind = Kind::Syllable;
    std::string consonant;
    char vowel = 0;
};

struct KanaSound {
    char32_t kana;
    const char* consonant;
    char vowel;
};

// clang-format off
constexpr KanaSound KANA_SOUNDS[] = {
    {U'ア', "", 'a'}, {U'イ', "", 'i'}, {U'ウ', "", 'u'}, {U'エ', "", 'e'}, {U'オ', "", 'o'},
    {U'カ', "k", 'a'}, {U'キ', "k", 'i'}, {U'ク', "k", 'u'}, {U'ケ', "k", 'e'}, {U'コ', "k", 'o'},
    {U'ガ', "g", 'a'}, {U'ギ', "g", 'i'}, {U'グ', "g", 'u'}, {U'ゲ', "g", 'e'}, {U'ゴ', "g", 'o'},
    {U'サ', "s", 'a'}, {U'シ', "s\\", 'i'}, {U'ス', "s", 'u'}, {U'セ', "s", 'e'}, {U'ソ', "s", 'o'},
    {U'ザ', "z", 'a'}, {U'ジ', "d_z\\", 'i'}, {U'ズ', "z", 'u'}, {U'ゼ', "z", 'e'}, {U'ゾ', "z", 'o'},
    {U'タ', "t", 'a'}, {U'チ', "t_s\\", 'i'}, {U'ツ', "t_s", 'u'}, {U'テ', "t", 'e'}, {U'ト', "t", 'o'},
    {U'ダ', "d", 'a'}, {U'ヂ', "d_z\\", 'i'}, {U'ヅ', "z", 'u'}, {U'デ', "d", 'e'}, {U'ド', "d", 'o'},
    {U'ナ', "n", 'a'}, {U'ニ', "n", 'i'}, {U'ヌ', "n", 'u'}, {U'ネ', "n", 'e'}, {U'ノ', "n", 'o'},
    {U'ハ', "h", 'a'}, {U'ヒ', "C", 'i'}, {U'フ', "p\\", 'u'}, {U'ヘ', "h", 'e'}, {U'ホ', "h", 'o'},
    {U'バ', "b", 'a'}, {U'ビ', "b", 'i'}, {U'ブ', "b", 'u'}, {U'ベ', "b", 'e'}, {U'ボ', "b", 'o'},
    {U'パ', "p", 'a'}, {U'ピ', "p", 'i'}, {U'プ', "p", 'u'}, {U'ペ', "p", 'e'}, {U'ポ', "p", 'o'},
    {U'マ', "m", 'a'}, {U'ミ', "m", 'i'}, {U'ム', "m", 'u'}, {U'メ', "m", 'e'}, {U'モ', "m", 'o'},
    {U'ヤ', "j", 'a'}, {U'ユ', "j", 'u'}, {U'ヨ', "j", 'o'},
    {U'ラ', "r`", 'a'}, {U'リ', "r`", 'i'}, {U'ル', "r`", 'u'}, {U'レ', "r`", 'e'}, {U'ロ', "r`", 'o'},
    {U'ワ', "w", 'a'}, {U'ヰ', "", 'i'}, {U'ヱ', "", 'e'}, {U'ヲ', "", 'o'}, {U'ヴ', "v", 'u'},
};
// clang-format on

std::optional<KanaSound> soundOf(char32_t kana) {
    for (const KanaSound& sound : KANA_SOUNDS) {
        if (sound.kana == kana) {
            return sound;
        }
    }
    return std::nullopt;
}

/// The vowel of a small kana that joins the kana before it; 0 for any other character.
char smallVowel(char32_t c) {
    switch (c) {
        case U'ァ':
        case U'ャ':
        case U'ヮ':
            return 'a';
        case U'ィ':
            return 'i';
        case U'ゥ':
        case U'ュ':
            return 'u';
        case U'ェ':
            return 'e';
        case U'ォ':
        case U'ョ':
            return 'o';
        default:
            return 0;
    }
}

bool isGlide(char32_t c) {
    return c == U'ャ' || c == U'ュ' || c == U'ョ';
}

/// The consonant of a kana of the i-row before a small ャ ュ ョ ェ: キャ is k_j a, but シャ, チャ,
/// ジャ and ヒャ are already palatal.
std::string palatal(const std::string& consonant) {
    if (consonant == "s\\" || consonant == "t_s\\" || consonant == "d_z\\" || consonant == "C" ||
        consonant.empty()) {
        return consonant.empty() ? "j" : consonant;
    }
    return consonant + "_j";
}

/// The mora that a kana and the small kana after it make.
Mora joined(const KanaSound& base, char32_t small) {
    const std::string_view consonant = base.consonant;
    std::string joinedConsonant(consonant);
    if (small == U'ヮ') {
        joinedConsonant.push_back('w');  // クヮ
    } else if (isGlide(small) || (base.vowel == 'i' && small == U'ェ')) {
        // The i-row (キャ, シェ, イェ), and テュ, デュ, フュ, ヴュ.
        joinedConsonant = palatal(joinedConsonant);
    } else if (base.vowel == 'u' && small != U'ゥ' &&
               (consonant.empty() || consonant == "k" || consonant == "g")) {
        joinedConsonant.push_back('w');  // ウィ, ウェ, ウォ, クァ, グァ
    }
    return Mora{Mora::Kind::Syllable, std::move(joinedConsonant), smallVowel(small)};
}

/// The morae of one katakana word; nothing when it has a character that is not katakana.
std::optional<std::vector<Mora>> morae(std::u32string_view word) {
    std::vector<Mora> out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char32_t c = word[i];
        if (c == U'ッ') {
            out.push_back({Mora::Kind::Geminate, "", 0});
        } else if (c == U'ン') {
            out.push_back({Mora::Kind::Nasal, "", 0});
        } else if (c == U'ー') {
            out.push_back({Mora::Kind::Long, "", 0});
        } else if (const auto sound = soundOf(c)) {
            if (i + 1 < word.size() && smallVowel(word[i + 1]) != 0) {
                out.push_back(joined(*sound, word[i + 1]));
                ++i;
            } else {
                out.push_back({Mora::Kind::Syllable, sound->consonant, sound->vowel});
            }
        } else if (const char vowel = smallVowel(c)) {
            // A small kana on its own is said as its vowel.
            out.push_back({Mora::Kind::Syllable, isGlide(c) ? "j" : "", vowel});
        } else {
            return std::nullopt;
        }
    }
    return out;
}

/// ン before the mora at next (nothing at the end of the word).
std::string nasalBefore(const Mora* next, bool afterVowel) {
    if (next == nullptr) {
        // Alone it is said with a nasal vowel before it, or it is too faint to be heard.
        return afterVowel ? "N\\" : "u~N\\";
    }
    if (next->kind != Mora::Kind::Syllable || next->consonant.empty()) {
        return "u~";
    }
    const std::string_view c = next->consonant;
    if (c.starts_with('m') || c.starts_with('b') || (c.starts_with('p') && !c.starts_with("p\\"))) {
        return "m";
    }
    if (c.starts_with('k') || c.starts_with('g')) {
        return "N";
    }
    if (c.starts_with('t') || c.starts_with('d') || c.starts_with('n') || c.starts_with('r')) {
        return "n";
    }
    // s, z, h, C, p\, j, w, v: a nasal vowel, as Japanese says it there.
    return "u~";
}

/// ッ before the mora at next: the first sound of its consonant, held.
std::string geminateBefore(const Mora* next) {
    if (next == nullptr || next->kind != Mora::Kind::Syllable || next->consonant.empty()) {
        return "?";
    }
    const std::string& c = next->consonant;
    if (c.starts_with("t_") || c.starts_with("d_")) {
        return c.substr(0, 1);  // ッチ, ッツ, ッジ: the stop before the affricate
    }
    const std::size_t glide = c.find("_j");
    return glide == std::string::npos ? c : c.substr(0, glide);
}

/// Marks the stress as the voice's own rules do for kana: the main stress on the last syllable
/// but one, a secondary stress on every second syllable before it. vowels holds where each
/// syllable's vowel starts.
void markStress(std::string& phonemes, const std::vector<std::size_t>& vowels) {
    if (vowels.empty()) {
        return;
    }
    const std::size_t main = vowels.size() >= 2 ? vowels.size() - 2 : 0;
    // From the back, so that the positions before stay where they are.
    for (std::size_t k = main + 1; k > 0; --k) {
        const std::size_t syllable = k - 1;
        if ((main - syllable) % 2 == 0) {
            phonemes.insert(vowels[syllable], 1, syllable == main ? '\'' : ',');
        }
    }
}

std::string wordPhonemes(const std::vector<Mora>& word) {
    std::string out;
    std::vector<std::size_t> vowels;
    char lastVowel = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Mora& mora = word[i];
        const Mora* next = i + 1 < word.size() ? &word[i + 1] : nullptr;
        switch (mora.kind) {
            case Mora::Kind::Syllable:
                // A vowel after the same vowel lengthens it, as the voice's own rules say オオ.
                if (mora.consonant.empty() && mora.vowel == lastVowel && !out.ends_with(':')) {
                    out += ':';
                } else {
                    out += mora.consonant;
                    vowels.push_back(out.size());
                    out += mora.vowel;
                }
                lastVowel = mora.vowel;
                break;
            case Mora::Kind::Geminate:
                out += geminateBefore(next);
                lastVowel = 0;
                break;
            case Mora::Kind::Nasal:
                if (lastVowel == 0 && next == nullptr) {
                    vowels.push_back(out.size());  // ン alone: its nasal vowel is the syllable
                }
                out += nasalBefore(next, lastVowel != 0);
                lastVowel = 0;
                break;
            case Mora::Kind::Long:
                if (lastVowel != 0 && !out.ends_with(':')) {
                    out += ':';
                }
                break;
        }
    }
    markStress(out, vowels);
    return out;
}

}  // namespace

std::string kanaToEspeakInput(std::string_view utf8Kana) {
    std::string out;
    bool inPhonemes = false;
    const auto closePhonemes = [&] {
        if (inPhonemes) {
            out += "]]";
            inPhonemes = false;
        }
    };
    const std::u32string text = platform::decodeUtf8(utf8Kana);
    const std::u32string pause = platform::decodeUtf8(reading::PAUSE_MARK);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, pause.size(), pause) == 0) {
            closePhonemes();
            out += reading::PAUSE_MARK;
            i += pause.size();
            continue;
        }
        if (text[i] == U' ') {
            out += ' ';
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != U' ' && text.compare(end, pause.size(), pause) != 0) {
            ++end;
        }
        const std::u32string_view word = std::u32string_view(text).substr(i, end - i);
        i = end;
        if (const auto sounds = morae(word)) {
            if (!inPhonemes) {
                out += "[[";
                inPhonemes = true;
            }
            out += wordPhonemes(*sounds);
            continue;
        }
        closePhonemes();
        // Brackets would open or close phoneme input.
        for (const char32_t c : word) {
            if (c != U'[' && c != U']') {
                platform::appendUtf8(out, c);
            }
        }
    }
    closePhonemes();
    // A space before a pause or at the ends says nothing.
    while (out.ends_with(' ')) {
        out.pop_back();
    }
    return out;
}

}  // namespace reading
