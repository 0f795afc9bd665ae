/*
 * Sorts the lines of a tab-separated text into four tables by their first field, and answers
 * lookups from those tables. Loading runs in a chain: find the file, read it, parse it, with an
 * empty lexicon when finding or reading fails. Character and Latin word keys are lowered in ASCII
 * both when stored and when looked up, and the two sides must stay in step or entries become
 * unreachable. Key names keep their case. Lookups return views into the lexicon's own strings, so
 * a result must not outlive the lexicon.
 */
#include "reading/reading_lexicon.h"
#include "reading/shipped_file.h"

#include <algorithm>
#include <array>

#include "platform/program_directory.h"
#include "platform/unicode_text.h"

namespace reading {

namespace {

std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

char32_t asciiLower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

// Digits and ASCII symbols pass as well as letters. A mixed text such as "Tシャツ" does not, so its
// entry joins the Japanese words.
bool isAsciiWord(std::u32string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

/// Splits "kind<TAB>text<TAB>reading"; nothing for a line of another shape.
std::optional<std::array<std::string_view, 3>> splitEntry(std::string_view line) {
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t second = line.find('\t', first + 1);
    // A third tab rejects the line, so a reading can never contain one.
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    std::array<std::string_view, 3> fields{line.substr(0, first), line.substr(first + 1, second - first - 1),
                                           line.substr(second + 1)};
    // The kind may be empty or unknown here; parse then matches it to no table and drops the line.
    if (fields[1].empty() || fields[2].empty()) {
        return std::nullopt;
    }
    return fields;
}

}  // namespace

ReadingLexicon ReadingLexicon::parse(std::string_view utf8Text) {
    ReadingLexicon lexicon;
    std::size_t start = 0;
    while (start < utf8Text.size()) {
        std::size_t end = utf8Text.find('\n', start);
        if (end == std::string_view::npos) {
            end = utf8Text.size();
        }
        std::string_view line = utf8Text.substr(start, end - start);
        // For a last line without a newline this puts start one past the size, which ends the
        // loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = splitEntry(line);
        if (!fields) {
            continue;
        }
        const auto [kind, text, reading] = *fields;
        const std::u32string characters = platform::decodeUtf8(text);
        if (kind == "name" || kind == "key") {
            // The count is in code points, so a letter followed by a separate combining mark
            // counts as two and is skipped.
            if (characters.size() != 1) {
                continue;
            }
            // "name" and "key" lines share one slot per character, whatever its case. The last
            // line wins and also decides whether the character is always named.
            lexicon.characters_[asciiLower(characters[0])] =
                CharacterEntry{std::string(reading), kind == "name"};
        } else if (kind == "keyname") {
            if (characters.size() != 1) {
                continue;
            }
            // Stored without lowering, so "A" and "a" can have different key names.
            lexicon.keyNames_[characters[0]] = std::string(reading);
        } else if (kind == "word") {
            if (isAsciiWord(characters)) {
                lexicon.latinWords_[asciiLower(text)] = std::string(reading);
            } else {
                lexicon.japaneseWords_.push_back(JapaneseWord{characters, std::string(reading)});
            }
        }
    }
    // Length is in code points. The stable sort keeps words of equal length in file order, so of
    // two entries for the same text the earlier one comes first.
    std::stable_sort(
        lexicon.japaneseWords_.begin(), lexicon.japaneseWords_.end(),
        [](const JapaneseWord& a, const JapaneseWord& b) { return a.text.size() > b.text.size(); });
    return lexicon;
}

std::optional<ReadingLexicon> ReadingLexicon::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = readShippedFile(file);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text);
}

std::optional<std::string_view> ReadingLexicon::characterName(char32_t character, bool standingAlone) const {
    const auto found = characters_.find(asciiLower(character));
    if (found == characters_.end() || (!standingAlone && !found->second.alwaysNamed)) {
        return std::nullopt;
    }
    return found->second.reading;
}

std::optional<std::string_view> ReadingLexicon::keyName(char32_t character) const {
    const auto found = keyNames_.find(character);
    if (found != keyNames_.end()) {
        return found->second;
    }
    // Without a key name of its own a capital falls back to the entry it shares with its small
    // letter.
    return characterName(character, true);
}

bool ReadingLexicon::isPunctuation(char32_t character) const {
    const auto found = characters_.find(character);
    return found != characters_.end() && !found->second.alwaysNamed;
}

std::optional<std::string_view> ReadingLexicon::latinWord(std::string_view word) const {
    const auto found = latinWords_.find(asciiLower(word));
    if (found == latinWords_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::filesystem::path> findReadingLexicon(const std::filesystem::path& executableFolder) {
    return findShippedFile(executableFolder, READING_LEXICON_FILE_NAME);
}

std::optional<std::filesystem::path> findReadingLexicon() {
    return findShippedFile(READING_LEXICON_FILE_NAME);
}

ReadingLexicon loadShippedLexicon() {
    if (const auto file = findReadingLexicon()) {
        if (auto lexicon = ReadingLexicon::load(*file)) {
            return std::move(*lexicon);
        }
    }
    return ReadingLexicon{};
}

}  // namespace reading
