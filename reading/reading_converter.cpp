#include "reading/reading_converter.h"

#include <mecab.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/number_reading.h"

namespace reading {

namespace {

constexpr std::string_view PAUSE = PAUSE_MARK;
// Feature fields of the IPA dictionary: ..., 7 reading, 8 pronunciation.
constexpr std::size_t READING_FIELD = 7;
constexpr std::size_t PRONUNCIATION_FIELD = 8;

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f';
}
bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::string_view field(std::string_view feature, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = feature.find(',', start);
        if (comma == std::string_view::npos) {
            return {};
        }
        start = comma + 1;
    }
    const std::size_t end = feature.find(',', start);
    return feature.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

/// Kana of the o-row, after which ウ is heard as a long o.
bool isORowKana(char32_t c) {
    static constexpr std::u32string_view O_ROW = U"オォコゴソゾトドノホボポモヨョロヲ";
    return O_ROW.find(c) != std::u32string_view::npos;
}

/// Katakana written the way kana are spelt (ｺﾞｳｶｸ, ｱｿﾎﾞｳﾈ) say ウ after an o-row kana as a long
/// vowel, which the dictionary's pronunciations write ー; the synthesiser otherwise says a
/// separate u.
std::string lengthenVowels(std::u32string_view katakana) {
    std::u32string out(katakana);
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (out[i] == U'ウ' && isORowKana(out[i - 1])) {
            out[i] = U'ー';
        }
    }
    return platform::encodeUtf8(out);
}

/// True when the reading ends in a kana of the o-row.
bool endsWithORow(std::string_view reading) {
    const std::u32string text = platform::decodeUtf8(reading);
    return !text.empty() && isORowKana(text.back());
}

/// Spoken before the name of a capital letter that is a key's name, as screen readers say it.
constexpr std::string_view CAPITAL_LETTER = "オオモジ";

bool isAsciiUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

/// Where a half-width kana's key is on the keyboard: its row and its place in the row.
struct KeyPlace {
    int row;
    int column;
};

/// The half-width kana that the keys of the four rows give under カナ, by key code.
std::optional<KeyPlace> kanaKeyPlace(char32_t c) {
    struct Row {
        std::uint8_t first;
        std::uint8_t last;
    };
    static constexpr Row ROWS[] = {{platform::pc98::KEY_1, platform::pc98::KEY_YEN},
                                   {platform::pc98::KEY_Q, platform::pc98::KEY_LEFT_BRACKET},
                                   {platform::pc98::KEY_A, platform::pc98::KEY_RIGHT_BRACKET},
                                   {platform::pc98::KEY_Z, platform::pc98::KEY_UNDERSCORE}};
    for (int row = 0; row < 4; ++row) {
        for (std::uint8_t key = ROWS[row].first; key <= ROWS[row].last; ++key) {
            const std::uint8_t code = platform::pc98::charCodeFor(key, platform::pc98::KeyTable::KANA);
            if (code >= 0xA1 && code <= 0xDF && c == 0xFF61 + static_cast<char32_t>(code - 0xA1)) {
                return KeyPlace{row, key - ROWS[row].first};
            }
        }
    }
    return std::nullopt;
}

bool isHalfWidthKana(char32_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

/// A title names keys by writing their kana side by side (中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ: the home row's keys
/// from A on): a run of two or more half-width kana that are neighbouring keys of one row, from
/// left to right, is not a word. Its kana are separated here, so each is read as a key of its
/// own with a pause between.
std::u32string separateKeyRuns(std::u32string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isHalfWidthKana(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isHalfWidthKana(text[end])) {
            ++end;
        }
        bool keys = end - i >= 2;
        std::optional<KeyPlace> previous;
        for (std::size_t k = i; keys && k < end; ++k) {
            const auto place = kanaKeyPlace(text[k]);
            keys = place.has_value() &&
                   (!previous || (place->row == previous->row && place->column == previous->column + 1));
            previous = place;
        }
        for (std::size_t k = i; k < end; ++k) {
            if (keys && k > i) {
                out.push_back(U'\u3000');
            }
            out.push_back(text[k]);
        }
        i = end;
    }
    return out;
}

/// Appends a piece, writing one pause for any run of pauses and none at the start.
void appendPiece(std::string& out, std::string_view piece) {
    if (piece == PAUSE && (out.empty() || out.ends_with(PAUSE))) {
        return;
    }
    out += piece;
}

}  // namespace

