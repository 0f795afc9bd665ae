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
#include "reading/counter_reading.h"
#include "reading/number_reading.h"
#include "reading/written_text.h"

namespace reading {

using platform::decodeUtf8;
using platform::encodeUtf8;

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
    return encodeUtf8(out);
}

/// True when the reading ends in a kana of the o-row.
bool endsWithORow(std::string_view reading) {
    const std::u32string text = decodeUtf8(reading);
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

/// The row of keys a title names (上段 ﾀﾃｲｽｶ): its kana runs of that row are keys.
std::optional<int> namedRow(std::u32string_view text) {
    if (text.find(U"数字の段") != std::u32string_view::npos) {
        return 0;
    }
    if (text.find(U"上段") != std::u32string_view::npos) {
        return 1;
    }
    if (text.find(U"中段") != std::u32string_view::npos) {
        return 2;
    }
    if (text.find(U"下段") != std::u32string_view::npos) {
        return 3;
    }
    return std::nullopt;
}

/// A title names keys by writing their kana side by side (中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ: the home row's keys
/// from A on): a run of half-width kana that are neighbouring keys of one row, from left to
/// right, is not a word. Its kana are separated here, so each is read as a key of its own with a
/// pause between. Two kana side by side are often a word as well (ﾅﾆ, ﾈﾙ, ｲｽ): they are keys only
/// where the title names their row, or where they are no word (isWord).
template <typename IsWord>
std::u32string separateKeyRuns(std::u32string_view text, IsWord isWord) {
    const std::optional<int> titleRow = namedRow(text);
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
        if (keys && end - i == 2 && previous && titleRow != previous->row) {
            keys = !isWord(text.substr(i, 2));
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

bool isSmallKana(char32_t c) {
    return std::u32string_view(U"ァィゥェォャュョヮヵヶ").find(c) != std::u32string_view::npos;
}

/// The morae of a katakana reading: every kana but the small ones that join the one before.
std::size_t moraCount(std::string_view katakana) {
    std::size_t count = 0;
    for (const char32_t c : decodeUtf8(katakana)) {
        count += isSmallKana(c) ? 0 : 1;
    }
    return count;
}

bool isURowKana(char32_t c) {
    static constexpr std::u32string_view U_ROW = U"ウクグスズツヅヌフブプムユュルヴ";
    return U_ROW.find(c) != std::u32string_view::npos;
}

/// ウ after a kana of the o-row or the u-row is a long vowel inside a word that does not end in
/// a verb's or adjective's う (ボウシ is ボーシ, オモウ stays): the dictionary writes some of
/// them as ウ.
std::string lengthenInWord(std::string_view katakana) {
    std::u32string text = decodeUtf8(katakana);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == U'ウ' && (isORowKana(text[i - 1]) || isURowKana(text[i - 1]))) {
            text[i] = U'ー';
        }
    }
    return encodeUtf8(text);
}

/// What braille writes for a word: its kana as written (reading), with the long o and u and the
/// particles' ワ and エ as said (pronunciation), and the long a, i and e as written (オカアサン,
/// センセイ).
std::string writtenForm(std::string_view readingField, std::string_view pronunciation) {
    const std::u32string written = decodeUtf8(readingField);
    const std::u32string said = decodeUtf8(pronunciation);
    if (written.size() != said.size()) {
        return std::string(readingField);
    }
    std::u32string out = written;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (said[i] == U'ー' && written[i] == U'ウ') {
            out[i] = U'ー';
        } else if ((said[i] == U'ワ' && written[i] == U'ハ') || (said[i] == U'エ' && written[i] == U'ヘ') ||
                   (said[i] == U'オ' && written[i] == U'ヲ')) {
            // は, へ and を as particles inside a word (コンニチワ, ソレデワ); を stays ヲ.
            out[i] = written[i] == U'ヲ' ? U'ヲ' : said[i];
        }
    }
    return encodeUtf8(out);
}

bool isConjugating(std::string_view partOfSpeech) {
    return partOfSpeech == "動詞" || partOfSpeech == "形容詞" || partOfSpeech == "助動詞";
}

