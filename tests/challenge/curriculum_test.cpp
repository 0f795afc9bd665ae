// Every shipped question file must be one that a learner can finish: each expected name is the
// name that some key announces in the state the level asks for, the limits are numbers that get
// stricter level by level, and the file reads the way the challenge reads it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/kana_keys.h"
#include "app/key_name_table.h"
#include "app/level_store.h"
#include "keyboard/keyboard_profile.h"
#include "keyboard/read_key.h"
#include "platform/dos_text.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace {

namespace pc98 = platform::pc98;
using platform::KeyboardKind;

/// What the challenge takes of one line; the header panel's grid.
constexpr std::size_t LINE_MAX_BYTES = 78;
constexpr int HEADER_COLUMNS = 17;
constexpr int HEADER_ROWS = 2;

std::string sjis(std::string_view utf8) {
    return platform::utf8ToSjis(utf8).value();
}

struct QuestionFile {
    std::string name;
    std::string title;
    int timeLimit = 0;
    int errorLimit = 0;
    std::vector<std::string> questions;
};

struct Kind {
    ChallengeKind kind;
    const char* what;
    bool kanaLock;
    int minimumLevels;
};

const Kind KINDS[] = {{KIND_ALPHABET, "alphabet", false, 8},
                      {KIND_KANA, "kana", true, 8},
                      {KIND_OTHER, "other keys", false, 5}};

class Curriculum : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("RAVIK_DATA_DIR");
        if (dir == nullptr) {
            GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
        }
        dataDir_ = dir;
        ASSERT_EQ(names_.loadKeyNames((dataDir_ / "ravik.dat").c_str()), 0) << "no shipped ravik.dat";
        ASSERT_GT(names_.keyNameCount, 0);
    }

    /// The name the program opens for this level, so that the files are checked under it.
    static std::string fileName(const Kind& kind, int level) {
        LevelStore store;
        return store.questionFileName(static_cast<std::int16_t>(level), kind.kind);
    }

    /// The levels of a kind, from 1 up to the first that is missing.
    std::vector<QuestionFile> levels(const Kind& kind) const {
        std::vector<QuestionFile> files;
        for (int level = 1;; ++level) {
            const auto name = fileName(kind, level);
            const auto text = platform::readDosTextFile(dataDir_ / name);
            if (!text) {
                return files;
            }
            files.push_back(parse(name, *text));
        }
    }

    /// Reads a file as the challenge does, failing the test where the file would read otherwise
    /// than its author meant: lines cut, limits without numbers, questions cut short, lines left
    /// unread.
    static QuestionFile parse(const std::string& name, const std::string& text) {
        QuestionFile file;
        file.name = name;
        platform::TextReader reader(text);
        auto line = [&] {
            std::string read = reader.readLine(LINE_MAX_BYTES);
            EXPECT_LT(read.size(), LINE_MAX_BYTES) << name << ": a line the challenge cuts in two";
            return read;
        };
        auto number = [&](const std::string& read) {
            const auto parsed = platform::parseCInteger(read, 10);
            EXPECT_TRUE(parsed && parsed->length == read.size()) << name << ": not a number: " << read;
            return parsed ? static_cast<int>(parsed->value) : -1;
        };
        file.title = line();
        file.timeLimit = number(line());
        file.errorLimit = number(line());
        for (;;) {
            std::string question = line();
            if (question.empty()) {
                break;
            }
            file.questions.push_back(question);
            EXPECT_FALSE(reader.eof()) << name << ": the last question has no line feed";
            if (reader.eof()) {
                break;
            }
        }
        EXPECT_TRUE(reader.atEnd()) << name << ": lines after the end of the questions";
        return file;
    }

    /// Every text that a key announces with these locks on and no shift key held: its table
    /// name, or the one-character text of its character code ("^" for a control code).
    std::set<std::string> answerable(bool kanaLock) const {
        const std::uint8_t locks = kanaLock ? platform::SHIFT_STATUS_KANA : 0;
        std::set<std::string> texts;
        for (const auto& key : pc98::allKeys()) {
            if (!pc98::entersKeyBuffer(key.keyCode)) {
                continue;
            }
            const platform::KeyPress press = pc98::keyPressFor(key.keyCode, locks);
            if (const auto name = names_.find(press.scanCode)) {
                texts.insert(std::string(*name));
            } else if (press.charCode <= 0x1F || press.charCode == 0x7F) {
                texts.insert("^");
            } else {
                texts.insert(std::string(1, static_cast<char>(press.charCode)));
            }
        }
        return texts;
    }

    std::string nameOf(std::uint8_t scanCode) const {
        return std::string(names_.find(scanCode).value_or(""));
    }

    std::filesystem::path dataDir_;
    KeyNameTable names_;
};

