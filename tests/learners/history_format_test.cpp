// The history's line format: exactly what docs/guide.en.md documents, read back to the same record,
// and lines that are not records passed over without losing the others.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>

#include "learners/history.h"
#include "learners/written_record_reader.h"
#include "tests/support/scratch_directory.h"

namespace {

// Pins down the text of a history line and the ways it is read back. Tests start from a sample
// record, change some fields, turn it into a line and compare it with literal text or with the
// record read from it. Two readers are held against each other: readWrittenRecord takes the form
// that toJsonLine writes and may decline others, while parseJsonLineGenerally reads JSON in
// general, and parseJsonLine must give the general reader's answer whichever way it goes. The file
// tests write history.jsonl in a scratch directory, which is also the current one, so relative
// names reach it.
learners::ChallengeRecord sample() {
    learners::ChallengeRecord record;
    record.time = 1'797'750'605;  // 2026-12-20T07:10:05Z
    // Kept in minutes, 540 here. The line therefore shows local time, 07:10:05 plus nine hours
    // being 16:10:05, followed by +09:00.
    record.utcOffsetMinutes = 9 * 60;
    record.kind = KIND_OTHER;
    record.level = 2;
    record.questionFile = "RAVIKo02.MON";
    record.questions = 2;
    record.asked = 3;
    record.wrong = 1;
    // Two right out of three asked is 66.67 percent, cut down to 66.
    record.rate = 66;
    record.seconds = 7;
    record.timeLimit = 150;
    record.errorLimit = 5;
    record.outcome = learners::Outcome::PASS;
    // The figures agree with the totals above: three keys for three asked, and 5 + 2 seconds for
    // 7. The first item has names outside ASCII and a key code of 0, and the second has a quote
    // and a backslash that must be escaped in the line.
    record.items = {{"ｴｽｹｰﾌﾟ", {{"ﾘﾀｰﾝ", 0x1C}, {"ｴｽｹｰﾌﾟ", 0x00}}, 5}, {"\"q\\", {{"\"q\\", 0x10}}, 2}};
    return record;
}

TEST(HistoryFormat, OneDocumentedLinePerRecordThatReadsBackTheSame) {
    const std::string line = learners::toJsonLine(sample());
    EXPECT_EQ(
        line,
        R"({"version":1,"time":"2026-12-20T16:10:05+09:00","kind":"other","level":2,"file":"RAVIKo02.MON",)"
        R"("questions":2,"asked":3,"wrong":1,"rate":66,"seconds":7,"timeLimit":150,"errorLimit":5,)"
        R"("result":"pass","items":[{"expected":"ｴｽｹｰﾌﾟ","keys":[{"name":"ﾘﾀｰﾝ","code":28},)"
        R"({"name":"ｴｽｹｰﾌﾟ","code":0}],"seconds":5},{"expected":"\"q\\","keys":[{"name":"\"q\\","code":16}],)"
        R"("seconds":2}]})"
        "\n");
    // The parser takes a line without its newline, so the last character is left off.
    EXPECT_EQ(learners::parseJsonLine(std::string_view(line).substr(0, line.size() - 1)), sample());
}

