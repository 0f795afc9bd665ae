/*
 * Writes small ravik.dat files into a scratch directory, loads them into a KeyNameTable and checks
 * which records are kept, why loading stopped and what find() returns. loadKeyNames() takes no
 * path, so each test creates its ScratchDirectory and the file before it loads. A file that is
 * read only in part still counts as loaded and returns 0, with the reason in loadReport; a missing
 * file returns -1.
 */
#include "app/key_name_table.h"

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"

namespace {

struct LoadCase {
    const char* what;
    std::string file;
    // The records expected to be kept, in file order, with names as Shift JIS bytes.
    std::vector<std::pair<std::int16_t, std::string>> entries;
};

std::string records(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + " a b c d N" + std::to_string(i) + "\n";
    }
    return text;
}

}  // namespace

TEST(KeyNameTable, LoadsRecordsByTheirRules) {
    // A record is six tokens: a scan code, four that are discarded, and the name. Codes follow the
    // C prefixes, so 0x1C is hexadecimal and 010 is octal 8, while 08 is no number and ends the
    // table. Names are cut to nine bytes: ABCDEFGHIJKL becomes ABCDEFGHI, and four two-byte
    // characters plus x fill the nine exactly.
    const LoadCase cases[] = {
        {"empty file", "", {}},
        {"last record needs no line break", "0x00 a b c d ESC", {{0, "ESC"}}},
        {"CR LF lines, 1Ah ends the file",
         "1 a b c d X\r\n2 a b c d Y\r\n\x1A"
         "3 a b c d Z\n",
         {{1, "X"}, {2, "Y"}}},
        {"records across lines and any white space",
         "0x1C\ta\vb\fc\nd RET 010 a b c d OCT",
         {{0x1C, "RET"}, {8, "OCT"}}},
        {"a first token that is no number ends the table",
         "5 a b c d A\nX a b c d B\n6 a b c d C\n",
         {{5, "A"}}},
        {"an incomplete last record is left out", "5 a b c d A\n6 a b", {{5, "A"}}},
        {"signed scan code", "-1 a b c d M", {{-1, "M"}}},
        {"scan code beyond 16 bits is held at the limit", "70000 a b c d H", {{32767, "H"}}},
        {"long name keeps nine bytes", "1 a b c d ABCDEFGHIJKL", {{1, "ABCDEFGHI"}}},
        {"long name never keeps half a character",
         "1 a b c d " + sjis("ああああ") + "x" + sjis("い"),
         {{1, sjis("ああああ") + "x"}}},
        {"long discarded tokens are discarded", "1 " + std::string(60, 'q') + " b c d OK", {{1, "OK"}}},
        {"a token only partly a number is not one", "5 a b c d A\n08 a b c d B\n", {{5, "A"}}},
        {"hexadecimal with a tail is not a number", "5 a b c d A\n0x2Dz a b c d B\n", {{5, "A"}}},
        {"a bare 0x is not a number", "0x a b c d B\n", {}},
        {"2^64+98 never wraps round to a real key", "18446744073709551714 a b c d F1", {{32767, "F1"}}},
        {"UTF-8 names are converted", "0x00 ESC - - - ｴｽｹｰﾌﾟ\n", {{0, "\xB4\xBD\xB9\xB0\xCC\xDF"}}},
        {"UTF-8 with a BOM",
         "\xEF\xBB\xBF"
         "0x34 SPACE - - - ｽﾍﾟｰｽ",
         {{0x34, "\xBD\xCD\xDF\xB0\xBD"}}},
    };
    for (const auto& c : cases) {
        // A new directory and table for each case, so no record can carry over from the one
        // before.
        ScratchDirectory directory;
        directory.write("ravik.dat", c.file);
        KeyNameTable table;
        // Also 0 for the empty file and for files whose reading ends at a bad token.
        EXPECT_EQ(table.loadKeyNames(), 0) << c.what;
        // Has to stop the test on a mismatch, because the loop below indexes keyNames by the
        // expected entries.
        ASSERT_EQ(table.keyNameCount, static_cast<std::int16_t>(c.entries.size())) << c.what;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(table.keyNames[i].scanCode, c.entries[i].first) << c.what;
            EXPECT_EQ(table.keyNames[i].text(), c.entries[i].second) << c.what;
        }
    }
}

