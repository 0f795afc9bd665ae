#pragma once
// The romaji table: every spelling by which a learner may type each kana in romaji, read from a
// shipped UTF-8 data file (data/romaji/romaji_table.txt describes the format). The table is
// data so that a school can follow its own conventions without a new program.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

enum class SpellingCondition {
    NONE,
    /// Counts only when a consonant other than n and y, or a key that is not a letter, follows.
    BEFORE_CONSONANT,
    /// The input methods' doubling for っ: the next kana's first letter, typed twice.
    DOUBLED,
};

struct RomajiSpelling {
    /// Lowercase ASCII; empty for the doubling rule.
    std::string spelling;
    /// Hiragana, one kana or more (き, きゃ).
    std::u32string kana;
    SpellingCondition condition = SpellingCondition::NONE;
};

class RomajiTable {
  public:
    /// Parses the table's text. A line that does not follow the format is left out and, when
    /// problems is given, described there with its line number.
    static RomajiTable parse(std::string_view utf8Text, std::vector<std::string>* problems = nullptr);
    /// Reads and parses the file; nothing when it cannot be read.
    static std::optional<RomajiTable> load(const std::filesystem::path& file);

    /// In file order: the first spelling of a kana is the one a learner is told.
    std::span<const RomajiSpelling> spellings() const { return spellings_; }
    /// The kana that may be typed by doubling a consonant (っ), or nothing without the rule.
    const std::u32string& doubledKana() const { return doubledKana_; }
    bool empty() const { return spellings_.empty(); }

  private:
    std::vector<RomajiSpelling> spellings_;
    std::u32string doubledKana_;
};

constexpr std::string_view ROMAJI_TABLE_FILE_NAME = "romaji_table.txt";

/// The shipped table, found as the other shipped data files are; nothing when it cannot be found
/// or read.
std::optional<RomajiTable> loadShippedRomajiTable();

/// True for a letter the doubling rule applies to: a lowercase consonant other than n.
bool isDoublableLetter(char letter);

}  // namespace reading