struct ReadingConverter::Analyser {
    mecab_model_t* model = nullptr;
    mecab_t* tagger = nullptr;
    mecab_lattice_t* lattice = nullptr;
    ~Analyser() {
        if (lattice != nullptr) {
            mecab_lattice_destroy(lattice);
        }
        if (tagger != nullptr) {
            mecab_destroy(tagger);
        }
        if (model != nullptr) {
            mecab_model_destroy(model);
        }
    }
};

std::unique_ptr<ReadingConverter> ReadingConverter::create(const std::filesystem::path& dictionaryDirectory,
                                                           ReadingLexicon lexicon) {
    // An empty resource file keeps the system's and the user's mecabrc out of it.
    const std::string arguments = "-r /dev/null -d " + dictionaryDirectory.string();
    auto analyser = std::make_unique<Analyser>();
    analyser->model = mecab_model_new2(arguments.c_str());
    if (analyser->model == nullptr) {
        return nullptr;
    }
    analyser->tagger = mecab_model_new_tagger(analyser->model);
    analyser->lattice = mecab_model_new_lattice(analyser->model);
    if (analyser->tagger == nullptr || analyser->lattice == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<ReadingConverter>(new ReadingConverter(std::move(analyser), std::move(lexicon)));
}

ReadingConverter::ReadingConverter(std::unique_ptr<Analyser> analyser, ReadingLexicon lexicon)
    : analyser_(std::move(analyser)), lexicon_(std::move(lexicon)) {}

ReadingConverter::~ReadingConverter() = default;

std::unique_ptr<ReadingConverter> loadShippedConverter() {
    return ReadingConverter::create(IPADIC_UTF8_DIRECTORY, loadShippedLexicon());
}

std::string ReadingConverter::toKana(std::string_view text, Encoding encoding) {
    return encoding == Encoding::ShiftJis ? toKana(platform::sjisToUtf8(text)) : toKana(text);
}

std::string ReadingConverter::toKana(std::string_view utf8Text) {
    const std::u32string text =
        foldForReading(separateKeyRuns(platform::decodeUtf8(utf8Text)),
                       [this](char32_t c) { return lexicon_.characterName(c, true).has_value(); });
    // A text of one character is a key's name: read so that no two keys sound alike.
    const std::size_t first = text.find_first_not_of(U" \t\r\n");
    if (first != std::u32string::npos &&
        text.find_first_not_of(U" \t\r\n", first + 1) == std::u32string::npos) {
        if (const auto name = keyReading(text[first])) {
            return *name;
        }
    }
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end])) {
            ++end;
        }
        const std::string word = readWord(std::u32string_view(text).substr(i, end - i));
        i = end;
        if (word.empty()) {
            continue;
        }
        // The spaces between items are heard as a pause.
        appendPiece(out, PAUSE);
        appendPiece(out, word);
    }
    while (out.ends_with(PAUSE)) {
        out.resize(out.size() - PAUSE.size());
    }
    while (out.ends_with(' ')) {
        out.pop_back();
    }
    return out;
}

std::optional<std::string> ReadingConverter::keyReading(char32_t key) const {
    if (isAsciiUpper(key)) {
        if (const auto name = lexicon_.characterName(key, true)) {
            return std::string(CAPITAL_LETTER) + " " + std::string(*name);
        }
        return std::nullopt;
    }
    if (const auto name = lexicon_.keyName(key)) {
        return std::string(*name);
    }
    return std::nullopt;
}

