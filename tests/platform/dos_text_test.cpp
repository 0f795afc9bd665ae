/*
 * Checks the steps that turn a DOS text file into values: raw bytes are cut and stripped as DOS
 * text mode does, a TextReader then hands out lines or tokens from its current position, and
 * parseCInteger reads numbers as C does. The reader is stateful, so the order of the calls in its
 * tests matters, and its end-of-file flag is checked between reads. The number tests use a fixed
 * table first and then the C library's own strtoll.
 */
#include "platform/dos_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::applyDosTextMode;
using platform::parseCInteger;
using platform::TextReader;

TEST(DosText, DropsCarriageReturnsAndEndsAtControlZ) {
    // The literal is split because a hex escape takes every hex digit after it, and the c would
    // otherwise become part of the number. The line after 1Ah is dropped, though it ends in a
    // newline.
    EXPECT_EQ(applyDosTextMode("a\r\nb\r\n\x1A"
                               "c\n"),
              "a\nb\n");
    EXPECT_EQ(applyDosTextMode("\x1A"), "");
}

TEST(DosText, ReadsAFileInTextModeAndReportsAMissingOne) {
    const auto path = std::filesystem::temp_directory_path() / "ravik_dos_text_test.txt";
    std::ofstream(path, std::ios::binary) << "x\r\ny\x1Az";
    EXPECT_EQ(platform::readDosTextFile(path).value_or("unread"), "x\ny");
    // With the file removed, the same path serves as the missing one.
    std::filesystem::remove(path);
    const auto missing = platform::readDosTextFile(path);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().cause, platform::FileReadStatus::CANNOT_OPEN);
}

TEST(TextReader, LineOfExactlyTheLimitIsFollowedByAnEmptyLine) {
    TextReader reader("abcd\nxy");
    // The limit stops this read just before the newline, which stays unread. The next call finds
    // only that newline and returns an empty line, so a line of exactly four bytes yields two
    // results.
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
    // The read of "ef" took the newline, the last byte, yet the end is not reported until a
    // further read runs into it, as with feof in C.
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
    // The last token has no white space after it, so finding where it stops already meets the end
    // of the text.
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
    // The length counts all bytes taken, with leading blanks and sign: "  -7x" gives 2 + 2 = 4. In
    // base 0 a leading 0 means octal, so "09" stops before the 9 with value 0 and length 1; "0x"
    // with no digit after it also yields just the 0. 18446744073709551714 is 2^64 + 98 and would
    // wrap to 98; it must give INT64_MAX, with all 20 digits still counted.
    const Case cases[] = {
        {"42", 10, 42, 2},
        {"  -7x", 10, -7, 4},
        {"+3", 10, 3, 2},
        {"0x1f", 0, 31, 4},
        {"0X1F", 0, 31, 4},
        {"017", 0, 15, 3},
        {"09", 0, 0, 1},
        {"0x", 0, 0, 1},
        {"1C0", 16, 0x1C0, 3},
        {"0x41", 16, 0x41, 4},
        {"abc", 10, {}, 0},
        {"", 10, {}, 0},
        {"-", 10, {}, 0},
        {"99999999999999999999999", 10, INT64_MAX, 23},
        // Values that wrap round 64 bits must saturate as strtoll does, not come back small.
        {"18446744073709551714", 0, INT64_MAX, 20},
        {"0x10000000000000062", 0, INT64_MAX, 19},
        {"-18446744073709551615", 10, INT64_MIN, 21},
        {"9223372036854775807", 10, INT64_MAX, 19},
        {"-9223372036854775808", 10, INT64_MIN, 20},
        {"9223372036854775808", 10, INT64_MAX, 19},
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

TEST(ParseCInteger, AgreesWithStrtollOnEveryPrefixAndLength) {
    // strtoll is the oracle: same value and the same number of bytes taken, for numbers at and
    // around the 64-bit limits in each base.
    const char* const texts[] = {"18446744073709551714",
                                 "20000000000000000000",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775809",
                                 "0x7FFFFFFFFFFFFFFF",
                                 "0x8000000000000000",
                                 "0xFFFFFFFFFFFFFFFFF",
                                 "01777777777777777777777",
                                 "02000000000000000000000",
                                 " +12z",
                                 "0x",
                                 "08",
                                 "-0x2Dz"};
    // Each text is tried in all three bases, which also moves the stopping point: "08" is 0 with
    // one byte taken in base 0 but 8 with two in base 10, and "-0x2Dz" is -45 with five bytes
    // taken in base 16 but 0 with two in base 10.
    for (const char* text : texts) {
        for (const int base : {0, 10, 16}) {
            char* end = nullptr;
            errno = 0;
            const long long expected = std::strtoll(text, &end, base);
            const auto parsed = parseCInteger(text, base);
            // strtoll leaves end at the start when it finds no number; its 0 is then no value, and
            // the parser must return nothing.
            if (end == text) {
                EXPECT_FALSE(parsed) << text << " base " << base;
                continue;
            }
            ASSERT_TRUE(parsed) << text << " base " << base;
            EXPECT_EQ(parsed->value, expected) << text << " base " << base;
            EXPECT_EQ(parsed->length, static_cast<std::size_t>(end - text)) << text << " base " << base;
        }
    }
}

TEST(Low16, KeepsTheLowSixteenBitsAsSigned) {
    // 65535 is FFFFh, which reads as -1 in signed 16 bits; 32768 is 8000h, the lowest value,
    // -32768.
    EXPECT_EQ(platform::low16(65535), -1);
    EXPECT_EQ(platform::low16(65536 + 5), 5);
    EXPECT_EQ(platform::low16(-1), -1);
    EXPECT_EQ(platform::low16(32768), -32768);
}
