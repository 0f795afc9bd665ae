#include "reading/espeak_ng_spelling.h"

#include <array>

#include "platform/unicode_text.h"
#include "reading/character_forms.h"

namespace reading {

using platform::decodeUtf8;
using platform::encodeUtf8;

namespace {

bool startsWithBOrP(char32_t c) {
    return std::u32string_view(U"バビブベボパピプペポ").find(c) != std::u32string_view::npos;
}

/// パ, ピ, ペ and ポ: after ッ espeak-ng says h for them (プ it doubles).
bool startsWithPSaidAsH(char32_t c) {
    return std::u32string_view(U"パピペポ").find(c) != std::u32string_view::npos;
}

void replaceAll(std::string& text, std::string_view what, std::string_view by) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
        text.replace(at, what.size(), by);
    }
}

}  // namespace

std::string spellForEspeakNgText(std::string_view kana) {
    std::string respelt(kana);
    // The letter W: its extra vowel is in espeak-ng's rule for リュ, which has no spelling it
    // says right; ダブルユー is a name of the letter as common.
    replaceAll(respelt, "ダブリュー", "ダブルユー");
    const std::u32string text = decodeUtf8(respelt);
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        if (text[i] == U'ン' && startsWithBOrP(next)) {
            out.push_back(U'\'');
        } else if (text[i] == U'ッ' && startsWithPSaidAsH(next)) {
            out.push_back(U' ');
        }
    }
    return encodeUtf8(out);
}

std::string espeakNgModuleInput(std::string_view text) {
    std::string out = "<speak>";
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.push_back(c);
                break;
        }
    }
    return out + "</speak>";
}

std::string_view mispronunciation(std::string_view phonemesWithStress) {
    // Stress marks fall between any two phonemes; the faults are in the phonemes.
    std::string phonemes;
    for (const char c : phonemesWithStress) {
        if (c != '\'' && c != ',') {
            phonemes.push_back(c);
        }
    }
    struct Fault {
        std::string_view pattern;
        std::string_view what;
    };
    static constexpr std::array FAULTS = {
        Fault{"u~b", "ン before b said as a nasal vowel"},
        Fault{"u~p", "ン before p said as a nasal vowel"},
        Fault{"hp", "ッ before p said as h"},
        Fault{"r`_jaa", "リャ with an extra vowel"},
        Fault{"r`_jau", "リュ with an extra vowel"},
        Fault{"r`_jao", "リョ with an extra vowel"},
        Fault{"(en)", "read as English"},
    };
    for (const Fault& fault : FAULTS) {
        if (phonemes.find(fault.pattern) != std::string_view::npos) {
            return fault.what;
        }
    }
    return {};
}

}  // namespace reading
