// words-levels-passable: each shipped level of the words challenge played through the real
// program (ravik-headless) by a learner who types every word right, in romaji by the spellings
// the program tells on each keyboard (pc98, jis, us) and in kana input on each keyboard with a
// カナ lock (pc98, jis); a level counts when every run passes it (the level file goes up by one).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/dos_text.h"
#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> romajiOf(const reading::RomajiTable& table, const std::u32string& reading) {
    reading::KanaTyping typing(table, reading);
    std::string keys;
    while (!typing.finished() && keys.size() < 1000) {
        const std::string spelling = typing.nextRomaji();
        const std::string_view pending = typing.pendingRomaji();
        if (spelling.size() <= pending.size()) {
            return std::nullopt;
        }
        for (const char key : spelling.substr(pending.size())) {
            typing.typeRomaji(key);
            keys += key;
        }
    }
    return typing.finished() ? std::optional(keys) : std::nullopt;
}

std::string kanaKeysOf(const std::u32string& reading) {
    std::u32string keys;
    for (const char32_t kana : reading) {
        keys += reading::halfWidthKanaFor(kana);
    }
    return platform::encodeUtf8(keys);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Plays the level with this script of words on this keyboard ("pc98", "jis", "us"); true when
/// the level file goes up by one.
bool passes(const fs::path& scratch, const std::string& questionFile, int level, const std::string& words,
            bool kanaInput, const std::string& keyboard) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // Each keyboard's own key names, as the ravik command seeds its folder.
    fs::copy_file(fs::path(RAVIK_DATA_DIR) / (keyboard == "pc98" ? "" : keyboard) / "ravik.dat",
                  scratch / "ravik.dat");
    fs::copy_file(fs::path(RAVIK_DATA_DIR) / questionFile, scratch / questionFile);
    std::ofstream(scratch / "ravikw.lvl") << level;
    std::ofstream(scratch / "script.txt") << "key 7\n"
                                          << (kanaInput ? "kana on\n" : "") << words
                                          << (kanaInput ? "kana off\n" : "") << "key ESC\nkey 5\nkey SPACE\n";
    const std::string command = "cd '" + scratch.string() + "' && '" RAVIK_HEADLESS_PATH "' --keyboard " +
                                keyboard + " script.txt >transcript.txt 2>errors.txt";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    return readFile(scratch / "ravikw.lvl") == std::to_string(level + 1);
}

}  // namespace

int main() {
    const auto table = reading::RomajiTable::load(fs::path(RAVIK_DATA_DIR) / reading::ROMAJI_TABLE_FILE_NAME);
    if (!table) {
        std::printf("words-levels-passable: n/a (no romaji table in %s)\n", RAVIK_DATA_DIR);
        return 0;
    }
    char pattern[] = "/tmp/ravik-bench-words-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path scratch = fs::path(pattern) / "level";
    int levels = 0;
    int passable = 0;
    for (int level = 1;; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "RAVIKw%02d.MON", level);
        const auto text = platform::readDosTextFile(fs::path(RAVIK_DATA_DIR) / name);
        if (!text) {
            break;
        }
        ++levels;
        platform::TextReader reader(*text);
        for (int header = 0; header < 3; ++header) {
            reader.readLine(78);
        }
        std::string romaji;
        std::string kana;
        bool typable = true;
        for (std::string line = reader.readLine(78); !line.empty(); line = reader.readLine(78)) {
            const auto word = reading::parseWordQuestion(line);
            const auto keys = word ? romajiOf(*table, word->reading) : std::nullopt;
            if (!keys) {
                typable = false;
                break;
            }
            romaji += "type " + *keys + "\n";
            kana += "type " + kanaKeysOf(word->reading) + "\n";
        }
        if (typable && passes(scratch, name, level, romaji, false, "pc98") &&
            passes(scratch, name, level, romaji, false, "jis") &&
            passes(scratch, name, level, romaji, false, "us") &&
            passes(scratch, name, level, kana, true, "pc98") &&
            passes(scratch, name, level, kana, true, "jis")) {
            ++passable;
        } else {
            std::fprintf(stderr, "words level %d cannot be passed (kept in %s)\n", level, pattern);
        }
    }
    if (passable == levels && levels > 0) {
        std::printf("words-levels-passable: all (%d of %d)\n", passable, levels);
        fs::remove_all(pattern);
    } else {
        std::printf("words-levels-passable: %d of %d\n", passable, levels);
    }
    return 0;
}