// A word is what lies between spaces. A single character standing alone is a key's name (the
// fallback of an unnamed key, or a question asking for one) and is read by its name.
std::string ReadingConverter::readWord(std::u32string_view word) {
    if (word.size() == 1) {
        if (const auto name = lexicon_.characterName(word[0], true)) {
            return std::string(*name);
        }
    }
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        const char32_t c = word[i];
        std::size_t end = i + 1;
        if (isJapaneseWordCharacter(c)) {
            while (end < word.size() && isJapaneseWordCharacter(word[end])) {
                ++end;
            }
            appendPiece(out, readJapanese(word.substr(i, end - i)));
        } else if (isAsciiLetter(c)) {
            while (end < word.size() && isAsciiLetter(word[end])) {
                ++end;
            }
            appendPiece(out, readLatin(word.substr(i, end - i)));
        } else if (isDigit(c)) {
            while (end < word.size() && isDigit(word[end])) {
                ++end;
            }
            std::size_t fractionEnd = end;
            if (end + 1 < word.size() && word[end] == U'.' && isDigit(word[end + 1])) {
                fractionEnd = end + 1;
                while (fractionEnd < word.size() && isDigit(word[fractionEnd])) {
                    ++fractionEnd;
                }
            }
            const std::string digits = platform::encodeUtf8(word.substr(i, end - i));
            if (fractionEnd == end && end < word.size()) {
                if (const auto counted = readCounted(digits, word[end], lexicon_)) {
                    appendPiece(out, *counted);
                    i = end + 1;
                    continue;
                }
            }
            const std::string fraction =
                fractionEnd > end ? platform::encodeUtf8(word.substr(end + 1, fractionEnd - end - 1)) : "";
            appendPiece(out, readNumber(digits, fraction, lexicon_));
            end = fractionEnd;
        } else if (const auto name = lexicon_.characterName(c, false)) {
            appendPiece(out, *name);
        } else if (lexicon_.isPunctuation(c)) {
            appendPiece(out, PAUSE);
        }
        // Anything else (a character no one can say) is left out.
        i = end;
    }
    return out;
}

std::string ReadingConverter::readLatin(std::u32string_view run) {
    const std::string word = platform::encodeUtf8(run);
    if (const auto reading = lexicon_.latinWord(word)) {
        return std::string(*reading);
    }
    // An unknown Latin word is spelt: the Japanese voice would otherwise switch to English.
    std::string out;
    for (const char32_t letter : run) {
        if (const auto name = lexicon_.characterName(letter, true)) {
            out += *name;
        }
    }
    return out;
}

std::string ReadingConverter::readJapanese(std::u32string_view run) {
    const std::string sentence = platform::encodeUtf8(run);
    mecab_lattice_t* lattice = analyser_->lattice;
    mecab_lattice_clear(lattice);
    mecab_lattice_set_sentence2(lattice, sentence.data(), sentence.size());

    // Words of the lexicon are forced to be single tokens carrying the lexicon's reading, so the
    // dictionary still sees the words around them in context.
    // The lattice keeps pointers to the feature texts until parsing ends; a deque never moves them.
    std::deque<std::string> features;
    std::size_t bytePosition = 0;
    for (std::size_t i = 0; i < run.size();) {
        const auto& words = lexicon_.japaneseWords();
        const auto match = std::find_if(
            words.begin(), words.end(),
            [&](const ReadingLexicon::JapaneseWord& w) { return run.substr(i).starts_with(w.text); });
        if (match == words.end()) {
            bytePosition += platform::encodeUtf8(run.substr(i, 1)).size();
            ++i;
            continue;
        }
        const std::size_t length = platform::encodeUtf8(match->text).size();
        // The base form is the word itself: a feature that an unknown-word node could match (one
        // with * there) would let the analyser keep that node, and its reading, instead.
        features.push_back("名詞,一般,*,*,*,*," + platform::encodeUtf8(match->text) + "," + match->reading +
                           "," + match->reading);
        mecab_lattice_set_feature_constraint(lattice, bytePosition, bytePosition + length,
                                             features.back().c_str());
        bytePosition += length;
        i += match->text.size();
    }
    if (mecab_parse_lattice(analyser_->tagger, lattice) == 0) {
        return toKatakana(run);
    }

    std::string out;
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(lattice); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) {
            continue;
        }
        const std::string_view surface(node->surface, node->length);
        const std::u32string surfaceText = platform::decodeUtf8(surface);
        // Katakana is already written as it sounds; the dictionary would only read particles
        // into it (a spelt-out ﾊ is ハ, not ワ).
        if (std::all_of(surfaceText.begin(), surfaceText.end(), isKatakana)) {
            out += lengthenVowels(surfaceText);
            continue;
        }
        const std::string_view feature = node->feature != nullptr ? node->feature : "";
        // The volitional う (頑張ろう, しましょう) lengthens the o before it; the dictionary writes
        // it as a separate ウ, which the synthesiser says as a diphthong.
        if (surface == "う" && field(feature, 0) == "助動詞" && endsWithORow(out)) {
            out += "ー";
            continue;
        }
        std::string_view reading = field(feature, PRONUNCIATION_FIELD);
        if (reading.empty() || reading == "*") {
            reading = field(feature, READING_FIELD);
        }
        if (reading.empty() || reading == "*") {
            out += toKatakana(surfaceText);
        } else {
            out += reading;
        }
    }
    return out;
}

}  // namespace reading
