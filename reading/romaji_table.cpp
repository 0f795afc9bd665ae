/*
 * Parses the lines of a romaji table into spelling rows, with the doubling rule kept apart from
 * them. Each line is split at its tabs, its kana folded to hiragana, its condition checked and
 * then its spelling. A bad line is reported and skipped, and parsing goes on with the next, so one
 * mistake does not cost the whole table. Loading passes no list for problems, so there bad lines
 * disappear silently.
 */
#include "reading/romaji_table.h"

#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/shipped_file.h"

namespace reading {

namespace {

// Stands in the spelling field of the doubling rule. Its brackets are not spelling characters, so
// it cannot clash with a real spelling.
constexpr std::string_view DOUBLED_SPELLING = "(doubled)";
/// A table larger than this is not a romaji table.
constexpr std::uintmax_t MOST_TABLE_BYTES = 1 << 20;

// Gives at least one field, and an empty one after a trailing tab. "a<TAB>あ<TAB>" thus has three
// fields, the last an empty condition, and is accepted as unconditional.
std::vector<std::string_view> tabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

bool isSpellingCharacter(char c) {
    return (c >= 'a' && c <= 'z') || c == '\'' || c == '-' || c == ',' || c == '.' || c == '/' || c == '[' ||
           c == ']';
}

}  // namespace

bool isDoublableLetter(char letter) {
    return letter >= 'a' && letter <= 'z' && letter != 'a' && letter != 'i' && letter != 'u' &&
           letter != 'e' && letter != 'o' && letter != 'n';
}

RomajiTable RomajiTable::parse(std::string_view utf8Text, std::vector<std::string>* problems) {
    RomajiTable table;
    int lineNumber = 0;
    auto complain = [&](const std::string& what) {
        if (problems != nullptr) {
            problems->push_back("line " + std::to_string(lineNumber) + ": " + what);
        }
    };
    while (!utf8Text.empty()) {
        // Counted before blank lines and # lines are skipped, so the number in a message matches
        // the line in the file.
        ++lineNumber;
        const std::size_t end = utf8Text.find('\n');
        std::string_view line = utf8Text.substr(0, end);
        utf8Text.remove_prefix(end == std::string_view::npos ? utf8Text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = tabFields(line);
        if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty() ||
            !platform::isValidUtf8(fields[1])) {
            complain("not \"spelling<TAB>kana[<TAB>condition]\"");
            continue;
        }
        RomajiSpelling row;
        // Folding lets the file give kana as katakana or in half width. It comes before the size
        // check below, which must count the folded kana.
        row.kana =
            toHiragana(foldForReading(platform::decodeUtf8(fields[1]), [](char32_t) { return false; }));
        const std::string_view condition = fields.size() == 3 ? fields[2] : std::string_view();
        // Handled before the spelling check, which would refuse the brackets. The rule sets only
        // doubledKana_, so a table holding nothing else still counts as empty(), and a later rule
        // replaces an earlier one.
        if (condition == "doubled") {
            if (fields[0] != DOUBLED_SPELLING || row.kana.size() != 1) {
                complain("the doubling rule is written \"(doubled)<TAB>っ<TAB>doubled\"");
                continue;
            }
            table.doubledKana_ = row.kana;
            continue;
        }
        if (!condition.empty() && condition != "before-consonant") {
            complain("unknown condition \"" + std::string(condition) + "\"");
            continue;
        }
        bool spellingIsValid = true;
        for (const char c : fields[0]) {
            spellingIsValid = spellingIsValid && isSpellingCharacter(c);
        }
        if (!spellingIsValid) {
            complain("a spelling is lowercase letters and ' - , . / [ ]");
            continue;
        }
        row.spelling = std::string(fields[0]);
        row.condition = condition.empty() ? SpellingCondition::NONE : SpellingCondition::BEFORE_CONSONANT;
        // Repeated spellings and repeated kana are both kept, in file order.
        table.spellings_.push_back(std::move(row));
    }
    return table;
}

std::optional<RomajiTable> RomajiTable::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = readShippedFile(file, MOST_TABLE_BYTES);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text);
}

std::optional<RomajiTable> loadShippedRomajiTable() {
    if (const auto file = findShippedFile(ROMAJI_TABLE_FILE_NAME)) {
        // A file that is read but has no valid row gives an empty table, not nothing, so callers
        // must also check empty().
        return RomajiTable::load(*file);
    }
    return std::nullopt;
}

}  // namespace reading