/// How many rows the header panel needs for a text: a two-byte character that finds one
/// column left goes to the next row.
int headerRows(std::string_view text) {
    int rows = 1;
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int width = platform::isSjisLeadByte(static_cast<std::uint8_t>(text[i])) ? 2 : 1;
        if (column + width > HEADER_COLUMNS) {
            ++rows;
            column = 0;
        }
        column += width;
        i += static_cast<std::size_t>(width);
    }
    return rows;
}

TEST_F(Curriculum, EveryKindHasEnoughLevelsAndEndsWithTheClosingPanel) {
    for (const Kind& kind : KINDS) {
        const auto files = levels(kind);
        EXPECT_GE(files.size(), static_cast<std::size_t>(kind.minimumLevels)) << kind.what;
        // Passing the last level asks for a file that is not there: the challenge throws and
        // the program closes with its farewell to a learner who has learnt it all.
        EXPECT_FALSE(std::filesystem::exists(dataDir_ / fileName(kind, static_cast<int>(files.size()) + 1)));
    }
}

TEST_F(Curriculum, EveryQuestionIsTheNameOfSomeKeyInTheLevelsState) {
    for (const Kind& kind : KINDS) {
        const auto keys = answerable(kind.kanaLock);
        for (const auto& file : levels(kind)) {
            for (const auto& question : file.questions) {
                EXPECT_TRUE(keys.contains(question))
                    << file.name << ": no key announces \"" << platform::sjisToUtf8(question) << "\""
                    << (kind.kanaLock ? " with the kana lock on" : " with the locks off");
            }
        }
    }
}

TEST_F(Curriculum, LevelsHaveShortTitlesAndTenToThirtyQuestions) {
    const std::string kanaReminder = sjis("ｶﾅﾛｯｸをｵﾝ");
    for (const Kind& kind : KINDS) {
        for (const auto& file : levels(kind)) {
            EXPECT_FALSE(file.title.empty()) << file.name;
            EXPECT_LE(headerRows(file.title), HEADER_ROWS)
                << file.name << ": title does not fit the header panel";
            EXPECT_GE(file.questions.size(), 10u) << file.name;
            EXPECT_LE(file.questions.size(), 30u) << file.name;
            if (kind.kanaLock) {
                EXPECT_NE(file.title.find(kanaReminder), std::string::npos)
                    << file.name << ": the title must remind the learner of the kana lock";
            }
        }
    }
}

TEST_F(Curriculum, LimitsAreHumaneAtFirstAndGetStricterLevelByLevel) {
    for (const Kind& kind : KINDS) {
        const auto files = levels(kind);
        ASSERT_FALSE(files.empty()) << kind.what;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto& file = files[i];
            EXPECT_GT(file.timeLimit, 0) << file.name;
            EXPECT_GE(file.errorLimit, 0) << file.name;
            // The limits are shown in fields of 3 and 2 digits.
            EXPECT_LE(file.timeLimit, 999) << file.name;
            EXPECT_LE(file.errorLimit, 99) << file.name;
            if (i == 0) {
                continue;
            }
            const auto& before = files[i - 1];
            // Seconds per question, compared without rounding.
            EXPECT_LE(file.timeLimit * static_cast<int>(before.questions.size()),
                      before.timeLimit * static_cast<int>(file.questions.size()))
                << file.name << " allows more time per question than " << before.name;
            EXPECT_LE(file.errorLimit, before.errorLimit) << file.name;
        }
        const auto& first = files.front();
        const auto& last = files.back();
        // Every question is spoken before it can be answered and a wrong key costs another
        // attempt: the first level leaves several seconds for each.
        EXPECT_GE(first.timeLimit, 8 * static_cast<int>(first.questions.size())) << first.name;
        EXPECT_GE(first.errorLimit, 3) << first.name;
        EXPECT_LT(last.timeLimit * static_cast<int>(first.questions.size()),
                  first.timeLimit * static_cast<int>(last.questions.size()))
            << kind.what;
        EXPECT_LT(last.errorLimit, first.errorLimit) << kind.what;
    }
}

std::set<std::string> allQuestions(const std::vector<QuestionFile>& files) {
    std::set<std::string> all;
    for (const auto& file : files) {
        all.insert(file.questions.begin(), file.questions.end());
    }
    return all;
}

TEST_F(Curriculum, AlphabetStartsOnTheHomeRowAndCoversEveryLetterAndDigit) {
    const auto files = levels(KINDS[0]);
    ASSERT_FALSE(files.empty());
    const std::set<std::string> homeRow = {"a", "s", "d", "f", "j", "k", "l", ";"};
    EXPECT_EQ(std::set<std::string>(files[0].questions.begin(), files[0].questions.end()), homeRow);
    const auto all = allQuestions(files);
    for (const char c : std::string("abcdefghijklmnopqrstuvwxyz1234567890")) {
        EXPECT_TRUE(all.contains(std::string(1, c))) << c;
    }
}

