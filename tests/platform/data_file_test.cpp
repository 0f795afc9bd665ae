// Reading outside files: only regular files, never waiting on a FIFO, never more than the cap;
// and the encoding of a teacher's file decided per file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos_text.h"
#include "platform/sjis.h"
#include "platform/teacher_text.h"
#include "platform/unicode_text.h"
#include "tests/support/scratch_directory.h"

using platform::FileReadStatus;
using platform::TeacherEncoding;

// The twelve reads in the loop and the one after it must all fail, and fail fast. No process opens
// the FIFO for writing, so a plain blocking open for reading would hang the test; the clock at the
// end catches a reader that waits for a while and then returns.
TEST(DataFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const test_support::ScratchDirectory folder("ravik-data-file");
    ASSERT_EQ(::mkfifo("RAVIKa01.MON", 0600), 0);
    // The link leads to a device that never reaches end of file, so the kind of file has to be
    // settled before its contents are read.
    std::filesystem::create_symlink("/dev/zero", "RAVIKk01.MON");
    std::filesystem::create_directory("RAVIKo01.MON");

    const auto started = std::chrono::steady_clock::now();
    struct Case {
        const char* name;
        FileReadStatus cause;
        int errorNumber;
        const char* message;
    };
    // The error number is 0 where the file exists but is of the wrong kind; only the failed open
    // carries an errno, with the system's text for it.
    const Case cases[] = {
        {"RAVIKa01.MON", FileReadStatus::NOT_A_REGULAR_FILE, 0, "not a regular file"},
        {"RAVIKk01.MON", FileReadStatus::NOT_A_REGULAR_FILE, 0, "not a regular file"},
        {"RAVIKo01.MON", FileReadStatus::NOT_A_REGULAR_FILE, 0, "not a regular file"},
        {"missing", FileReadStatus::CANNOT_OPEN, ENOENT, "No such file or directory"},
    };
    for (const Case& c : cases) {
        // Every reader passes the same failure on, cause and reason.
        for (const auto& failure :
             {platform::readDataFileBytes(c.name).failure(), platform::readDosTextFile(c.name).failure(),
              platform::readTeacherTextFile(c.name).failure()}) {
            EXPECT_EQ(failure.cause, c.cause) << c.name;
            EXPECT_EQ(failure.errorNumber, c.errorNumber) << c.name;
            EXPECT_EQ(failure.message, c.message) << c.name;
        }
    }
    EXPECT_EQ(platform::readTeacherFile("missing").failure().cause, FileReadStatus::CANNOT_OPEN);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(DataFile, ReadsUpToTheCapAndReportsALargerFileUnread) {
    const test_support::ScratchDirectory folder("ravik-data-file");
    // The cap is inclusive: 4194304 bytes are read whole, one more is refused.
    folder.write("at-cap", std::string(platform::DATA_FILE_MAX_BYTES, 'a'));
    folder.write("over-cap", std::string(platform::DATA_FILE_MAX_BYTES + 1, 'a'));
    const auto atCap = platform::readDataFileBytes("at-cap");
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->size(), platform::DATA_FILE_MAX_BYTES);
    const auto overCap = platform::readDataFileBytes("over-cap");
    ASSERT_FALSE(overCap);
    EXPECT_EQ(overCap.failure().cause, FileReadStatus::TOO_LARGE);
    // The number is spelled out, so a change of DATA_FILE_MAX_BYTES needs this text changed too.
    EXPECT_EQ(overCap.failure().message, "larger than 4194304 bytes");
}