TEST(HistoryFormat, AWordsRecordAddsItsSpeedAndEachWordsReadingWrongKeysAndSecondsPerKana) {
    learners::ChallengeRecord record = sample();
    record.kind = KIND_WORDS;
    record.questionFile = "RAVIKw02.MON";
    record.kanaPerMinute = 42;
    record.items = {{"学校", {{"g", 0x21}, {"q", 0x10}, {"a", 0x1D}}, 5}};
    // Details belong to the item at the same index. 1.25 lies exactly halfway between two tenths
    // and must be written as 1.3, so formatting that rounds halves to even, giving 1.2, would not
    // pass here.
    record.wordDetails = {{"ガッコウ", {{"q", 0x10}}, 1.25}};
    record.questions = 1;
    const std::string line = learners::toJsonLine(record);
    EXPECT_EQ(
        line,
        R"({"version":1,"time":"2026-12-20T16:10:05+09:00","kind":"words","level":2,"file":"RAVIKw02.MON",)"
        R"("questions":1,"asked":3,"wrong":1,"rate":66,"seconds":7,"timeLimit":150,"errorLimit":5,)"
        R"("result":"pass","kanaPerMinute":42,"items":[{"expected":"学校","keys":[{"name":"g","code":33},)"
        R"({"name":"q","code":16},{"name":"a","code":29}],"seconds":5,"reading":"ガッコウ",)"
        R"("wrongKeys":[{"name":"q","code":16}],"secondsPerKana":1.3}]})"
        "\n");
    // Seconds per kana are kept to a tenth.
    record.wordDetails[0].secondsPerKana = 1.3;
    EXPECT_EQ(learners::parseJsonLine(std::string_view(line).substr(0, line.size() - 1)), record);
    // Read back from a history file among the key challenges' lines, as the report reads it.
    test_support::ScratchDirectory directory;
    // The words line stands between two key challenge lines, so the details of one record must not
    // leak into the next.
    directory.write("history.jsonl", learners::toJsonLine(sample()) + line + learners::toJsonLine(sample()));
    const learners::History history = learners::readHistory("history.jsonl");
    EXPECT_EQ(history.records, (std::vector<learners::ChallengeRecord>{sample(), record, sample()}));
    EXPECT_EQ(history.skippedLines, 0);
    // A reader that knows nothing of words passes over the new fields of a key challenge's line:
    // there are none.
    EXPECT_EQ(learners::toJsonLine(sample()).find("reading"), std::string::npos);
    // A key challenge's line has neither field at all, rather than an empty or zero one.
    EXPECT_EQ(learners::toJsonLine(sample()).find("kanaPerMinute"), std::string::npos);
}

