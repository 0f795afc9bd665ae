#pragma once
// The reading library's front door. Turns display text (kanji, kana of both widths, Latin
// letters, digits, symbols) into the kana reading that speech says and braille writes: MeCab's
// pronunciation for Japanese words, the project's lexicon for letters, symbols and misread
// words, and Japanese number readings, with a pause mark between items.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reading/reading_lexicon.h"

namespace reading {

/// How the text handed to toKana is encoded: the program's own Shift JIS, or UTF-8.
enum class Encoding { ShiftJis, Utf8 };

/// A text read both ways: what the voice says and what braille writes.
struct TextReading {
    /// Katakana with PAUSE_MARK between items, as toKana gives it.
    std::string spoken;
    /// The same reading as braille writes it (see WrittenText): kana as read, digits, Latin
    /// letters, the text's punctuation, blanks by 文節.
    std::string written;
};

/// The mark a reading has between items (and where the text has a comma or a full stop).
inline constexpr std::string_view PAUSE_MARK = "、";

/// The IPA dictionary in UTF-8, named explicitly so that no user's MeCab settings apply.
inline const std::filesystem::path IPADIC_UTF8_DIRECTORY = "/var/lib/mecab/dic/ipadic-utf8";

class ReadingConverter {
  public:
    /// Loads the dictionary once; nothing when it cannot be loaded.
    static std::unique_ptr<ReadingConverter> create(const std::filesystem::path& dictionaryDirectory,
                                                    ReadingLexicon lexicon);
    ~ReadingConverter();
    ReadingConverter(const ReadingConverter&) = delete;
    ReadingConverter& operator=(const ReadingConverter&) = delete;

    /// The kana reading of UTF-8 text: katakana, with PAUSE_MARK between the items (what spaces
    /// separate in the text) and where the text has punctuation. A text of one character is a
    /// key's name, read so that no two keys sound alike (a capital letter as "オオモジ エー", with
    /// a space). Not thread-safe: one thread converts at a time.
    std::string toKana(std::string_view utf8Text);
    /// The same for text in either encoding.
    std::string toKana(std::string_view text, Encoding encoding);
    /// The spoken reading and, from the same analysis, the text braille writes.
    TextReading read(std::string_view utf8Text);

  private:
    struct Analyser;
    struct Output;
    ReadingConverter(std::unique_ptr<Analyser> analyser, ReadingLexicon lexicon);

    std::optional<std::string> keyReading(char32_t key) const;
    void readWord(std::u32string_view word, Output& out);
    void readJapanese(std::u32string_view run, Output& out);
    void readKatakanaWord(std::u32string_view run, Output& out);
    void readNumberAt(std::u32string_view word, std::size_t& i, Output& out);
    std::string readLatin(std::u32string_view run);
    /// True when MeCab knows the kana, written in hiragana, as one word.
    bool isKnownWord(std::u32string_view kana);
    bool isOneKnownWord(std::u32string_view text);
    /// True when MeCab knows the text as words, the last a common noun.
    bool endsWithKnownNoun(std::u32string_view run);

    std::unique_ptr<Analyser> analyser_;
    ReadingLexicon lexicon_;
};

/// The converter with MeCab's IPA dictionary and the shipped lexicon (an empty one when the
/// lexicon is not found); nothing when the dictionary cannot be loaded.
std::unique_ptr<ReadingConverter> loadShippedConverter();

}  // namespace reading
