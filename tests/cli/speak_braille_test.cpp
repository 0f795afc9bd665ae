// ravik-speak --braille shows a teacher what a braille display shows for a text, before a
// learner reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/unicode_text.h"
#include "tests/braille/braille_expectation.h"
#include "tests/support/run_program.h"

namespace {

/// Cells of the hand-written notation as Unicode braille patterns.
std::string patterns(std::string_view notation) {
    std::string out;
    for (const std::uint8_t cell :
         test_support::expectedCells(notation).value_or(std::vector<std::uint8_t>{})) {
        platform::appendUtf8(out, 0x2800 + cell);
    }
    return out;
}

TEST(SpeakBraille, PrintsEachTextsBrailleOneLineEach) {
    if (!std::filesystem::exists("/usr/share/liblouis/tables/ja-kantenji.utb")) {
        GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
    }
    const auto run = test_support::runProgram(std::string(RAVIK_BIN_DIR) + "/ravik-speak",
                                              {"--braille", "あなたのレベルは1だよ", "+", "fとjのキー"},
                                              {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, patterns("アナタノ_レベルワ_#1ダヨ") + "\n" + patterns("プラス") + "\n" +
                           patterns("*f~ト_*j~ノ_キー") + "\n");
}

}  // namespace
