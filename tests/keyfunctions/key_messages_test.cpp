/*
 * Checks how key events, bindings, binding lists and message blocks are written to a stream, read
 * back and searched. Tests that need key names use the KeyMessages fixture, which writes a small
 * key-definition file into a fresh directory; the equality, growth, search and most block tests
 * need no names. Data goes from KeyDataObj through KeyMessage and KeyMessageArray to text, and
 * returns through readKeyEvent, readBinding and readBindingList over a TextReader. The two
 * directions are not exact inverses: lock bits, a single shift bit and unnamed scan codes are lost
 * on the way, and the tests pin down how.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "keyboard/functions/key_message.h"
#include "keyboard/functions/key_msg.h"
#include "keyboard/functions/key_text_forms.h"
#include "keyfunc_test_support.h"

namespace {

using keyfunc_test::FreshDirectoryTest;
using keyfunc_test::thrownCode;

// Reading the word SHIFT sets both bits, while either bit alone is enough to write it. Expected
// values after a read therefore use this pair.
constexpr std::uint8_t SHIFT = MOD_SHIFT_1 | MOD_SHIFT_2;
constexpr std::uint8_t KEY_A = 0x1D;
constexpr std::uint8_t KEY_B = 0x2D;

class KeyMessages : public FreshDirectoryTest {
  protected:
    // The base SetUp has to come first: it creates the directory this file goes into and resets
    // the table, so that lookups use these four names and not those of an earlier test.
    void SetUp() override {
        FreshDirectoryTest::SetUp();
        writeKeyDefinitions("00\tESC\n1D\tA\n2D\tB\n62\tF1\n");
    }
};

std::string written(const KeyDataObj& key) {
    std::ostringstream out;
    out << key;
    return out.str();
}

TEST_F(KeyMessages, KeyEventIsWrittenByNameWithTabsAfterEveryField) {
    struct Case {
        KeyDataObj key;
        const char* text;
    };
    // The two hex digits show the character code, and the three words after it the shift, control
    // and GRPH state, with NO for a key that is not held. 0x99 has no entry in the fixture's
    // table, so its name field falls back to decimal 153.
    const std::vector<Case> cases = {
        {{KEY_A, 0x61, 0}, "A\t0x61\tNO\tNO\tNO\t"},
        {{KEY_A, 0x41, SHIFT}, "A\t0x41\tSHIFT\tNO\tNO\t"},
        {{KEY_A, 0x41, MOD_SHIFT_2}, "A\t0x41\tSHIFT\tNO\tNO\t"},
        {{KEY_A, 0x01, MOD_CTRL | MOD_GRPH}, "A\t0x01\tNO\tCTRL\tGA\t"},
        {{KEY_A, 0x41, MOD_CAPS | MOD_KANA}, "A\t0x41\tNO\tNO\tNO\t"},  // the locks are not written
        {{0x99, 0xFF, 0}, "153\t0xFF\tNO\tNO\tNO\t"},                   // no name: decimal code
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.key), c.text);
    }
}

TEST_F(KeyMessages, KeyEventIsWrittenInDecimalWhenTheTableCannotBeLoaded) {
    // No lookup has happened since SetUp reset the table, so the first write is what finds the
    // file gone. The writer must not pass the failure on; 0x1D comes out as 29.
    std::filesystem::remove(directory / "keydef98.def");
    EXPECT_EQ(written({KEY_A, 0x61, 0}), "29\t0x61\tNO\tNO\tNO\t");
    std::string full;
    // The table is refused although all 111 lines name the same key, so the name A is not
    // available even though the file defines it.
    for (int i = 0; i < 111; ++i) {
        full += "1D\tA\n";
    }
    writeKeyDefinitions(full);  // 289 on every lookup
    EXPECT_EQ(written({KEY_A, 0x61, 0}), "29\t0x61\tNO\tNO\tNO\t");
}

TEST_F(KeyMessages, KeyEventReadTakesFiveWords) {
    struct Case {
        const char* text;
        std::uint8_t scanCode, charCode, modifiers;
        bool complete;
    };
    // Numbers follow C notation and are cut to 8 bits: 0x141 is 321 and keeps 0x41, -1 becomes
    // 0xFF, and 0101 is octal for 65. A word that is too long or misspelled counts as one unknown
    // word, so the fields after it still line up.
    const std::vector<Case> cases = {
        {"A\t0x41\tSHIFT\tNO\tNO\t", KEY_A, 0x41, SHIFT, true},
        {"  B 65 NO CTRL GA", KEY_B, 65, MOD_CTRL | MOD_GRPH, true},
        {"A\n0101\nNO\nNO\nNO", KEY_A, 0101, 0, true},  // octal
        {"A 0x141 NO NO NO", KEY_A, 0x41, 0, true},     // low 8 bits
        {"A -1 NO NO NO", KEY_A, 0xFF, 0, true},
        {"153 0xFF NO NO NO", 0, 0xFF, 0, true},     // unnamed code reads as 0
        {"a 0x41 shift ctrl ga", 0, 0x41, 0, true},  // words compared exactly
        {"A 0x41 SHIFTY CTRL. GA2", KEY_A, 0x41, 0, true},
        {"A xyz SHIFT NO GA", KEY_A, 0, SHIFT | MOD_GRPH, true},  // not a number: 0
        {"A 12abc SHIFT NO NO", KEY_A, 12, SHIFT, true},          // digits as far as they go
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA 0x41 SHIFT NO GA", 0, 0x41, SHIFT | MOD_GRPH, true},
        {"A 0x41 SHIFTSHIFTSHIFTSHIFTSHIFT NO NO", KEY_A, 0x41, 0, true},
        {"A 0x41 SHIFT", KEY_A, 0x41, SHIFT, false},  // ended early
        {"", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TextReader in(c.text);
        // Every field starts with a value that no case expects, so a field the reader left alone
        // would show up. The empty text proves that fields are set to 0 even when the read reports
        // an incomplete event.
        KeyDataObj key{0x7F, 0x7F, MOD_HELD_KEYS};
        EXPECT_EQ(readKeyEvent(in, key), c.complete);
        EXPECT_EQ(key.scanCode, c.scanCode);
        EXPECT_EQ(key.charCode, c.charCode);
        EXPECT_EQ(key.modifiers, c.modifiers);
    }
}

TEST_F(KeyMessages, KeyEventReadKeepsTheLocksAndRoundTripsWithoutThem) {
    // NO clears Ctrl, which has a word in the text, but Caps and Kana have none, so the reader
    // leaves those two bits as the caller had them.
    KeyDataObj key{0, 0, MOD_CAPS | MOD_KANA | MOD_CTRL};
    platform::TextReader in("A 0x61 NO NO NO");
    readKeyEvent(in, key);
    EXPECT_EQ(key.modifiers, MOD_CAPS | MOD_KANA);

    // The text says only SHIFT, so MOD_SHIFT_1 alone comes back as both shift bits. Caps is lost
    // because readBack starts without it.
    const KeyDataObj capsOn{KEY_A, 0x41, MOD_SHIFT_1 | MOD_CAPS};
    const std::string text = written(capsOn);
    platform::TextReader back(text);
    KeyDataObj readBack;
    ASSERT_TRUE(readKeyEvent(back, readBack));
    EXPECT_EQ(readBack.scanCode, KEY_A);
    EXPECT_EQ(readBack.modifiers, SHIFT);  // both shift bits, no Caps
}

TEST_F(KeyMessages, UnnamedScanCodeIsReadBackAsZero) {
    // The writer puts 153 in the name field, but the reader looks that word up as a key name and
    // does not parse it as a number, so the scan code becomes 0 while the character code survives.
    const std::string text = written({0x99, 0x20, 0});
    platform::TextReader in(text);
    KeyDataObj key;
    ASSERT_TRUE(readKeyEvent(in, key));
    EXPECT_EQ(key.scanCode, 0);
    EXPECT_EQ(key.charCode, 0x20);
}

// Equality is stricter than the list search: here a Caps or Kana bit makes two bindings differ,
// whereas findNext ignores both locks.
TEST(KeyMessageEquality, ComparesScanCodeAndAllModifierBits) {
    const KeyMessage base(1, {KEY_A, 0x61, 0});
    EXPECT_TRUE(base == KeyMessage(2, {KEY_A, 0x41, 0}));  // message and character code ignored
    EXPECT_FALSE(base == KeyMessage(1, {KEY_A, 0x61, MOD_CAPS}));
    EXPECT_FALSE(base == KeyMessage(1, {KEY_A, 0x61, MOD_KANA}));
    EXPECT_FALSE(base == KeyMessage(1, {KEY_A, 0x61, MOD_SHIFT_1}));
    EXPECT_FALSE(base == KeyMessage(1, {KEY_B, 0x61, 0}));
}

TEST_F(KeyMessages, BindingLineIsWrittenAndReadBack) {
    std::ostringstream out;
    // The message is written as four hex digits of its 16-bit pattern, so -1 appears as 0xFFFF.
    // Each binding ends its own line with CR LF, which lets bindings be chained without
    // separators.
    out << KeyMessage(-1, {KEY_A, 0x41, SHIFT}) << KeyMessage(0x1234, {0x99, 0, MOD_GRPH});
    EXPECT_EQ(out.str(), "0xFFFF\tA\t0x41\tSHIFT\tNO\tNO\t\r\n0x1234\t153\t0x00\tNO\tNO\tGA\t\r\n");

    struct Case {
        const char* text;
        std::int16_t message;
        std::uint8_t scanCode;
    };
    // 0xFFFF wraps back to -1, 0x10041 keeps its low 16 bits, 0x41, and 010 is octal 8. A message
    // word that is not a number gives 0 and the line still counts as read.
    const std::vector<Case> cases = {
        {"0xFFFF A 0x41 SHIFT NO NO", -1, KEY_A}, {"100 B 0 NO NO NO", 100, KEY_B},
        {"0x10041 B 0 NO NO NO", 0x41, KEY_B},  // kept as 16 bits
        {"010 B 0 NO NO NO", 8, KEY_B},           {"code B 0 NO NO NO", 0, KEY_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TextReader in(c.text);
        KeyMessage binding;
        EXPECT_TRUE(readBinding(in, binding));
        EXPECT_EQ(binding.message, c.message);
        EXPECT_EQ(binding.key.scanCode, c.scanCode);
    }
}

std::vector<std::int16_t> messagesOf(const KeyMessageArray& list) {
    std::vector<std::int16_t> messages;
    for (std::size_t i = 0; i < list.size(); ++i) {
        messages.push_back(list[i].message);
    }
    return messages;
}

// The reader works on the caller's text, so the temporary strings passed in below are fine: they
// live until the whole EXPECT_EQ statement ends.
std::vector<std::int16_t> readList(std::string_view text) {
    platform::TextReader in(text);
    KeyMessageArray list;
    readBindingList(in, list);
    return messagesOf(list);
}

TEST_F(KeyMessages, BindingListReadsAtMostTheCountedLines) {
    const std::string three = "1 A 0 NO NO NO\n2 B 0 NO NO NO\n3 F1 0 NO NO NO\n";
    // The count is an upper limit and not a promise: with 5 announced and three lines present,
    // reading stops at the end of the text.
    EXPECT_EQ(readList("5\n" + three), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(readList("2\n" + three), (std::vector<std::int16_t>{1, 2}));
    // An empty line ends the list early, so message 3 is not read although the count would still
    // allow it.
    EXPECT_EQ(readList("3\n1 A 0 NO NO NO\n\n3 F1 0 NO NO NO\n"), (std::vector<std::int16_t>{1}));
    EXPECT_EQ(readList("0\n" + three), (std::vector<std::int16_t>{}));
    EXPECT_EQ(readList("-2\n" + three), (std::vector<std::int16_t>{}));
    EXPECT_EQ(readList("many\n" + three), (std::vector<std::int16_t>{}));  // no number: no bindings
    // A count too large for ordinary integers must act as a very high limit, and must not wrap to
    // a small or negative one that would drop the bindings.
    EXPECT_EQ(readList("999999999999999999\n" + three), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(readList(""), (std::vector<std::int16_t>{}));
    // Any line that is not empty is an element, whatever it holds.
    EXPECT_EQ(readList("2\n   \n\x01\xFF\n"), (std::vector<std::int16_t>{0, 0}));
}

// In the first text, the 2 and its 18 spaces fill the 19 characters of the count line, so the
// binding for message 7 starts right where the count line is cut.
TEST_F(KeyMessages, BindingListLinesFollowTheCharacterLimits) {
    // A count line longer than 19 characters: the rest is the first binding line.
    EXPECT_EQ(readList("2" + std::string(18, ' ') + "7 A 0 NO NO NO\n8 B 0 NO NO NO\n"),
              (std::vector<std::int16_t>{7, 8}));
    // Words after the binding, and anything past 126 characters, stay out of that binding; the
    // rest of a long line is the next binding line.
    const std::string longLine = "5 A 0 NO NO NO extra" + std::string(106, ' ') + "6 B 0 NO NO NO";
    // The first binding with its extra word takes 20 characters, and 106 spaces bring it to 126.
    // The 6 is character 127 and so opens the second binding line without any line break.
    EXPECT_EQ(readList("2\n" + longLine + "\n"), (std::vector<std::int16_t>{5, 6}));
}

TEST_F(KeyMessages, BindingListWritesCountAndLinesAndReadsBack) {
    KeyMessageArray list;
    list.append(std::make_unique<KeyMessage>(0x00E3, KeyDataObj{0x62, 0, 0}));
    list.append(std::make_unique<KeyMessage>(7, KeyDataObj{KEY_B, 0x42, SHIFT | MOD_CTRL}));
    std::ostringstream out;
    out << list;
    EXPECT_EQ(out.str(), "2\r\n0x00E3\tF1\t0x00\tNO\tNO\tNO\t\r\n0x0007\tB\t0x42\tSHIFT\tCTRL\tNO\t\r\n");

    const std::string text = out.str();
    platform::TextReader in(text);
    KeyMessageArray back;
    readBindingList(in, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].message, 0x00E3);
    EXPECT_EQ(back[0].key.scanCode, 0x62);
    // This comparison covers only the scan code and modifiers, which is why the character code is
    // checked separately on the next line.
    EXPECT_TRUE(back[1] == list[1]);
    EXPECT_EQ(back[1].key.charCode, 0x42);
}

TEST(KeyMessageArrayGrowth, RoomFor101ThenTenMoreAtATime) {
    KeyMessageArray list;
    EXPECT_EQ(list.capacity(), 101u);
    for (int i = 0; i < 101; ++i) {
        list.append(std::make_unique<KeyMessage>(static_cast<std::int16_t>(i), KeyDataObj{}));
    }
    EXPECT_EQ(list.capacity(), 101u);
    // The first 101 elements fit the initial room exactly; this 102nd one makes the list grow by
    // ten, to 111.
    list.append(std::make_unique<KeyMessage>());
    EXPECT_EQ(list.capacity(), 111u);
    EXPECT_EQ(list.size(), 102u);
    // Element 100 was the last one before the growth, so its message shows that existing bindings
    // survive the move to a larger list.
    EXPECT_EQ(list[100].message, 100);
}

TEST(KeyMessageArraySearch, FindsEveryMatchingBindingInOrderIgnoringLocks) {
    KeyMessageArray list;
    list.append(std::make_unique<KeyMessage>(1, KeyDataObj{KEY_A, 0x61, 0}));
    list.append(std::make_unique<KeyMessage>(2, KeyDataObj{KEY_A, 0x41, SHIFT}));
    list.append(std::make_unique<KeyMessage>(3, KeyDataObj{KEY_A, 0x61, MOD_CAPS}));
    list.append(std::make_unique<KeyMessage>(4, KeyDataObj{KEY_B, 0x62, 0}));
    list.append(std::make_unique<KeyMessage>(5, KeyDataObj{KEY_A, 0x61, MOD_KANA}));
    // Bindings 1, 3 and 5 differ only in their locks and are unequal under ==, so the search
    // results below cannot come from plain equality.
    EXPECT_FALSE(list[0] == list[2]);
    EXPECT_FALSE(list[0] == list[4]);

    auto search = [&](KeyDataObj key) {
        std::vector<std::int16_t> found;
        // Setting the key also restarts the search. Without that, the second call of this lambda
        // would find nothing, since the first one ran the list to its end.
        list.setSearchKey(key);
        while (const KeyMessage* binding = list.findNext()) {
            found.push_back(binding->message);
        }
        EXPECT_EQ(list.findNext(), nullptr);  // stays exhausted
        return found;
    };
    EXPECT_EQ(search({KEY_A, 0, 0}), (std::vector<std::int16_t>{1, 3, 5}));
    EXPECT_EQ(search({KEY_A, 0, MOD_CAPS | MOD_KANA}), (std::vector<std::int16_t>{1, 3, 5}));
    EXPECT_EQ(search({KEY_A, 0, SHIFT}), (std::vector<std::int16_t>{2}));
    // Ignoring the locks does not loosen the shift comparison: one shift bit matches neither the
    // binding with both bits nor those with none.
    EXPECT_EQ(search({KEY_A, 0, MOD_SHIFT_1}), (std::vector<std::int16_t>{}));
    EXPECT_EQ(search({0x40, 0, 0}), (std::vector<std::int16_t>{}));
}

TEST(KeyMessageBlock, HandsOutCodesInOrderUntilRewound) {
    KeyMSG block;
    // Asking an empty block does not move its read position, so the code 5 added afterwards is
    // still the first one handed out.
    EXPECT_EQ(block.next(), NO_MORE_MESSAGES);
    block.add(5);
    block.add(-2);
    block.setCode(0x61);
    EXPECT_EQ(block.next(), 5);
    EXPECT_EQ(block.next(), -2);
    EXPECT_EQ(block.next(), NO_MORE_MESSAGES);
    block.rewind();
    EXPECT_EQ(block.next(), 5);
    EXPECT_TRUE(block.contains(-2));
    EXPECT_FALSE(block.contains(0));
    // Clearing drops the codes and the character code as well as the read position, so contains no
    // longer finds 5.
    block.clear();
    EXPECT_EQ(block.getNelem(), 0);
    EXPECT_EQ(block.getCode(), 0);
    EXPECT_EQ(block.next(), NO_MORE_MESSAGES);
    EXPECT_FALSE(block.contains(5));
}

TEST(KeyMessageBlock, TwentyFirstCodeThrows292AndChangesNothing) {
    KeyMSG block;
    for (std::int16_t i = 0; i < 20; ++i) {
        block.add(i);
    }
    // The block holds 20 codes. The check for room must come before any change, so that the count,
    // contents and read position stay as they were after the throw.
    EXPECT_EQ(thrownCode([&] { block.add(99); }), KEY_MESSAGES_FULL);
    EXPECT_EQ(block.getNelem(), 20);
    EXPECT_FALSE(block.contains(99));
    for (std::int16_t i = 0; i < 20; ++i) {
        EXPECT_EQ(block.next(), i);
    }
    EXPECT_EQ(block.next(), NO_MORE_MESSAGES);
}

TEST(KeyMessageBlock, IsWrittenAsThreeLinesEndingInCrLf) {
    KeyMSG block;
    std::ostringstream empty;
    empty << block;
    // Each code brings its own leading colon, so a block without codes ends with the bare word
    // Message. The numbers are decimal, unlike the hex message of a binding line.
    EXPECT_EQ(empty.str(), "Code [0]\r\nNelem[0]\r\nMessage\r\n");
    block.setCode(97);
    block.add(5);
    block.add(-1);
    std::ostringstream out;
    out << block;
    EXPECT_EQ(out.str(), "Code [97]\r\nNelem[2]\r\nMessage:5:-1\r\n");
}

TEST_F(KeyMessages, LineEndsReachTheFileAtOnce) {
    // The stream stays open: what the file holds now was flushed by the line ends.
    std::ofstream out(directory / "out.txt", std::ios::binary);
    KeyMSG block;
    block.add(3);
    out << block << KeyMessage(1, {KEY_A, 0x61, 0});
    // The file is read through a second stream while out is still open, so text that was only
    // buffered would be absent here.
    EXPECT_EQ(keyfunc_test::readFile(directory / "out.txt"),
              "Code [0]\r\nNelem[1]\r\nMessage:3\r\n0x0001\tA\t0x61\tNO\tNO\tNO\t\r\n");
}

}  // namespace
