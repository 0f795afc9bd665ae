/*
 * Writes small key definition files into a fresh directory and checks what keyNameOf and keyCodeOf
 * make of them. A lookup loads the file when no table is loaded yet, so a test writes the file
 * first, looks something up and then checks the count. The table is shared state that outlives a
 * lookup, so a test that needs a second file calls resetKeyDefinitions in between. Failures arrive
 * as thrown codes, which thrownCode turns into values to compare.
 */
#include "keyboard/functions/key_definitions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "keyfunc_test_support.h"

namespace {

using keyfunc_test::FreshDirectoryTest;
using keyfunc_test::thrownCode;
using KeyDefinitions = FreshDirectoryTest;

/// `count` entries with codes 0, 1, 2 ... named N0, N1, N2 ...
std::string numberedEntries(int count, bool finalLineBreak) {
    // The last entry can end right at the end of the file: (2, false) gives "0\tN0\r\n1\tN1", and
    // (2, true) adds one more "\r\n".
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[32];
        // Codes are hexadecimal and names decimal, so entry 109 is "6D\tN109". That name has 5
        // bytes, the most a name keeps, so none of the names used here is cut.
        std::snprintf(line, sizeof line, "%X\tN%d", i, i);
        text += line;
        if (i + 1 < count || finalLineBreak) {
            text += "\r\n";
        }
    }
    return text;
}

// The table holds 110 entries. A line break after the 110th makes the load throw although no text
// follows it, while 109 entries with a final line break still leave room.
TEST_F(KeyDefinitions, FullTableLoadsOnlyWhenTheLastLineHasNoLineBreak) {
    writeKeyDefinitions(numberedEntries(110, false));
    EXPECT_STREQ(keyNameOf(109), "N109");
    EXPECT_EQ(keyDefinitionCount(), 110);
    EXPECT_TRUE(keyDefinitionsLoaded());

    resetKeyDefinitions();
    writeKeyDefinitions(numberedEntries(110, true));
    EXPECT_EQ(thrownCode([] { keyNameOf(0); }), KEYDEF_TABLE_FULL);
    EXPECT_EQ(keyDefinitionCount(), 110);
    EXPECT_FALSE(keyDefinitionsLoaded());
    // The entries stay counted, so every later lookup fails the same way.
    EXPECT_EQ(thrownCode([] { keyCodeOf("N0"); }), KEYDEF_TABLE_FULL);

    // The reset also clears the count of 110 left by the failed load; without it this lookup would
    // throw too.
    resetKeyDefinitions();
    writeKeyDefinitions(numberedEntries(109, true));
    EXPECT_EQ(keyCodeOf("N108"), 108);
    EXPECT_EQ(keyDefinitionCount(), 109);
}

// The entry after the blank line is lost to both lookups, and the file still counts as loaded with
// the 2 entries before it.
TEST_F(KeyDefinitions, FirstEmptyLineEndsTheTable) {
    writeKeyDefinitions("00 ESC\n1D A\n\n2D B\n");
    EXPECT_EQ(keyCodeOf("A"), 0x1D);
    EXPECT_EQ(thrownCode([] { keyCodeOf("B"); }), KEY_NAME_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyNameOf(0x2D); }), KEY_CODE_NOT_FOUND);
    EXPECT_EQ(keyDefinitionCount(), 2);
}

// Both lookups take the first match in file order: 10h finds FIRST before OTHER, and FIRST finds
// 10h before 20h. The later duplicates stay in the table, so OTHER and 20h can still be found from
// their other side.
TEST_F(KeyDefinitions, EarlierEntryWinsForDuplicateCodesAndNames) {
    writeKeyDefinitions("10 FIRST\n10 OTHER\n20 FIRST\n");
    EXPECT_STREQ(keyNameOf(0x10), "FIRST");
    EXPECT_EQ(keyCodeOf("FIRST"), 0x10);
    EXPECT_EQ(keyCodeOf("OTHER"), 0x10);
    EXPECT_STREQ(keyNameOf(0x20), "FIRST");
}

TEST_F(KeyDefinitions, CodesAreHexadecimalKeepingTheirLowEightBits) {
    // 1C0h keeps its low byte, C0h. White space before the code, a 0x prefix in either case and
    // lower-case digits are accepted, and words after the name are ignored.
    writeKeyDefinitions("1C0 BIG\n  0x3a UP\n0X3B LEFT trailing words\n\t1c RET\n");
    EXPECT_STREQ(keyNameOf(0xC0), "BIG");
    EXPECT_EQ(keyCodeOf("UP"), 0x3A);
    EXPECT_EQ(keyCodeOf("LEFT"), 0x3B);
    EXPECT_EQ(keyCodeOf("RET"), 0x1C);
}