TEST_F(Curriculum, KanaStartsOnTheHomeRowAndCoversTheLetterKeys) {
    const auto files = levels(KINDS[1]);
    ASSERT_FALSE(files.empty());
    const std::string homeRow = sjis("ﾁﾄｼﾊｷｸﾏﾉﾘﾚ");
    for (const auto& question : files[0].questions) {
        EXPECT_EQ(question.size(), 1u);
        EXPECT_NE(homeRow.find(question), std::string::npos) << platform::sjisToUtf8(question);
    }
    const auto all = allQuestions(files);
    for (const char kana : sjis("ﾁﾄｼﾊｷｸﾏﾉﾘﾚﾀﾃｲｽｶﾝﾅﾆﾗｾﾂｻｿﾋｺﾐﾓﾈﾙﾒﾇﾌｱｳｴｵﾔﾕﾖﾜ")) {
        EXPECT_TRUE(all.contains(std::string(1, kana))) << platform::sjisToUtf8(std::string(1, kana));
    }
}

TEST_F(Curriculum, OtherKeysCoverTheNamedKeys) {
    const auto all = allQuestions(levels(KINDS[2]));
    std::vector<std::uint8_t> keys = {
        pc98::KEY_ESC,  pc98::KEY_RETURN,   pc98::KEY_SPACE, pc98::KEY_BS,      pc98::KEY_TAB,
        pc98::KEY_UP,   pc98::KEY_DOWN,     pc98::KEY_LEFT,  pc98::KEY_RIGHT,   pc98::KEY_INS,
        pc98::KEY_DEL,  pc98::KEY_HOME_CLR, pc98::KEY_HELP,  pc98::KEY_ROLL_UP, pc98::KEY_ROLL_DOWN,
        pc98::KEY_XFER, pc98::KEY_NFER};
    for (std::uint8_t f = pc98::KEY_F1; f <= pc98::KEY_F10; ++f) {
        keys.push_back(f);
    }
    for (const std::uint8_t key : keys) {
        const std::string name = nameOf(key);
        ASSERT_FALSE(name.empty()) << "ravik.dat names no key " << int{key};
        EXPECT_TRUE(all.contains(name)) << platform::sjisToUtf8(name);
    }
}

}  // namespace

namespace {

/// The words challenge's levels, each word typed to its end as a learner would: in romaji by the
/// spellings the program tells, and in kana input by the keys that type each kana, through the
/// same key events the keyboard makes.
class WordsCurriculum : public Curriculum {
  protected:
    void SetUp() override {
        Curriculum::SetUp();
        const auto table = reading::RomajiTable::load(dataDir_ / reading::ROMAJI_TABLE_FILE_NAME);
        ASSERT_TRUE(table) << "no shipped romaji table";
        romaji_ = *table;
    }
    std::vector<QuestionFile> wordLevels() const { return levels(Kind{KIND_WORDS, "words", false, 8}); }

