// The lesson check counts a question answerable exactly by the texts the key announcement makes,
// chords of keys without a name or character included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lesson_check.h"
#include "platform/sjis.h"

namespace {

bool has(const std::vector<std::string>& names, std::string_view utf8) {
    const std::string sjis = platform::utf8ToSjis(utf8).value();
    return std::find(names.begin(), names.end(), sjis) != names.end();
}

}  // namespace

TEST(AnswerableNames, AreTheAnnouncersTextsShiftKeysIncluded) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    if (dataDir == nullptr) {
        GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
    }
    KeyNameTable table;
    ASSERT_EQ(table.loadKeyNames((std::filesystem::path(dataDir) / "ravik.dat").c_str()), 0);
    const auto alphabet = lesson_check::answerableNames(table, KIND_ALPHABET);
    for (const char* name : {"a", "A", "^", "^A", "^^", "Grph+A", "Shift+ｴﾌ1", "^ｴﾌ10", "Shift+Grph+^A", "_",
                             "ｽﾍﾟｰｽ", "ｴｽｹｰﾌﾟ"}) {
        EXPECT_TRUE(has(alphabet, name)) << name;
    }
    // No chord is named like a key it is not.
    for (const char* name : {"Ctrl+A", "Shift+A", "^Grph+A", "^ｽﾍﾟｰｽ"}) {
        EXPECT_FALSE(has(alphabet, name)) << name;
    }
    const auto kana = lesson_check::answerableNames(table, KIND_KANA);
    EXPECT_TRUE(has(kana, "ﾁ"));
    EXPECT_TRUE(has(kana, "^A"));  // Ctrl counts before the カナ lock
}