// The whole name has to match: RE is a prefix of RET, and RETX has RET as its prefix, but neither
// finds it.
TEST_F(KeyDefinitions, NamesAreCaseSensitive) {
    writeKeyDefinitions("1C RET\n");
    EXPECT_EQ(thrownCode([] { keyCodeOf("ret"); }), KEY_NAME_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyCodeOf("RE"); }), KEY_NAME_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyCodeOf("RETX"); }), KEY_NAME_NOT_FOUND);
}

// An empty file is a successful load, so the lookups report a missing entry and not a failed open.
TEST_F(KeyDefinitions, EmptyFileLoadsAnEmptyTable) {
    writeKeyDefinitions("");
    EXPECT_EQ(thrownCode([] { keyNameOf(0); }), KEY_CODE_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyCodeOf("ESC"); }), KEY_NAME_NOT_FOUND);
    EXPECT_TRUE(keyDefinitionsLoaded());
    EXPECT_EQ(keyDefinitionCount(), 0);
}

TEST_F(KeyDefinitions, LinesAreReadInPiecesOf126Characters) {
    // "01 AAA" has 6 characters, so 120 blanks bring the line to exactly one piece of 126.
    const std::string first = "01 AAA" + std::string(126 - 6, ' ');
    ASSERT_EQ(first.size(), 126u);
    // Longer than 126: the rest of the line is the next entry.
    writeKeyDefinitions(first + "02 BBB\n03 CCC\n");
    EXPECT_EQ(keyCodeOf("AAA"), 1);
    EXPECT_EQ(keyCodeOf("BBB"), 2);
    EXPECT_EQ(keyCodeOf("CCC"), 3);

    // Exactly 126: its line break is read as an empty line, which ends the table.
    resetKeyDefinitions();
    writeKeyDefinitions(first + "\n02 BBB\n");
    EXPECT_EQ(keyCodeOf("AAA"), 1);
    EXPECT_EQ(thrownCode([] { keyCodeOf("BBB"); }), KEY_NAME_NOT_FOUND);
}

// A failed open is not remembered: the lookup after the file appears succeeds without a reset.
TEST_F(KeyDefinitions, MissingFileFailsUntilItExists) {
    EXPECT_EQ(thrownCode([] { keyNameOf(0); }), KEYFILE_OPEN_FAILED);
    EXPECT_EQ(thrownCode([] { keyCodeOf("ESC"); }), KEYFILE_OPEN_FAILED);
    EXPECT_FALSE(keyDefinitionsLoaded());
    writeKeyDefinitions("00 ESC\n");
    EXPECT_EQ(keyCodeOf("ESC"), 0);
}

TEST_F(KeyDefinitions, IsReadFromTheProgramDirectoryNotTheCurrentOne) {
    writeKeyDefinitions("00 ESC\n");
    const std::filesystem::path elsewhere = directory / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    keyfunc_test::writeFile(elsewhere / "keydef98.def", "00 OTHER\n");
    // The argument is the path of the program, whose last part is dropped to get the directory.
    // Code 0 has a different name in the two files, so the answer tells which one was read.
    recordProgramDirectory((elsewhere / "ravik").string());
    EXPECT_STREQ(keyNameOf(0), "OTHER");
}

TEST_F(KeyDefinitions, NoProgramDirectoryPassesOn320) {
    writeKeyDefinitions("00 ESC\n");
    // A bare program name has no directory part, so the lookup throws before the existing file can
    // help.
    recordProgramDirectory("ravik");
    EXPECT_EQ(thrownCode([] { keyNameOf(0); }), NO_PROGRAM_DIRECTORY);
    EXPECT_FALSE(keyDefinitionsLoaded());
}