/// A word as the analyser gave it, for the 文節 it belongs to.
struct WordInfo {
    std::string_view partOfSpeech;
    std::string_view subclass;
    std::string_view baseForm;
    std::string_view surface;
    std::size_t morae = 0;
};

/// Whether a word begins a 文節 of braille's 分かち書き, after the word before it in the run.
/// Independent words (nouns, verbs, adjectives, adverbs, ...) begin one, and so do the auxiliary
/// verbs and adjectives (テ ミル, ヨク ナイ) and the formal nouns (コト, トキ); particles,
/// auxiliaries, suffixes, する after a noun that takes it, and a word after a prefix join the
/// 文節 before. A noun after a noun begins one only where both have three morae or more
/// (レンシュー ソフト, カナチョーセン), as compounds are written.
bool beginsPhrase(const WordInfo& word, const WordInfo* previous) {
    const std::string_view pos = word.partOfSpeech;
    if (pos == "助詞" || pos == "助動詞") {
        return false;
    }
    if (word.subclass == "接尾") {
        return false;
    }
    if (previous != nullptr && previous->partOfSpeech == "接頭詞") {
        return false;
    }
    if (pos == "名詞" && word.subclass == "非自立" && (word.surface == "の" || word.surface == "ん")) {
        return false;
    }
    if (pos == "動詞" && word.baseForm == "する" && previous != nullptr && previous->partOfSpeech == "名詞" &&
        (previous->subclass == "サ変接続" || previous->subclass == "形容動詞語幹")) {
        return false;
    }
    if (pos == "名詞" && previous != nullptr && previous->partOfSpeech == "名詞" &&
        word.subclass != "非自立" && previous->subclass != "非自立" && previous->subclass != "代名詞") {
        return word.morae >= 3 && previous->morae >= 3;
    }
    return true;
}

/// How braille writes a punctuation mark of running text, and the blanks after it; nothing for
/// one it leaves a blank for instead (the ・ of a trailing ellipsis, brackets).
struct WrittenMark {
    std::string_view mark;
    int blanksAfter;
};
std::optional<WrittenMark> writtenMark(char32_t c) {
    switch (c) {
        case U'。':
        case U'.':
            return WrittenMark{"。", 2};
        case U'、':
        case U',':
            return WrittenMark{"、", 1};
        case U'!':
            return WrittenMark{"!", 2};
        case U'?':
            return WrittenMark{"?", 2};
        default:
            return std::nullopt;
    }
}

/// A key's own character, which braille writes as itself: a letter, a digit, a kana.
bool writesAsItself(char32_t c) {
    return isAsciiLetter(c) || isDigit(c) || (isHiragana(c) && !isSmallKana(c + 0x60)) ||
           (isKatakana(c) && !isSmallKana(c) && c != U'ー' && c != U'ッ' && c != U'ヲ' && c != 0x309B &&
            c != 0x309C);
}

