#pragma once
// The project's own reading lexicon: how letters, digits, the keyboard's symbols and the words
// the Japanese dictionary misreads are spoken. Loaded from a UTF-8 data file (see
// data/speech/reading_lexicon.txt for the format).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

class ReadingLexicon {
  public:
    /// Parses the lexicon text; lines that do not follow the format are skipped.
    static ReadingLexicon parse(std::string_view utf8Text);
    /// Reads and parses the file; nothing when it cannot be read.
    static std::optional<ReadingLexicon> load(const std::filesystem::path& file);

    /// The name of one character. Standing alone (the whole text, or a word of its own) every
    /// entry counts; inside running text only the characters that are always named.
    std::optional<std::string_view> characterName(char32_t character, bool standingAlone) const;
    /// The name of a character that is the whole text (a key's name, or a question asking for
    /// one): its key name where it has one (so that no two keys sound alike), else its name.
    std::optional<std::string_view> keyName(char32_t character) const;
    /// True for punctuation that is named only when it stands alone: a pause in running text.
    bool isPunctuation(char32_t character) const;
    /// A Latin word's reading, matched in any letter case.
    std::optional<std::string_view> latinWord(std::string_view word) const;

    struct JapaneseWord {
        std::u32string text;
        std::string reading;
    };
    /// Japanese words, longest first, so the first match at a position is the longest.
    const std::vector<JapaneseWord>& japaneseWords() const { return japaneseWords_; }

  private:
    struct CharacterEntry {
        std::string reading;
        bool alwaysNamed;
    };
    std::map<char32_t, CharacterEntry> characters_;
    std::map<char32_t, std::string> keyNames_;
    std::map<std::string, std::string, std::less<>> latinWords_;
    std::vector<JapaneseWord> japaneseWords_;
};

/// The file name of the shipped lexicon.
constexpr std::string_view READING_LEXICON_FILE_NAME = "reading_lexicon.txt";

/// Where the shipped lexicon is for an executable in executableFolder: beside it (a build tree),
/// else in ../share/ravik (an install's bin/) or ../../share/ravik (an install's libexec/ravik/);
/// nothing when it is in none of them. Found relative to the executable, an install works
/// wherever its prefix is.
std::optional<std::filesystem::path> findReadingLexicon(const std::filesystem::path& executableFolder);
/// The same for the running executable.
std::optional<std::filesystem::path> findReadingLexicon();

/// The shipped lexicon, or an empty one when it cannot be found or read: speech then still
/// works, only letters and symbols are read less well.
ReadingLexicon loadShippedLexicon();

}  // namespace reading