    reading::RomajiTable romaji_;
};

/// The key event the learner's keyboard makes for a key told to the learner, through its own
/// character tables.
KeyDataObj pressed(const keyboard::KeyboardProfile& keyboard, const KeyDataObj& key) {
    const auto status =
        static_cast<std::uint8_t>(((key.modifiers & MOD_KANA) != 0 ? platform::SHIFT_STATUS_KANA : 0) |
                                  ((key.modifiers & MOD_SHIFT_2) != 0 ? platform::SHIFT_STATUS_SHIFT : 0));
    return keyDataFor(keyboard.layout().keyPressFor(key.scanCode, status));
}

/// Types the reading in romaji by the spellings told to the learner, each letter by the key of
/// this keyboard that types it; the keys typed.
std::optional<std::string> typeInRomaji(const reading::RomajiTable& table, const std::u32string& reading,
                                        const keyboard::KeyboardProfile& keyboard) {
    reading::KanaTyping typing(table, reading);
    std::string keys;
    while (!typing.finished() && keys.size() < 400) {
        const std::string spelling = typing.nextRomaji();
        const std::string_view pending = typing.pendingRomaji();
        if (spelling.size() <= pending.size()) {
            return std::nullopt;
        }
        for (const char letter : spelling.substr(pending.size())) {
            const auto key = keyTypingCharacter(keyboard, letter);
            if (!key || !typeWordKey(keyboard, typing, pressed(keyboard, *key)).accepted) {
                return std::nullopt;
            }
            keys += letter;
        }
    }
    return typing.finished() ? std::optional(keys) : std::nullopt;
}

/// Types the reading in kana input by the keys of this keyboard that print each kana.
bool typeByKanaKeys(const reading::RomajiTable& table, const std::u32string& reading,
                    const keyboard::KeyboardProfile& keyboard) {
    reading::KanaTyping typing(table, reading);
    for (std::size_t guard = 0; !typing.finished() && guard < 400; ++guard) {
        const std::u32string next = typing.nextKanaKeys();
        if (next.empty()) {
            return false;
        }
        for (const char32_t half : next) {
            const auto key = keyTypingKana(keyboard, half);
            if (!key || !typeWordKey(keyboard, typing, pressed(keyboard, *key)).accepted) {
                return false;
            }
        }
    }
    return typing.finished();
}

int kanaOf(const QuestionFile& file) {
    int kana = 0;
    for (const auto& line : file.questions) {
        if (const auto word = reading::parseWordQuestion(line)) {
            kana += static_cast<int>(word->reading.size());
        }
    }
    return kana;
}

TEST_F(WordsCurriculum, EveryWordOfEveryLevelCanBeTypedInRomajiOnEveryKeyboardAndInKanaInputWithAKanaLock) {
    const auto files = wordLevels();
    EXPECT_GE(files.size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(
        dataDir_ / fileName(Kind{KIND_WORDS, "words", false, 8}, static_cast<int>(files.size()) + 1)));
    for (const auto& file : files) {
        EXPECT_FALSE(file.title.empty()) << file.name;
        EXPECT_LE(headerRows(file.title), HEADER_ROWS)
            << file.name << ": title does not fit the header panel";
        EXPECT_GE(file.questions.size(), 8u) << file.name;
        EXPECT_LE(file.questions.size(), 30u) << file.name;
        for (const auto& line : file.questions) {
            const auto word = reading::parseWordQuestion(line);
            ASSERT_TRUE(word) << file.name << ": not a word question: " << platform::sjisToUtf8(line);
            // In romaji on every keyboard; in kana input on each that has a カナ lock.
            for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
                const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(kind);
                EXPECT_TRUE(typeInRomaji(romaji_, word->reading, keyboard))
                    << file.name << ": cannot be typed in romaji on " << keyboard.name() << ": "
                    << platform::sjisToUtf8(line);
                EXPECT_EQ(typeByKanaKeys(romaji_, word->reading, keyboard), keyboard.hasKanaLock())
                    << file.name << ": kana input on " << keyboard.name() << ": "
                    << platform::sjisToUtf8(line);
            }
        }
    }
}

TEST_F(WordsCurriculum, StartsOnTheHomeRowAndEndsWithSentencesOfSmallTsuYoonLongVowelsAndN) {
    const auto files = wordLevels();
    ASSERT_GE(files.size(), 8u);
    for (const auto& line : files.front().questions) {
        const auto word = reading::parseWordQuestion(line);
        ASSERT_TRUE(word);
        const auto keys =
            typeInRomaji(romaji_, word->reading, keyboard::KeyboardProfile::of(KeyboardKind::PC98));
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->find_first_not_of("asdfghjkl"), std::string::npos)
            << platform::sjisToUtf8(line) << " is typed " << *keys;
    }
    std::u32string last;
    int sentences = 0;
    for (std::size_t i = files.size() - 2; i < files.size(); ++i) {
        for (const auto& line : files[i].questions) {
            const auto word = reading::parseWordQuestion(line);
            ASSERT_TRUE(word);
            last += word->reading;
            sentences += word->reading.back() == U'。' ? 1 : 0;
        }
    }
    for (const char32_t kana : std::u32string(U"っゃゅょーん")) {
        EXPECT_NE(last.find(kana), std::u32string::npos) << "the last levels lack a kana";
    }
    EXPECT_GE(sentences, 10);
}

TEST_F(WordsCurriculum, TimePerKanaAndErrorsAllowedGetStricterLevelByLevel) {
    const auto files = wordLevels();
    ASSERT_FALSE(files.empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        EXPECT_GT(file.timeLimit, 0) << file.name;
        EXPECT_LE(file.timeLimit, 999) << file.name;
        EXPECT_LE(file.errorLimit, 99) << file.name;
        // A learner hears each word before typing it: at least two seconds for every kana.
        EXPECT_GE(file.timeLimit, 2 * kanaOf(file)) << file.name;
        if (i > 0) {
            const auto& before = files[i - 1];
            EXPECT_LE(file.timeLimit * kanaOf(before), before.timeLimit * kanaOf(file))
                << file.name << " allows more time per kana than " << before.name;
            EXPECT_LE(file.errorLimit, before.errorLimit) << file.name;
        }
    }
    EXPECT_GE(files.front().errorLimit, 3);
}

}  // namespace