/// A key's character in a list of keys run into a sentence: at the word's start or after と,
/// directly before と, が, を or の (the drill's "?とaが速くなったよ").
bool namesAKey(std::u32string_view word, std::size_t i) {
    // Brackets there quote a word (「の」のキー): they stay brackets.
    if (std::u32string_view(U"「」『』()[]{}<>").find(word[i]) != std::u32string_view::npos) {
        return false;
    }
    const bool listed = i == 0 || word[i - 1] == U'と';
    return listed && i + 1 < word.size() &&
           std::u32string_view(U"とがをの").find(word[i + 1]) != std::u32string_view::npos;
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

struct ReadingConverter::Output {
    std::string spoken;
    WrittenText written;
    /// What the word being read ended with so far, for how the next piece joins it.
    enum class Piece { None, Japanese, Number, Counted, Latin, Other };
    Piece last = Piece::None;
    /// The word being read had a month just before (4月1日 is シガツツイタチ).
    bool afterMonth = false;
    /// The Japanese just read is the name of a letter (ｴﾌ): a number after it is part of the
    /// key's name (エフ1); after any other word it is a 文節 of its own (レベルワ 1ダヨ, レベル 3).
    bool afterLetterName = false;

    void speak(std::string_view piece) { appendPiece(spoken, piece); }
};

std::string ReadingConverter::toKana(std::string_view utf8Text) {
    return read(utf8Text).spoken;
}

TextReading ReadingConverter::read(std::string_view utf8Text) {
    const auto isWord = [this](std::u32string_view halfWidth) { return isKnownWord(halfWidth); };
    const std::u32string text =
        foldForReading(separateKeyRuns(decodeUtf8(utf8Text), isWord),
                       [this](char32_t c) { return lexicon_.characterName(c, true).has_value(); });
    // A text of one character is a key's name: read so that no two keys sound alike, and
    // written so that no two look alike (a sign braille shares with another key is written by
    // its name).
    const std::size_t first = text.find_first_not_of(U" \t\r\n");
    if (first != std::u32string::npos &&
        text.find_first_not_of(U" \t\r\n", first + 1) == std::u32string::npos) {
        if (const auto name = keyReading(text[first])) {
            return TextReading{*name,
                               writesAsItself(text[first]) ? encodeUtf8(text.substr(first, 1)) : *name};
        }
    }
    Output out;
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
        // The spaces between items are heard as a pause and written as a blank.
        out.speak(PAUSE);
        out.written.space();
        out.last = Output::Piece::None;
        readWord(std::u32string_view(text).substr(i, end - i), out);
        i = end;
    }
    while (out.spoken.ends_with(PAUSE)) {
        out.spoken.resize(out.spoken.size() - PAUSE.size());
    }
    while (out.spoken.ends_with(' ')) {
        out.spoken.pop_back();
    }
    return TextReading{std::move(out.spoken), out.written.text()};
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
void ReadingConverter::readWord(std::u32string_view word, Output& out) {
    if (word.size() == 1) {
        if (const auto name = lexicon_.characterName(word[0], true)) {
            out.speak(*name);
            out.written.phrase(writesAsItself(word[0]) ? encodeUtf8(word) : std::string(*name));
            out.last = Output::Piece::Other;
            return;
        }
    }
    out.afterMonth = false;
    std::size_t i = 0;
    while (i < word.size()) {
        const char32_t c = word[i];
        std::size_t end = i + 1;
        if (isJapaneseWordCharacter(c)) {
            while (end < word.size() && isJapaneseWordCharacter(word[end])) {
                ++end;
            }
            readJapanese(word.substr(i, end - i), out);
        } else if (isAsciiLetter(c)) {
            while (end < word.size() && isAsciiLetter(word[end])) {
                ++end;
            }
            out.speak(readLatin(word.substr(i, end - i)));
            // A Latin word is a word of its own after kana; after digits or a sign it is part of
            // what they name (f1, Shift+ESC).
            if (out.last == Output::Piece::Japanese) {
                out.written.phrase(encodeUtf8(word.substr(i, end - i)));
            } else {
                out.written.attach(encodeUtf8(word.substr(i, end - i)));
            }
            out.last = Output::Piece::Latin;
        } else if (isDigit(c)) {
            end = i;
            readNumberAt(word, end, out);
        } else if (const auto key = namesAKey(word, i) ? lexicon_.keyName(c) : std::nullopt) {
            // A key's sign in a list of keys run into a sentence (?とaが速くなったよ) is the key,
            // not punctuation.
            out.speak(*key);
            out.written.attach(std::string(*key));
            out.last = Output::Piece::Japanese;
        } else if (const auto name = lexicon_.characterName(c, false)) {
            out.speak(*name);
            out.written.attach(encodeUtf8(word.substr(i, 1)));
            out.last = Output::Piece::Other;
        } else if (lexicon_.isPunctuation(c)) {
            out.speak(PAUSE);
            if (const auto mark = writtenMark(c)) {
                out.written.mark(mark->mark, mark->blanksAfter);
            } else {
                out.written.space();
            }
            out.last = Output::Piece::None;
        }
        // Anything else (a character no one can say) is left out.
        i = end;
    }
}

void ReadingConverter::readNumberAt(std::u32string_view word, std::size_t& i, Output& out) {
    std::size_t end = i;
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
    const std::string digits = encodeUtf8(word.substr(i, end - i));
    // A number after a number's counter is a new item (4月 1日); after kana it is part of a
    // name (ｴﾌ1).
    const bool newPhrase = out.last == Output::Piece::Counted || out.last == Output::Piece::None ||
                           (out.last == Output::Piece::Japanese && !out.afterLetterName);
    const auto write = [&](std::string_view written) {
        if (newPhrase) {
            out.written.phrase(written);
        } else {
            out.written.attach(written);
        }
    };
    if (fractionEnd == end && end < word.size()) {
        const auto counted = readCounter(digits, word.substr(end),
                                         out.afterMonth ? DayContext::AfterMonth : DayContext::Count);
        if (counted) {
            out.speak(counted->spoken);
            write(counted->written);
            out.afterMonth = word.substr(end).starts_with(U"月");
            out.last = Output::Piece::Counted;
            i = end + counted->counterLength;
            return;
        }
    }
    const std::string fraction =
        fractionEnd > end ? encodeUtf8(word.substr(end + 1, fractionEnd - end - 1)) : "";
    out.speak(readNumber(digits, fraction, lexicon_));
    write(encodeUtf8(word.substr(i, fractionEnd - i)));
    out.afterMonth = false;
    out.last = Output::Piece::Number;
    i = fractionEnd;
}

std::string ReadingConverter::readLatin(std::u32string_view run) {
    const std::string word = encodeUtf8(run);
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

bool ReadingConverter::isKnownWord(std::u32string_view kana) {
    // Written in hiragana, as a word of two kana is in running text, or in katakana (トシ).
    const std::u32string katakana = foldForReading(kana, [](char32_t) { return false; });
    std::u32string hiragana = katakana;
    for (char32_t& c : hiragana) {
        if (c >= 0x30A1 && c <= 0x30F6) {
            c -= 0x60;
        }
    }
    return isOneKnownWord(hiragana) || isOneKnownWord(katakana);
}

bool ReadingConverter::isOneKnownWord(std::u32string_view text) {
    const std::string sentence = encodeUtf8(text);
    mecab_lattice_t* lattice = analyser_->lattice;
    mecab_lattice_clear(lattice);
    mecab_lattice_set_sentence2(lattice, sentence.data(), sentence.size());
    // The text taken as one token: the dictionary's best word for all of it, if it has one
    // (ちと), though alone it might be parsed as two.
    for (std::size_t byte = 1; byte < sentence.size(); ++byte) {
        mecab_lattice_set_boundary_constraint(lattice, byte, MECAB_INSIDE_TOKEN);
    }
    if (mecab_parse_lattice(analyser_->tagger, lattice) == 0) {
        return false;
    }
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(lattice); node != nullptr; node = node->next) {
        if (node->stat == MECAB_NOR_NODE) {
            const std::string_view pos = field(node->feature != nullptr ? node->feature : "", 0);
            return node->length == sentence.size() &&
                   (pos == "名詞" || pos == "動詞" || pos == "形容詞" || pos == "副詞" || pos == "感動詞");
        }
    }
    return false;
}

bool ReadingConverter::endsWithKnownNoun(std::u32string_view run) {
    const std::string sentence = encodeUtf8(run);
    mecab_lattice_t* lattice = analyser_->lattice;
    mecab_lattice_clear(lattice);
    mecab_lattice_set_sentence2(lattice, sentence.data(), sentence.size());
    if (mecab_parse_lattice(analyser_->tagger, lattice) == 0) {
        return false;
    }
    std::string_view lastPartOfSpeech;
    std::string_view lastSubclass;
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(lattice); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) {
            continue;
        }
        if (node->stat != MECAB_NOR_NODE) {
            return false;
        }
        const std::string_view feature = node->feature != nullptr ? node->feature : "";
        lastPartOfSpeech = field(feature, 0);
        lastSubclass = field(feature, 1);
    }
    // A common noun: a name (アン) before ハ is more likely a word of its own.
    return lastPartOfSpeech == "名詞" && (lastSubclass == "一般" || lastSubclass == "サ変接続");
}