TEST_F(KeyDefinitions, PathOverEightyBytesCannotBeOpened) {
    // A directory whose path with "keydef98.def" and the terminator takes 80 bytes, and one a
    // byte longer; both hold the file.
    const std::string base = directory.string() + "/";
    // With a 12-byte file name this is 80 - 1 - 12 = 67 bytes for the directory, its closing
    // separator included.
    const std::size_t fitting = KEYDEF_PATH_SIZE - 1 - KEYDEF_FILE_NAME.size();
    // The lengths are unsigned, so a base longer than this would make the subtractions below wrap
    // round to huge counts.
    ASSERT_LT(base.size() + 2, fitting);
    // One byte less is filled here to leave room for the separator: 66 + 1 = 67. The other
    // directory is 67 + 1 = 68 bytes, which brings the full path to 81.
    const std::filesystem::path fits = base + std::string(fitting - base.size() - 1, 'f');
    const std::filesystem::path tooLong = base + std::string(fitting - base.size(), 'g');
    for (const auto& dir : {fits, tooLong}) {
        std::filesystem::create_directory(dir);
        keyfunc_test::writeFile(dir / "keydef98.def", "00 ESC\n");
    }
    recordProgramDirectory((fits / "ravik").string());
    ASSERT_EQ(std::string(programDirectory()).size() + KEYDEF_FILE_NAME.size() + 1, KEYDEF_PATH_SIZE);
    EXPECT_EQ(keyCodeOf("ESC"), 0);

    // The loaded table would otherwise answer without opening the file by the longer path.
    resetKeyDefinitions();
    recordProgramDirectory((tooLong / "ravik").string());
    EXPECT_EQ(thrownCode([] { keyCodeOf("ESC"); }), KEYFILE_OPEN_FAILED);
}

TEST_F(KeyDefinitions, MalformedLinesMakeNoEntryAndLongNamesAreCut) {
    // The 1Ah ends its own literal because \x takes all hexadecimal digits that follow, and "47"
    // would become part of the escape.
    writeKeyDefinitions(
        "not a code\n"                   // no hexadecimal code
        "41\n"                           // a code without a name
        "42NAME\n"                       // no white space between code and name
        "43 RETURN\n"                    // name longer than 5 bytes: its first 5 are kept
        "44 \x81\xAA\x81\xAA\x81\xAA\n"  // three two-byte characters: no half character is kept
        "45 \x01\x02\xFF\r\n"            // any bytes without white space make a name
        "46 OK\x1A"
        "47 GONE\n");  // 1Ah ends the file
    EXPECT_STREQ(keyNameOf(0x43), "RETUR");
    EXPECT_EQ(keyDefinitionCount(), 4);
    // The third character would take bytes 5 and 6 of a 5-byte name, so the cut falls after byte
    // 4.
    EXPECT_STREQ(keyNameOf(0x44), "\x81\xAA\x81\xAA");
    EXPECT_STREQ(keyNameOf(0x45), "\x01\x02\xFF");
    EXPECT_EQ(keyCodeOf("OK"), 0x46);
    EXPECT_EQ(thrownCode([] { keyNameOf(0x41); }), KEY_CODE_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyNameOf(0x42); }), KEY_CODE_NOT_FOUND);
    EXPECT_EQ(thrownCode([] { keyCodeOf("GONE"); }), KEY_NAME_NOT_FOUND);
    // Even a name cut to 5 bytes leaves the last element of its array as the terminator.
    for (const KeyDefEntry& entry : keyDefinitions()) {
        EXPECT_EQ(entry.name.back(), '\0');
    }
}

TEST_F(KeyDefinitions, MalformedLinesDoNotFillTheTable) {
    // Codes 0 to 108 leave one free place. LAST takes it as entry 110, and it must have no line
    // break after it or the load would throw.
    std::string text = numberedEntries(109, true);
    text += "junk\njunk\n6D LAST";
    writeKeyDefinitions(text);
    EXPECT_EQ(keyCodeOf("LAST"), 0x6D);
    EXPECT_EQ(keyDefinitionCount(), 110);
}

}  // namespace

TEST_F(KeyDefinitions, AUtf8FileIsReadAsTheShiftJisItStandsFor) {
    // Each half-width kana takes three bytes in UTF-8 and one in Shift JIS. The second name is 15
    // bytes in the file but 5 once converted, so it is kept whole. The byte order mark does not
    // disturb the first code.
    writeKeyDefinitions(
        "\xEF\xBB\xBF"
        "0F ﾀﾌﾞ\r\n34 ｽﾍﾟｰｽ\r\n");
    EXPECT_EQ(keyCodeOf("\xBD\xCD\xDF\xB0\xBD"), 0x34);
    EXPECT_STREQ(keyNameOf(0x0F), "\xC0\xCC\xDE");
}