TEST(KeyNameTable, ReportsWhereAndWhyLoadingStopped) {
    struct StopCase {
        const char* what;
        std::string file;
        // Empty when the whole file was read, blank lines at its end included.
        std::optional<KeyNameStopReason> reason;
        std::size_t line;
        std::string token;
    };
    const StopCase cases[] = {
        {"whole file loaded", "1 a b c d X\n2 a b c d Y\n\n  \n", {}, 0, ""},
        {"a comment line at the top", "# key names\n0x00 ESC - - - E\n", KeyNameStopReason::NOT_A_NUMBER, 1,
         "#"},
        {"octal 08", "1 a b c d X\n\n08 a b c d Y\n", KeyNameStopReason::NOT_A_NUMBER, 3, "08"},
        {"record cut short", "1 a b c d X\n2 a b", KeyNameStopReason::INCOMPLETE_RECORD, 2, "2"},
        {"more than fifty records", records(51), KeyNameStopReason::TABLE_FULL, 51, "50"},
    };
    for (const auto& c : cases) {
        ScratchDirectory directory;
        directory.write("ravik.dat", c.file);
        KeyNameTable table;
        EXPECT_EQ(table.loadKeyNames(), 0) << c.what;
        // Has to stop the test on a mismatch, because stop is dereferenced below whenever a reason
        // is expected.
        ASSERT_EQ(table.loadReport.stop.has_value(), c.reason.has_value()) << c.what;
        if (c.reason) {
            EXPECT_EQ(table.loadReport.stop->reason, *c.reason) << c.what;
            EXPECT_EQ(table.loadReport.stop->line, c.line) << c.what;
            EXPECT_EQ(table.loadReport.stop->firstToken, c.token) << c.what;
        }
        // The report lists just the records that were kept, so the refused one is not counted.
        EXPECT_EQ(table.loadReport.records.size(), static_cast<std::size_t>(table.keyNameCount)) << c.what;
    }
}

TEST(KeyNameTable, MissingFileLeavesTheTableEmpty) {
    ScratchDirectory directory;
    KeyNameTable table;
    EXPECT_EQ(table.loadKeyNames(), -1);
    // The table stays usable after a failed load: it is empty, and a lookup finds nothing.
    EXPECT_EQ(table.keyNameCount, 0);
    EXPECT_FALSE(table.find(0));
}

TEST(KeyNameTable, HoldsFiftyRecordsAtMost) {
    ScratchDirectory directory;
    directory.write("ravik.dat", records(60));
    KeyNameTable table;
    EXPECT_EQ(table.loadKeyNames(), 0);
    // Of the codes 0 to 59 the first fifty are kept, so 49 is the last that can be found.
    EXPECT_EQ(table.keyNameCount, 50);
    EXPECT_EQ(table.find(49), "N49");
    EXPECT_FALSE(table.find(50));
}

TEST(KeyNameTable, LastMatchWinsAndOutOfRangeCodesNeverMatch) {
    ScratchDirectory directory;
    directory.write("ravik.dat", "7 a b c d FIRST\n7 a b c d LAST\n300 a b c d BIG\n-1 a b c d NEG\n");
    KeyNameTable table;
    table.loadKeyNames();
    // Both records for code 7 match, and the later one in the file is returned.
    EXPECT_EQ(table.find(7), "LAST");
    // 300 & 0xFF is 44, and the low byte of -1 is 0xFF. Neither record may be found by its low
    // byte, or it would name a key it was not written for.
    EXPECT_FALSE(table.find(300 & 0xFF));
    EXPECT_FALSE(table.find(0xFF));
}

TEST(KeyNameTable, ShippedTableNamesTheKeysWithoutCharacters) {
    ScratchDirectory directory;
    directory.copyShipped("ravik.dat");
    KeyNameTable table;
    ASSERT_EQ(table.loadKeyNames(), 0);
    // The announcer recognises the way out by this name, so the shipped table has to give it to
    // scan code 0x00, the ESC key.
    EXPECT_EQ(table.find(0x00), ESCAPE_KEY_NAME);
    EXPECT_EQ(table.find(0x1C), sjis("ﾘﾀｰﾝ"));
    EXPECT_EQ(table.find(0x6B), sjis("ｴﾌ10"));
    // Keys that give characters are left out, so they are announced by their character.
    EXPECT_FALSE(table.find(0x1D));  // A
    EXPECT_FALSE(table.find(0x01));  // 1
    for (std::int16_t i = 0; i < table.keyNameCount; ++i) {
        EXPECT_LE(table.keyNames[i].text().size(), 9u);
    }
}