TEST(TeacherText, DecidesTheEncodingOfEachFile) {
    const std::string sjisEscape = "\xB4\xBD\xB9\xB0\xCC\xDF";  // ｴｽｹｰﾌﾟ
    const std::string utf8Escape = "ｴｽｹｰﾌﾟ";
    const std::string sjisTitle = *platform::utf8ToSjis("よく使うキー");
    struct Case {
        const char* what;
        std::string raw;
        TeacherEncoding encoding;
        std::string text;
    };
    // The decoded text is Shift JIS with bare newlines whatever the input was, and a byte-order
    // mark is not part of it. Pure ASCII is valid either way and counts as Shift JIS. The FF after
    // 1Ah would spoil the file as UTF-8, so what follows 1Ah must not count in the decision. In
    // the mixed case the whole file is taken as Shift JIS, and the bytes of its UTF-8 line pass
    // through unchanged.
    const Case cases[] = {
        {"Shift JIS", sjisTitle + "\r\n" + sjisEscape + "\r\n", TeacherEncoding::SHIFT_JIS,
         sjisTitle + "\n" + sjisEscape + "\n"},
        {"UTF-8", "よく使うキー\n" + utf8Escape + "\n", TeacherEncoding::UTF8,
         sjisTitle + "\n" + sjisEscape + "\n"},
        {"UTF-8 with a BOM", "\xEF\xBB\xBFよく使うキー\r\n" + utf8Escape, TeacherEncoding::UTF8_WITH_BOM,
         sjisTitle + "\n" + sjisEscape},
        {"ASCII only", "abc\n150\n", TeacherEncoding::SHIFT_JIS, "abc\n150\n"},
        {"1Ah ends a UTF-8 file", "ｱ\x1Aゴミ\xFF", TeacherEncoding::UTF8, "\xB1"},
        {"yen sign and wave dash", "¥〜\n", TeacherEncoding::UTF8, "\\\x81\x60\n"},
        {"mixed: one UTF-8 line among Shift JIS", sjisTitle + "\n" + utf8Escape + "\n",
         TeacherEncoding::SHIFT_JIS, sjisTitle + "\n" + utf8Escape + "\n"},
    };
    for (const auto& c : cases) {
        const auto decoded = platform::decodeTeacherText(c.raw);
        EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
        EXPECT_EQ(decoded.text, c.text) << c.what;
    }
}

TEST(TeacherText, NotesMixedLinesAndCharactersWithoutAShiftJisForm) {
    const std::string sjisTitle = *platform::utf8ToSjis("よく使うキー");
    const auto mixed = platform::decodeTeacherText(sjisTitle + "\n150\nｴｽｹｰﾌﾟ\n");
    EXPECT_EQ(mixed.firstUtf8Line, 3u);
    EXPECT_EQ(mixed.firstNonUtf8Line, 1u);
    EXPECT_EQ(mixed.firstInvalidSjisLine, 3u);  // EF BD … is no Shift JIS character

    // A byte-order mark before Shift JIS lines: dropped, and the file is told to be mixed.
    const auto marked = platform::decodeTeacherText("\xEF\xBB\xBF" + sjisTitle + "\n");
    // The mark alone does not make the file UTF-8; the title's bytes, which are not valid UTF-8,
    // decide.
    EXPECT_EQ(marked.encoding, TeacherEncoding::SHIFT_JIS);
    EXPECT_EQ(marked.text, sjisTitle + "\n");
    EXPECT_TRUE(marked.byteOrderMarkDropped);
    EXPECT_EQ(marked.firstNonUtf8Line, 1u);

    // 81h opens a two-byte character, but 20h is below 40h, the lowest second byte Shift JIS
    // allows.
    const auto broken = platform::decodeTeacherText("ok\n\x81\x20\n");
    EXPECT_EQ(broken.firstInvalidSjisLine, 2u);

    const auto emoji = platform::decodeTeacherText("題名\n150\n😀x\n");
    EXPECT_EQ(emoji.encoding, TeacherEncoding::UTF8);
    // One 〓 replaces the whole four-byte emoji and the x after it survives; the line and code
    // point are recorded beside the text.
    EXPECT_EQ(emoji.text, *platform::utf8ToSjis("題名\n150\n〓x\n"));
    ASSERT_EQ(emoji.unconvertible.size(), 1u);
    EXPECT_EQ(emoji.unconvertible[0].line, 3u);
    EXPECT_EQ(emoji.unconvertible[0].codePoint, U'\U0001F600');
}

TEST(TeacherText, RejectsMalformedUtf8) {
    EXPECT_TRUE(platform::isValidUtf8("aé€😀"));
    // These two bytes would decode to 2Fh, the slash, which has a one-byte form.
    EXPECT_FALSE(platform::isValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(platform::isValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(platform::isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(platform::isValidUtf8("\xE3\x81"));          // cut short
    // Both bytes lie in the continuation range 80h to BFh with no lead byte before them.
    EXPECT_FALSE(platform::isValidUtf8("\xB4\xBD"));          // half-width katakana in Shift JIS
}