// Katakana is already written as it sounds, spaced as its writer spaced it: the dictionary would
// only read particles into it (a spelt-out ﾊ is ハ, not ワ). A word that is a noun the dictionary
// knows and then ハ or ヘ (ﾚﾍﾞﾙﾊ) ends in the particle, read ワ or エ.
void ReadingConverter::readKatakanaWord(std::u32string_view run, Output& out) {
    std::u32string text(run);
    if (run.size() >= 3 && (run.back() == U'ハ' || run.back() == U'ヘ') &&
        endsWithKnownNoun(run.substr(0, run.size() - 1))) {
        text.back() = run.back() == U'ハ' ? U'ワ' : U'エ';
    }
    const std::string reading = lengthenVowels(text);
    out.afterLetterName = reading.ends_with("エフ");
    out.speak(reading);
    if (out.last == Output::Piece::Latin || out.last == Output::Piece::None) {
        out.written.phrase(reading);
    } else {
        out.written.attach(reading);  // after a number or a sign (10ﾌﾟﾝ)
    }
}

void ReadingConverter::readJapanese(std::u32string_view run, Output& out) {
    const Output::Piece before = out.last;
    out.last = Output::Piece::Japanese;
    if (std::all_of(run.begin(), run.end(), isKatakana)) {
        readKatakanaWord(run, out);
        return;
    }
    // After a number or a Latin word in the same word, a stand-in letter before the run lets the
    // analyser see that a particle follows a noun (fと is the particle と, not a filler); its
    // node is not read.
    const bool afterPiece = before != Output::Piece::None;
    constexpr std::string_view STAND_IN = "Ａ";
    const std::string prefix = afterPiece ? std::string(STAND_IN) : std::string();
    const std::string sentence = prefix + encodeUtf8(run);
    mecab_lattice_t* lattice = analyser_->lattice;
    mecab_lattice_clear(lattice);
    mecab_lattice_set_sentence2(lattice, sentence.data(), sentence.size());

    // Words of the lexicon are forced to be single tokens carrying the lexicon's reading, so the
    // dictionary still sees the words around them in context.
    // The lattice keeps pointers to the feature texts until parsing ends; a deque never moves them.
    std::deque<std::string> features;
    std::size_t bytePosition = prefix.size();
    for (std::size_t i = 0; i < run.size();) {
        const auto& words = lexicon_.japaneseWords();
        const auto match = std::find_if(
            words.begin(), words.end(),
            [&](const ReadingLexicon::JapaneseWord& w) { return run.substr(i).starts_with(w.text); });
        if (match == words.end()) {
            bytePosition += encodeUtf8(run.substr(i, 1)).size();
            ++i;
            continue;
        }
        const std::size_t length = encodeUtf8(match->text).size();
        // The base form is the word itself: a feature that an unknown-word node could match (one
        // with * there) would let the analyser keep that node, and its reading, instead.
        features.push_back("名詞,一般,*,*,*,*," + encodeUtf8(match->text) + "," + match->reading + "," +
                           match->reading);
        mecab_lattice_set_feature_constraint(lattice, bytePosition, bytePosition + length,
                                             features.back().c_str());
        bytePosition += length;
        i += match->text.size();
    }
    if (mecab_parse_lattice(analyser_->tagger, lattice) == 0) {
        const std::string kana = toKatakana(run);
        out.speak(kana);
        out.written.phrase(kana);
        return;
    }

    struct Word {
        WordInfo info;
        std::u32string surface;
        std::string spoken;
        std::string written;
    };
    std::vector<Word> words;
    bool skipStandIn = afterPiece;
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(lattice); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) {
            continue;
        }
        const std::string_view surface(node->surface, node->length);
        if (skipStandIn) {
            skipStandIn = false;
            if (surface == STAND_IN) {
                continue;
            }
        }
        const std::string_view feature = node->feature != nullptr ? node->feature : "";
        Word word;
        word.surface = decodeUtf8(surface);
        word.info = WordInfo{field(feature, 0), field(feature, 1), field(feature, 6), surface, 0};
        if (surface.starts_with(STAND_IN)) {
            word.surface = word.surface.substr(1);  // the stand-in joined to the run's first word
        }
        if (!word.surface.empty() && std::all_of(word.surface.begin(), word.surface.end(), isKatakana)) {
            word.spoken = word.written = lengthenVowels(word.surface);
        } else if (surface == "う" && word.info.partOfSpeech == "助動詞" && !words.empty() &&
                   endsWithORow(words.back().spoken)) {
            // The volitional う (頑張ろう, しましょう) lengthens the o before it; the dictionary
            // writes it as a separate ウ, which the synthesiser says as a diphthong.
            word.spoken = word.written = "ー";
        } else {
            std::string_view pronunciation = field(feature, PRONUNCIATION_FIELD);
            std::string_view readingField = field(feature, READING_FIELD);
            if (readingField.empty() || readingField == "*") {
                readingField = pronunciation;
            }
            if (pronunciation.empty() || pronunciation == "*") {
                pronunciation = readingField;
            }
            if (pronunciation.empty() || pronunciation == "*") {
                word.spoken = word.written = toKatakana(word.surface);
            } else {
                word.spoken = std::string(pronunciation);
                word.written = writtenForm(readingField, pronunciation);
            }
            if (!isConjugating(word.info.partOfSpeech)) {
                word.spoken = lengthenInWord(word.spoken);
                word.written = lengthenInWord(word.written);
            }
        }
        word.info.morae = moraCount(word.spoken);
        words.push_back(std::move(word));
    }

    for (std::size_t k = 0; k < words.size(); ++k) {
        Word& word = words[k];
        // Kanji numerals are a number: read as one and written in digits, with the counter after.
        if (word.info.partOfSpeech == "名詞" && word.info.subclass == "数" &&
            std::all_of(word.surface.begin(), word.surface.end(), isKanjiNumeral)) {
            std::u32string numeral;
            std::size_t next = k;
            while (next < words.size() && words[next].info.subclass == "数" &&
                   std::all_of(words[next].surface.begin(), words[next].surface.end(), isKanjiNumeral)) {
                numeral += words[next].surface;
                ++next;
            }
            if (const auto digits = kanjiNumeralValue(numeral)) {
                std::u32string rest;
                for (std::size_t r = next; r < words.size(); ++r) {
                    rest += words[r].surface;
                }
                const auto counted =
                    readCounter(*digits, rest, out.afterMonth ? DayContext::AfterMonth : DayContext::Count);
                std::size_t taken = 0;
                std::size_t after = next;
                while (counted && after < words.size() && taken < counted->counterLength) {
                    taken += words[after].surface.size();
                    ++after;
                }
                out.afterLetterName = false;
                if (counted && taken == counted->counterLength) {
                    out.speak(counted->spoken);
                    out.written.phrase(counted->written);
                    out.afterMonth = rest.starts_with(U"月");
                    k = after - 1;
                } else {
                    out.speak(readNumber(*digits, "", lexicon_));
                    out.written.phrase(*digits);
                    out.afterMonth = false;
                    k = next - 1;
                }
                continue;
            }
        }
        const WordInfo* previous = k > 0 ? &words[k - 1].info : nullptr;
        bool phrase = beginsPhrase(word.info, previous);
        if (k == 0) {
            // The run's first word after a Latin word or a number in the same word: a particle or
            // a suffix joins it (CAPSワ, 12ダヨ), an independent word is a new 文節.
            phrase = before == Output::Piece::None || (phrase && before != Output::Piece::Other);
            // A noun right after a number is the next item of a list run together (12秒誤答制限):
            // heard apart. A verb after it is the sentence going on (3回押してね).
            if ((before == Output::Piece::Number || before == Output::Piece::Counted) && phrase &&
                word.info.partOfSpeech == "名詞") {
                out.speak(PAUSE);
            }
        }
        out.speak(word.spoken);
        // A reading of the lexicon with a pause in it is two 文節.
        std::string written = word.written;
        for (std::size_t pause; (pause = written.find(PAUSE)) != std::string::npos;) {
            written.replace(pause, PAUSE.size(), " ");
        }
        // A word that begins with a small kana (a split the analyser made inside a word) never
        // begins a 文節.
        if (phrase && !written.empty() && !isSmallKana(decodeUtf8(written).front())) {
            out.written.phrase(written);
        } else {
            out.written.attach(written);
        }
        out.afterMonth = false;
        out.afterLetterName = written.ends_with("エフ");
    }
}

}  // namespace reading
