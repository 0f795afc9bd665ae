// The reading lexicon read from a file of any bytes, against a line-by-line reading of the same
// text done here: every well-formed entry is found under its character or word (the last entry
// for a key winning, Latin words in any letter case), punctuation is what the key entries name,
// Japanese words come longest first, and digits are read one by one by the lexicon's names.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/unicode_text.h"
#include "reading/number_reading.h"
#include "reading/reading_lexicon.h"

namespace {

char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

struct Expected {
    std::map<char32_t, std::pair<std::string, bool>> characters;  // reading, always named
    std::map<char32_t, std::string> keyNames;
    std::map<std::string, std::string> latinWords;
    std::vector<std::u32string> japaneseWords;
};

Expected readLines(std::string_view text) {
    Expected expected;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#' || std::count(line.begin(), line.end(), '\t') != 2) {
            continue;
        }
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        const std::string_view kind = line.substr(0, a);
        const std::string_view word = line.substr(a + 1, b - a - 1);
        const std::string_view reading = line.substr(b + 1);
        if (word.empty() || reading.empty()) {
            continue;
        }
        const std::u32string characters = platform::decodeUtf8(word);
        if ((kind == "name" || kind == "key") && characters.size() == 1) {
            expected.characters[lower(characters[0])] = {std::string(reading), kind == "name"};
        } else if (kind == "keyname" && characters.size() == 1) {
            expected.keyNames[characters[0]] = std::string(reading);
        } else if (kind == "word") {
            if (std::all_of(characters.begin(), characters.end(), [](char32_t c) { return c < 0x80; })) {
                expected.latinWords[lower(word)] = std::string(reading);
            } else {
                expected.japaneseWords.push_back(characters);
            }
        }
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const reading::ReadingLexicon lexicon = reading::ReadingLexicon::parse(text);
    const Expected expected = readLines(text);

    for (const auto& [character, entry] : expected.characters) {
        FUZZ_CHECK(lexicon.characterName(character, true) == entry.first);
        FUZZ_CHECK(lexicon.isPunctuation(character) == !entry.second);
        FUZZ_CHECK(lexicon.characterName(character, false).has_value() == entry.second);
        if (!expected.keyNames.contains(character)) {
            FUZZ_CHECK(lexicon.keyName(character) == entry.first);
        }
    }
    for (const auto& [character, reading] : expected.keyNames) {
        FUZZ_CHECK(lexicon.keyName(character) == reading);
    }
    for (const auto& [word, reading] : expected.latinWords) {
        FUZZ_CHECK(lexicon.latinWord(word) == reading);
        FUZZ_CHECK(lexicon.latinWord(upper(word)) == reading);
    }
    const auto& words = lexicon.japaneseWords();
    FUZZ_CHECK(words.size() == expected.japaneseWords.size());
    for (std::size_t i = 1; i < words.size(); ++i) {
        FUZZ_CHECK(words[i - 1].text.size() >= words[i].text.size());
    }

    // Digits after a leading zero are read one by one by their names.
    std::string digitNames;
    for (const char digit : std::string_view("0123456789")) {
        if (const auto name = lexicon.characterName(static_cast<char32_t>(digit), true)) {
            digitNames += *name;
        }
    }
    FUZZ_CHECK(reading::readNumber("0123456789", "", lexicon) == digitNames);
    return 0;
}
