#include "platform/dos_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::applyDosTextMode;
using platform::parseCInteger;
using platform::TextReader;

TEST(DosText, DropsCarriageReturnsAndEndsAtControlZ) {
    EXPECT_EQ(applyDosTextMode("a\r\nb\r\n\x1A" "c\n"), "a\nb\n");
    EXPECT_EQ(applyDosTextMode("\x1A"), "");
}

TEST(DosText, ReadsAFileInTextModeAndReportsAMissingOne) {
    const auto path = std::filesystem::temp_directory_path() / "ravik_dos_text_test.txt";
    std::ofstream(path, std::ios::binary) << "x\r\ny\x1Az";
    EXPECT_EQ(platform::readDosTextFile(path), "x\ny");
    std::filesystem::remove(path);
    EXPECT_FALSE(platform::readDosTextFile(path));
}

TEST(TextReader, LineOfExactlyTheLimitIsFollowedByAnEmptyLine) {
    TextReader reader("abcd\nxy");
    EXPECT_EQ(reader.readLine(4), "abcd");
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.readLine(4), "");
    EXPECT_EQ(reader.readLine(4), "xy");
    EXPECT_TRUE(reader.eof());
}

TEST(TextReader, LongerLineContinuesAsTheNextLine) {
    TextReader reader("abcdef\n");
    EXPECT_EQ(reader.readLine(4), "abcd");
    EXPECT_EQ(reader.readLine(4), "ef");
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.readLine(4), "");
    EXPECT_TRUE(reader.eof());
}

TEST(TextReader, TokensSplitOnAnyCWhiteSpace) {
    TextReader reader(" 0x1C\tA\vB\fC\nname");
    EXPECT_EQ(reader.readToken(), "0x1C");
    EXPECT_EQ(reader.readToken(), "A");
    EXPECT_EQ(reader.readToken(), "B");
    EXPECT_EQ(reader.readToken(), "C");
    EXPECT_EQ(reader.readToken(), "name");
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.readToken(), std::nullopt);
}

TEST(ParseCInteger, FollowsStrtolRules) {
    struct Case {
        const char* text;
        int base;
        std::optional<std::int64_t> value;
        std::size_t length;
    };
    const Case cases[] = {
        {"42", 10, 42, 2},       {"  -7x", 10, -7, 4},   {"+3", 10, 3, 2},
        {"0x1f", 0, 31, 4},      {"0X1F", 0, 31, 4},     {"017", 0, 15, 3},
        {"09", 0, 0, 1},         {"0x", 0, 0, 1},        {"1C0", 16, 0x1C0, 3},
        {"0x41", 16, 0x41, 4},   {"abc", 10, {}, 0},     {"", 10, {}, 0},
        {"-", 10, {}, 0},        {"99999999999999999999999", 10, INT64_MAX, 23},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCInteger(c.text, c.base);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->value, *c.value) << c.text;
            EXPECT_EQ(parsed->length, c.length) << c.text;
        }
    }
}

TEST(Low16, KeepsTheLowSixteenBitsAsSigned) {
    EXPECT_EQ(platform::low16(65535), -1);
    EXPECT_EQ(platform::low16(65536 + 5), 5);
    EXPECT_EQ(platform::low16(-1), -1);
    EXPECT_EQ(platform::low16(32768), -32768);
}
