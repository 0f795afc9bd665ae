#pragma once
// Every text the program says, in UTF-8, gathered from the source tree: the fixed texts of the
// *.texts files that are said (formats filled in with typical values; a drawn text with a
// spoken form of its own is not said), the key names of the shipped key-name
// table, every key's own character (letters, digits, symbols, half-width kana), and the titles
// of the shipped question files. Header-only: the benchmarks use it too.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> programTexts(const std::filesystem::path& sourceDir) {
    std::set<std::string> texts;
    const auto fillIn = [](std::string text) {
        // Typical values: a level, a count, a learner, a kind, a result.
        const std::vector<std::string> strings = {"タロ", "アルファベット", "合格"};
        std::size_t nextString = 0;
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
            std::size_t end = at + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
                ++end;
            }
            if (end >= text.size()) {
                break;
            }
            const std::string value =
                text[end] == 's' ? strings[std::min(nextString++, strings.size() - 1)] : std::string("3");
            text.replace(at, end + 1 - at, value);
            at += value.size();
        }
        return text;
    };
    std::vector<std::filesystem::path> textFiles;
    for (auto entry = std::filesystem::recursive_directory_iterator(sourceDir);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name.starts_with("build") || name.starts_with("."))) {
            entry.disable_recursion_pending();
        } else if (entry->path().extension() == ".texts") {
            textFiles.push_back(entry->path());
        }
    }
    {
        for (const auto& file : textFiles) {
            std::map<std::string, std::string> named;
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                const std::size_t equals = line.find(" = \"");
                if (line.starts_with("#") || equals == std::string::npos || line.find("TUNE") < equals) {
                    continue;
                }
                std::string text = line.substr(equals + 4);
                if (!text.empty() && text.back() == '"') {
                    text.pop_back();
                }
                named[line.substr(0, equals)] = fillIn(text);
            }
            // A text drawn with a spoken form of its own (TITLE_TEXT, SHIFT_PANEL_TEXT beside
            // TITLE_SPOKEN, SHIFT_SPOKEN) is never said.
            for (const auto& [name, text] : named) {
                const std::size_t drawn = name.rfind("_TEXT");
                if (drawn != std::string::npos && drawn + 5 == name.size()) {
                    std::string stem = name.substr(0, drawn);
                    if (stem.ends_with("_PANEL")) {
                        stem.resize(stem.size() - 6);
                    }
                    if (named.contains(stem + "_SPOKEN")) {
                        continue;
                    }
                }
                texts.insert(text);
            }
        }
    }
    std::ifstream keys(sourceDir / "data" / "keys" / "ravik.dat");
    for (std::string line; std::getline(keys, line);) {
        const std::size_t last = line.find_last_of(' ');
        if (last != std::string::npos && last + 1 < line.size()) {
            texts.insert(line.substr(last + 1));
        }
    }
    for (char c = '!'; c <= '~'; ++c) {
        texts.insert(std::string(1, c));
    }
    // The half-width katakana, U+FF61 to U+FF9F, each a key's own character.
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
        std::string utf8;
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        texts.insert(utf8);
    }
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir / "data" / "curriculum")) {
        if (entry.path().extension() == ".MON") {
            std::ifstream in(entry.path());
            std::string title;
            std::getline(in, title);
            texts.insert(title);
        }
    }
    // A blank (a drawn spacer) is nothing to say: no voice reports it said.
    std::erase_if(texts,
                  [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; });
    return {texts.begin(), texts.end()};
}

}  // namespace test_support