TEST(HistoryFormat, LocalTimesWithTheirOffsets) {
    // Besides zero and whole hours, the offsets cover a negative one with minutes, -210, and one
    // on a quarter of an hour, 345.
    for (const int offset : {0, 9 * 60, -(3 * 60 + 30), 5 * 60 + 45}) {
        const std::string text = learners::formatLocalTime(1'797'750'605, offset);
        const auto back = learners::parseLocalTime(text);
        ASSERT_TRUE(back) << text;
        // The first value is the moment in UTC seconds, which must come out the same whatever
        // offset the text was written with.
        EXPECT_EQ(back->first, 1'797'750'605) << text;
        EXPECT_EQ(back->second, offset) << text;
    }
    // The sign applies to hours and minutes together: 07:10:05 less three and a half hours is
    // 03:40:05.
    EXPECT_EQ(learners::formatLocalTime(1'797'750'605, -(3 * 60 + 30)), "2026-12-20T03:40:05-03:30");
    // One deviation each after the empty text: a space for the T, month 13, Z for the offset, an
    // offset without its colon, and a letter in the day. Z is refused although it is valid ISO
    // 8601.
    for (const char* bad :
         {"", "2026-12-20 15:30:05+09:00", "2026-13-20T15:30:05+09:00", "2026-12-20T15:30:05Z",
          "2026-12-20T15:30:05+0900", "2026-12-2xT15:30:05+09:00"}) {
        EXPECT_FALSE(learners::parseLocalTime(bad)) << bad;
    }
}

TEST(HistoryFormat, LinesThatAreNotRecordsArePassedOver) {
    test_support::ScratchDirectory directory;
    const std::string good = learners::toJsonLine(sample());
    // Two good lines enclose the foreign ones, so reading has to go on after a line it cannot use.
    // The last 20 characters have no newline, like a write that was cut off.
    directory.write("history.jsonl", good + "not json\n" + "\n" + R"({"version":2,"kind":"kana"})" + "\n" +
                                         R"({"version":1,"time":"2026-12-20T16:10:05+09:00","kind":"piano",)"
                                         R"("result":"pass"})" +
                                         "\n" + R"([1,2])" + "\n" + good + good.substr(0, 20));
    const learners::History history = learners::readHistory("history.jsonl");
    EXPECT_EQ(history.records, (std::vector<learners::ChallengeRecord>{sample(), sample()}));
    // The four are the plain text, version 2, the unknown kind and the array. The empty line is
    // not counted, and the torn end is reported by tornTail instead.
    EXPECT_EQ(history.skippedLines, 4);
    EXPECT_TRUE(history.tornTail);
    EXPECT_TRUE(learners::readHistory("missing.jsonl").records.empty());
}

TEST(HistoryFormat, WhatIsNotARegularFileIsNotReadAndNeverWaitedFor) {
    test_support::ScratchDirectory directory;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo("history.jsonl", 0600), 0);
    const learners::History fifo = learners::readHistory("history.jsonl");
    EXPECT_TRUE(fifo.unreadable);
    EXPECT_TRUE(fifo.records.empty());
    // Appending must refuse too, since opening a FIFO for writing can wait just as long for a
    // reader.
    const auto refused = learners::appendRecord("history.jsonl", sample());
    // Stops the test here if the append succeeded, because failure() is asked for next.
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.failure().message.find("not a regular file"), std::string::npos)
        << refused.failure().message;
    std::filesystem::create_directory("folder.jsonl");
    EXPECT_TRUE(learners::readHistory("folder.jsonl").unreadable);
    // A missing file is the ordinary state before the first record, and is kept apart from
    // something that is there but cannot be read.
    EXPECT_FALSE(learners::readHistory("missing.jsonl").unreadable);
}

TEST(HistoryFormat, LastRecordIsFoundFromTheEndPastTornAndForeignLines) {
    test_support::ScratchDirectory directory;
    EXPECT_FALSE(learners::readLastRecord("history.jsonl"));
    learners::ChallengeRecord first = sample();
    // The two records differ in their level alone, which shows which one was found.
    first.level = 1;
    learners::ChallengeRecord last = sample();
    last.level = 9;
    const std::string torn = learners::toJsonLine(sample()).substr(0, 30);
    // Shorter than a full line and without a newline, so it must be passed over at the end of the
    // file.
    directory.write("history.jsonl",
                    learners::toJsonLine(first) + learners::toJsonLine(last) + "not json\n" + torn);
    EXPECT_EQ(learners::readLastRecord("history.jsonl"), last);
    // A history longer than the tail that is read at once, ending in a megabyte of foreign lines.
    std::string big = learners::toJsonLine(first);
    // Lines of 1001 bytes are added until the text reaches 3,145,728 bytes, with the one record at
    // the very start. Finding it means going back through the whole file.
    while (big.size() < (3u << 20)) {
        big += std::string(1000, 'x') + "\n";
    }
    directory.write("history.jsonl", big);
    EXPECT_EQ(learners::readLastRecord("history.jsonl"), first);
    // The same long file with a record at its end: the nearest record must win over the one at the
    // start.
    directory.write("history.jsonl", big + learners::toJsonLine(last));
    EXPECT_EQ(learners::readLastRecord("history.jsonl"), last);
}

}  // namespace

namespace {

// toJsonLine ends its line with a newline, while the readers take the bare line, so it is removed
// here.
std::string writtenLine(const learners::ChallengeRecord& record) {
    std::string line = learners::toJsonLine(record);
    line.pop_back();
    return line;
}

/// The line with its first `from` replaced by `to`.
std::string edited(std::string line, const std::string& from, const std::string& to) {
    const std::size_t at = line.find(from);
    // An edit that finds nothing would leave the line as it was, and the case would test the
    // unchanged form without anyone noticing. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? line : line.replace(at, from.size(), to);
}

}  // namespace

TEST(HistoryFormat, WrittenLinesAreReadFastAndEveryOtherFormAsTheJsonParserReadsIt) {
    const std::string written = writtenLine(sample());
    // The cases below are edits of this line, so they mean little unless the unedited line is read
    // fast.
    ASSERT_EQ(learners::readWrittenRecord(written), sample());
    learners::ChallengeRecord noItems = sample();
    noItems.items.clear();
    // One item with an empty key list, a question left before any key was pressed. The list of
    // items itself is empty in the next record.
    noItems.items.push_back({"a", {}, 0});
    noItems.outcome = learners::Outcome::ABORT;
    EXPECT_EQ(learners::readWrittenRecord(writtenLine(noItems)), noItems);
    learners::ChallengeRecord levelSet = sample();
    levelSet.items.clear();
    levelSet.outcome = learners::Outcome::LEVEL_SET;
    // A level change has no questions to list and carries the earlier level instead.
    levelSet.levelBefore = 5;
    EXPECT_EQ(learners::readWrittenRecord(writtenLine(levelSet)), levelSet);

    struct Case {
        const char* what;
        std::string line;
    };
    // Each line differs from the written form in one respect. Some are still valid JSON for the
    // same record, such as the added space or 66.0, and others are no record at all.
    const Case others[] = {
        {"white space", edited(written, "\"level\":2", "\"level\": 2")},
        {"fields in another order",
         edited(edited(written, "\"level\":2,", ""), "\"questions\"", "\"level\":2,\"questions\"")},
        {"an escape besides quote and backslash", edited(written, "RAVIKo02.MON", "RAVIK\\u006f02.MON")},
        {"a fraction", edited(written, "\"rate\":66", "\"rate\":66.0")},
        {"a leading zero", edited(written, "\"rate\":66", "\"rate\":066")},
        {"a number past ±10⁹", edited(written, "\"rate\":66", "\"rate\":123456789012")},
        {"a number of many digits", edited(written, "\"rate\":66", "\"rate\":12345678901234567890123")},
        {"a string where a number stands", edited(written, "\"rate\":66", "\"rate\":\"66\"")},
        {"a field it does not know", edited(written, "\"items\"", "\"note\":\"x\",\"items\"")},
        {"bytes that are not UTF-8", edited(written, "RAVIKo02.MON", "RAVIKo02\xff.MON")},
        {"a control byte", edited(written, "RAVIKo02.MON", "RAVIKo02\t.MON")},
        {"another version", edited(written, "\"version\":1", "\"version\":2")},
        {"an unknown kind", edited(written, "\"kind\":\"other\"", "\"kind\":\"words?\"")},
        {"a time that is not one", edited(written, "2026-12-20T16:10:05+09:00", "yesterday")},
        {"something after it", written + "x"},
        {"cut short", written.substr(0, written.size() - 3)},
        {"an empty line", ""},
    };
    for (const Case& c : others) {
        const auto fast = learners::readWrittenRecord(c.line);
        const auto general = learners::parseJsonLineGenerally(c.line);
        // The fast reader is free to decline any of these lines. What it must not do is accept one
        // and give a different answer from the general parser.
        if (fast) {
            EXPECT_EQ(fast, general) << c.what;
        }
        // Holds for refused lines as well: both sides are then empty and compare equal.
        EXPECT_EQ(learners::parseJsonLine(c.line), general) << c.what;
    }
    // The general parser still reads what the fast reader leaves to it.
    EXPECT_FALSE(learners::readWrittenRecord(others[0].line));
    // Without this, the loop would also pass if the space made both readers refuse the line.
    EXPECT_EQ(learners::parseJsonLine(others[0].line), sample());
}

namespace {

learners::ChallengeRecord wordsSample() {
    learners::ChallengeRecord record = sample();
    record.kind = KIND_WORDS;
    record.questionFile = "RAVIKw02.MON";
    record.kanaPerMinute = 42;
    // The second word has no keys and no time, so the empty lists and zeros of an unanswered word
    // are covered too.
    record.items = {{"学校", {{"g", 0x21}, {"q", 0x10}, {"a", 0x1D}}, 5}, {"ねこ", {}, 0}};
    // One entry for each item, in the same order. The value is 1.3 and not 1.25 because a record
    // comes back equal only if it is already in tenths.
    record.wordDetails = {{"ガッコウ", {{"q", 0x10}}, 1.3}, {"ネコ", {}, 0.0}};
    return record;
}

}  // namespace

TEST(HistoryFormat, WordsLinesAreReadFastToTheRecordTheJsonParserReads) {
    const std::string written = writtenLine(wordsSample());
    ASSERT_EQ(learners::readWrittenRecord(written), wordsSample());
    EXPECT_EQ(learners::parseJsonLineGenerally(written), wordsSample());
    learners::ChallengeRecord slow = wordsSample();
    // A large value with one decimal must come back as the very same double, since the records are
    // compared for equality.
    slow.wordDetails[1].secondsPerKana = 123456.7;
    EXPECT_EQ(learners::readWrittenRecord(writtenLine(slow)), slow);

    struct Case {
        const char* what;
        std::string line;
        // Here the outcome of the fast reader is fixed for each line, so a change that makes it
        // decline more, or accept more, shows up in the test.
        bool fast;  ///< still in the written form
    };
    // The first word's seconds per kana written otherwise.
    const auto perKana = [&](const std::string& value) {
        // The text with 1.3 occurs once in the line, in the first word. The second word has 0.0
        // and stays as written.
        return edited(written, "\"secondsPerKana\":1.3", "\"secondsPerKana\":" + value);
    };
    // Accepted forms include a whole number, many decimals, a line without its speed, and word
    // details on a key challenge. A sign, an exponent, a bare point or a changed field order sends
    // the line to the general parser.
    const Case cases[] = {
        {"seconds per kana as a whole number", perKana("1"), true},
        {"seconds per kana with many decimals", perKana("1.25000000000000001"), true},
        {"seconds per kana negative", perKana("-1.3"), false},
        {"seconds per kana with an exponent", perKana("1.3e2"), false},
        {"seconds per kana past 10⁹", perKana("1000000000.0"), false},
        {"seconds per kana with a bare point", perKana("1."), false},
        {"seconds per kana as a string", perKana("\"1.3\""), false},
        {"a fractional speed", edited(written, "\"kanaPerMinute\":42", "\"kanaPerMinute\":42.5"), false},
        {"no speed", edited(written, "\"kanaPerMinute\":42,", ""), true},
        {"the speed after the items' place",
         [&] {
             // Takes the speed out of its place, drops the closing brace and adds the field at the
             // end. The JSON stays valid and just the order of the fields changes.
             std::string line = edited(written, "\"kanaPerMinute\":42,", "");
             line.pop_back();
             return line + ",\"kanaPerMinute\":42}";
         }(),
         false},
        {"a word without its wrong keys",
         edited(written, "\"wrongKeys\":[{\"name\":\"q\",\"code\":16}],", ""), false},
        {"wrong keys that are not a list",
         edited(written, "\"wrongKeys\":[{\"name\":\"q\",\"code\":16}]", "\"wrongKeys\":7"), false},
        {"a reading that is not a string", edited(written, "\"reading\":\"ガッコウ\"", "\"reading\":1"),
         false},
        {"a word's field it does not know", perKana("1.3,\"x\":1"), false},
        {"a word's details after a question without them",
         edited(
             written,
             ",\"reading\":\"ガッコウ\",\"wrongKeys\":[{\"name\":\"q\",\"code\":16}],\"secondsPerKana\":1.3",
             ""),
         false},
        {"the details of a key challenge's question",
         edited(writtenLine(sample()), "\"seconds\":5}",
                "\"seconds\":5,\"reading\":\"ア\",\"wrongKeys\":[],\"secondsPerKana\":0.5}"),
         true},
        {"cut short in a word", written.substr(0, written.find("secondsPerKana") + 3), false},
    };
    for (const Case& c : cases) {
        const auto fast = learners::readWrittenRecord(c.line);
        const auto general = learners::parseJsonLineGenerally(c.line);
        // Checked before the comparison of values, because that comparison is skipped when the
        // fast reader declines.
        EXPECT_EQ(fast.has_value(), c.fast) << c.what;
        if (fast) {
            // 1.25000000000000001 shows why this matters: both readers have to turn the same
            // digits into the same double.
            EXPECT_EQ(fast, general) << c.what;
        }
        EXPECT_EQ(learners::parseJsonLine(c.line), general) << c.what;
    }
    // What falls back is still read, as the general parser reads it.
    learners::ChallengeRecord withoutWrongKeysList = wordsSample();
    // The general parser takes the 7 as an empty list and keeps the rest of the word, so the
    // expected record loses the first word's wrong keys and nothing else.
    withoutWrongKeysList.wordDetails[0].wrongKeys.clear();
    EXPECT_EQ(learners::parseJsonLine(
                  edited(written, "\"wrongKeys\":[{\"name\":\"q\",\"code\":16}]", "\"wrongKeys\":7")),
              withoutWrongKeysList);
}
