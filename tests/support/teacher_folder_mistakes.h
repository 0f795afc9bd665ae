/*
 * Builds a table in which each entry pairs a function that damages a folder with the output and
 * exit status expected for it afterwards. The functions go through small helpers that read a whole
 * file into memory, change its bytes and write it back, so encodings and line ends reach the disk
 * exactly as given. Entries share no state, but each expects an undamaged folder: a caller makes a
 * fresh copy, calls make once on it, and only then runs the checker with that folder as the
 * current one.
 */
#pragma once
// Teacher folders with one real mistake each: the shipped data folder (ravik.dat and every lesson)
// with one file changed the way teachers change them, the lines `ravik-check -q .` prints for it
// in English (every finding, the summary left out) and its exit status. The checker's tests run
// the whole table in both languages; ravik-bench-check counts how many give their finding.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace test_support {

// One row of the table. The expected text quotes names, line numbers and question counts of the
// shipped lessons, so a change to those lessons can require a change here even when the checker
// stays the same.
struct TeacherFolderMistake {
    // Points at a string literal in the table below, so nothing has to free it.
    const char* what;
    /// Makes the mistake in a copy of the shipped folder.
    std::function<void(const std::filesystem::path& folder)> make;
    // Whole output lines, at most one per entry here and none where the folder is fine. Paths
    // begin with "./" because the checker is given "." as its folder. Adjacent literals join into
    // one string, so a comma put between them would turn one finding into two.
    std::vector<std::string> findings;
    // In the table, 0 goes with no finding or with a warning, and 1 with an error.
    int status;
};

namespace mistakes {

// Binary mode keeps CR LF as it stands. A file that cannot be opened gives an empty string, the
// same as an empty file.
inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// The file with its line `number` (from 1) replaced.
inline void replaceLine(const std::filesystem::path& file, std::size_t number, const std::string& line) {
    const std::string text = readAll(file);
    std::string result;
    std::size_t current = 1;
    // Walks the lines as ranges [start, end), with end just past the line feed. For
    // "title\n150\n5\n" and number 2, the second pass has start 6 and end 10 and swaps "150\n" for
    // the new line. A number past the last line leaves the contents unchanged.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed ends at the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        // The new line ends in LF alone, whatever the old one ended in; the other lines keep their
        // own ends.
        result += current == number ? line + "\n" : text.substr(start, end - start);
        ++current;
        start = end;
    }
    writeAll(file, result);
}

// Changes the first match only. When from does not occur, find gives npos and replace throws
// std::out_of_range, so an entry that no longer fits the shipped files stops there instead of
// testing an unchanged folder. Patterns such as "\n5\n" carry both line feeds to match a whole
// line, not the end of "15".
inline void replaceText(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = readAll(file);
    text.replace(text.find(from), from.size(), to);
    writeAll(file, text);
}

/// The shipped lessons are Shift JIS, and so is what a teacher's editor adds to them.
inline std::string sjis(const std::string& utf8) {
    // Text that cannot be converted is passed on as UTF-8. Search patterns with Japanese text need
    // this conversion as well as the replacements, since replaceText compares bytes and would not
    // find UTF-8 in a Shift JIS file.
    return platform::utf8ToSjis(utf8).value_or(utf8);
}

// Little-endian UTF-16 with its byte order mark in front: "a" becomes the bytes 61 00. Each char
// gets a zero high byte, which is right for ASCII only.
inline std::string toUtf16(const std::string& ascii) {
    std::string wide = "\xFF\xFE";
    for (const char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

}  // namespace mistakes

// Builds a new table on each call. The functions in it capture nothing, so entries can be copied
// and kept after the call.
inline std::vector<TeacherFolderMistake> teacherFolderMistakes() {
    using namespace mistakes;
    using std::filesystem::path;
    // A std::string rather than a literal, because the findings below join it to literals with +,
    // which two literals do not allow.
    const std::string alphabetKind = "the alphabet challenge";
    // Numbers in the findings follow from how they are read. With a C-style prefix, 034 is octal
    // for 28, or 0x1C, while decimal 35 is 0x23. Limits and levels wrap at 16 bits: 70000 - 65536
    // = 4464 still leaves enough time and is a warning, but 99999 - 131072 = -31073 and 100000 -
    // 131072 = -31072 are negative and are errors.
    return {
        {"the shipped folder as it is", [](const path&) {}, {}, 0},
        {"a learner who has passed every lesson",
         [](const path& f) { writeAll(f / "learners/hana/ravika.lvl", "11"); },
         {},
         0},
        // ravik.dat.
        {"a comment line on top of ravik.dat",
         [](const path& f) { writeAll(f / "ravik.dat", "# key names\n" + readAll(f / "ravik.dat")); },
         {"./ravik.dat:1: error: loading stops here: \"#\" is not a number, so this record and every one "
          "after "
          "it are not loaded; because of this 97 questions cannot be answered (the first: ./RAVIKo01.MON:4)"},
         1},
        {"a key code written in decimal (35: the J key)",
         [](const path& f) { replaceText(f / "ravik.dat", "0x35 XFER", "35 XFER"); },
         {"./ravik.dat:6: error: 35 is the J key; XFER is 0x35; because of this 10 questions cannot be "
          "answered "
          "(the first: ./RAVIKa01.MON:15)"},
         1},
        {"a key code with a leading 0 (034 is octal: RETURN)",
         [](const path& f) { replaceText(f / "ravik.dat", "0x34 SPACE", "034 SPACE"); },
         {"./ravik.dat:5: error: 034 is the RETURN key; SPACE is 0x34; because of this 5 questions cannot be "
          "answered (the first: ./RAVIKo01.MON:6)"},
         1},
        {"a record of five words",
         [](const path& f) { replaceText(f / "ravik.dat", "0x0F TAB - - - ", "0x0F TAB - - "); },
         {"./ravik.dat:3: error: this line has 5 words, but a record has 6 (code, label, three fields, "
          "name): "
          "its name is taken from line 4 and the records after it are misread; because of this 87 questions "
          "cannot be answered (the first: ./RAVIKo01.MON:4)"},
         1},
        {"ravik.dat saved with CR line ends",
         [](const path& f) {
             // Every LF becomes CR, so no LF is left anywhere and the file has a single line for a
             // reader that splits at LF.
             std::string text = readAll(f / "ravik.dat");
             for (char& c : text) {
                 c = c == '\n' ? '\r' : c;
             }
             writeAll(f / "ravik.dat", text);
         },
         {"./ravik.dat: error: its lines end in CR alone (an old Macintosh line end), so RAVIK reads the "
          "whole "
          "file as one line; save it with CR LF or LF line ends; because of this 97 questions cannot be "
          "answered (the first: ./RAVIKo01.MON:4)"},
         1},
        {"ravik.dat saved as UTF-16",
         [](const path& f) { writeAll(f / "ravik.dat", toUtf16("0x00 ESC - - - X\r\n")); },
         {"./ravik.dat: error: is saved as UTF-16, which RAVIK does not read; save it as UTF-8 or Shift JIS; "
          "because of this 97 questions cannot be answered (the first: ./RAVIKo01.MON:4)"},
         1},
        {"ravik.dat left out of the folder",
         [](const path& f) { std::filesystem::remove(f / "ravik.dat"); },
         {"./ravik.dat: error: cannot be opened: keys that type no character are spoken by the English label "
          "on "
          "their key top (RETURN, f1) and SPACE by nothing; because of this 97 questions cannot be answered "
          "(the "
          "first: ./RAVIKo01.MON:4)"},
         1},
        {"the ESC record on another key's code",
         [](const path& f) { replaceText(f / "ravik.dat", "0x00 ESC - - - ", "0x01 ESC - - - "); },
         // ESC's name now comes from the 1 key: the questions of 1 (ﾇ) have no key left.
         {"./ravik.dat:1: error: 0x01 is the 1 key; ESC is 0x00; because of this 2 questions cannot be "
          "answered (the first: ./RAVIKk08.MON:11)"},
         1},
        // The limits of a lesson.
        {"a time limit in minutes",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, sjis("2分")); },
         {"./RAVIKa02.MON:2: error: the time limit is written \"2分\": RAVIK reads the number alone, as 2 "
          "seconds; write the limit in seconds as a plain number"},
         1},
        {"a time limit of 0",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, "0"); },
         {"./RAVIKa02.MON:2: error: the time limit is 0 seconds, which no learner can pass"},
         1},
        {"fewer seconds than questions",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, "5"); },
         {"./RAVIKa02.MON:2: error: the time limit is 5 seconds for 15 questions, which no learner can pass "
          "(every answer takes a second at least)"},
         1},
        {"a time limit past 16 bits that still fits a lesson",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, "70000"); },
         {"./RAVIKa02.MON:2: warning: the time limit 70000 does not fit in 16 bits: RAVIK uses 4464 (32767 "
          "at "
          "most)"},
         0},
        {"a time limit past 16 bits that turns negative",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, "99999"); },
         {"./RAVIKa02.MON:2: error: the time limit 99999 does not fit in 16 bits: RAVIK uses -31073, which "
          "no "
          "learner can pass (32767 at most)"},
         1},
        {"a time limit in full-width digits",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, sjis("１５０")); },
         {"./RAVIKa02.MON:2: error: the time limit is not a number: the limit of the challenge before stays "
          "in "
          "force, 0 seconds after start-up, which no learner can pass; it is written in full-width digits, "
          "write 150"},
         1},
        {"a time limit with seconds written after it",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 2, sjis("150秒")); },
         {"./RAVIKa02.MON:2: warning: the limit is written \"150秒\": RAVIK reads the number alone, as 150; "
          "write the number alone"},
         0},
        {"a negative error limit",
         [](const path& f) { replaceLine(f / "RAVIKa02.MON", 3, "-1"); },
         {"./RAVIKa02.MON:3: error: the error limit -1 is negative, which no learner can pass"},
         1},
        // Lessons that hold no question, or not as text.
        {"an empty lesson",
         [](const path& f) { writeAll(f / "RAVIKa04.MON", ""); },
         {"./RAVIKa04.MON: error: holds no questions: RAVIK tells the learner the lesson is missing and the "
          "level stays"},
         1},
        {"a blank line after the limits",
         [](const path& f) { replaceText(f / "RAVIKa04.MON", "\n5\n", "\n5\n\n"); },
         {"./RAVIKa04.MON:4: error: an empty line here ends the questions before the first: RAVIK tells the "
          "learner the lesson is missing and the level stays"},
         1},
        {"a lesson saved with CR line ends",
         [](const path& f) { writeAll(f / "RAVIKa04.MON", "title\r150\r5\ra\rs\r"); },
         {"./RAVIKa04.MON: error: its lines end in CR alone (an old Macintosh line end), so RAVIK reads the "
          "whole file as one line; save it with CR LF or LF line ends"},
         1},
        {"a lesson saved as UTF-16",
         [](const path& f) { writeAll(f / "RAVIKa04.MON", toUtf16("title\r\n150\r\n5\r\na\r\n")); },
         {"./RAVIKa04.MON: error: is saved as UTF-16, which RAVIK does not read; save it as UTF-8 or Shift "
          "JIS"},
         1},
        // Questions.
        {"a question holding an escape sequence",
         [](const path& f) { replaceText(f / "RAVIKa04.MON", "\n5\n", "\n5\n\x1B[2J\n"); },
         {"./RAVIKa04.MON:4: error: \"\\x1B[2J\" cannot be answered: no key is announced so in the alphabet "
          "challenge (カナ lock off)"},
         1},
        {"a question in a full-width letter",
         [](const path& f) { replaceText(f / "RAVIKa04.MON", "\n5\n", sjis("\n5\nＡ\n")); },
         {"./RAVIKa04.MON:4: error: \"Ａ\" cannot be answered: no key is announced so in the alphabet "
          "challenge "
          "(カナ lock off); the key name is \"A\""},
         1},
        {"a question with a space after it",
         [](const path& f) { replaceText(f / "RAVIKo02.MON", sjis("\nｽﾍﾟｰｽ\n"), sjis("\nｽﾍﾟｰｽ \n")); },
         {"./RAVIKo02.MON:13: error: \"ｽﾍﾟｰｽ \" cannot be answered: the line has spaces or tabs around the "
          "key "
          "name \"ｽﾍﾟｰｽ\"; delete them"},
         1},
        // Lesson files.
        {"a lesson removed from the middle",
         [](const path& f) { std::filesystem::remove(f / "RAVIKa03.MON"); },
         {"./RAVIKa03.MON: error: is missing: levels 4 to 10 of " + alphabetKind + " are never reached"},
         1},
        {"a lesson saved as .MON.txt",
         [](const path& f) { std::filesystem::rename(f / "RAVIKa03.MON", f / "RAVIKa03.MON.txt"); },
         {"./RAVIKa03.MON.txt: error: is never opened, so " + alphabetKind +
          " has a missing level: an editor added an extension to its name; rename it to RAVIKa03.MON"},
         1},
        {"a lesson renamed in small letters",
         [](const path& f) { std::filesystem::rename(f / "RAVIKa01.MON", f / "ravika01.mon"); },
         {"./ravika01.mon: error: is never opened, so " + alphabetKind +
          " has a missing level: rename it to RAVIKa01.MON"},
         1},
        // Level files.
        {"a level written with a leading 0",
         [](const path& f) { writeAll(f / "learners/hana/ravika.lvl", "08\n"); },
         {"./learners/hana/ravika.lvl: error: holds \"08\", which is not a plain number: RAVIK reads it as "
          "level 0; write the level in digits alone, without a leading 0"},
         1},
        {"a level that is no number",
         [](const path& f) { writeAll(f / "learners/hana/ravikk.lvl", "three"); },
         {"./learners/hana/ravikk.lvl: error: holds \"three\", which is no level: RAVIK keeps the level it "
          "has "
          "in memory (1 at start); write the level in digits alone"},
         1},
        {"a level past a curriculum cut short",
         [](const path& f) {
             // Takes away RAVIKa04.MON to RAVIKa10.MON, the zero being added below 10 only. The
             // whole tail has to go: a lesson left behind would make this a gap in the middle,
             // which is a different finding. Removing a file that does not exist is no error.
             for (int level = 4; level <= 10; ++level) {
                 std::filesystem::remove(
                     f / ("RAVIKa" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".MON"));
             }
             // One level past the last lesson is what a learner has after passing everything, as
             // with 11 in the second entry, and is accepted. With three lessons left that is 4, so
             // 6 is clearly beyond it.
             writeAll(f / "learners/hana/ravika.lvl", "6");
         },
         {"./learners/hana/ravika.lvl: error: level 6 is past the last lesson of " + alphabetKind +
          " (level 3): the learner is told to ask the teacher at every try; set level 4 or lower"},
         1},
        {"a negative level",
         [](const path& f) { writeAll(f / "learners/hana/raviko.lvl", "-3"); },
         {"./learners/hana/raviko.lvl: error: holds \"-3\", which is not a plain number: RAVIK reads it as "
          "level "
          "-3; write the level in digits alone, without a leading 0"},
         1},
        {"a level past 16 bits",
         [](const path& f) { writeAll(f / "learners/hana/raviko.lvl", "100000"); },
         {"./learners/hana/raviko.lvl: error: holds \"100000\", which is not a plain number: RAVIK reads it "
          "as "
          "level -31072; write the level in digits alone, without a leading 0"},
         1},
        {"a level file that is a FIFO",
         [](const path& f) {
             // mkfifo does not create parent folders, and writeAll, which does, is not used here.
             // Opening a FIFO for reading normally blocks until a writer appears, so a checker
             // that opened this one would hang instead of printing the finding.
             std::filesystem::create_directories(f / "learners/hana");
             ::mkfifo((f / "learners/hana/ravika.lvl").c_str(), 0600);
         },
         {"./learners/hana/ravika.lvl: error: is not a regular file and is not read"},
         1},
        {"a level of 0 in the data folder's own level file",
         [](const path& f) { writeAll(f / "raviko.lvl", "0"); },
         {"./raviko.lvl: error: level 0 names no lesson of the other keys challenge (there is no "
          "RAVIKo00.MON): "
          "the learner is told to ask the teacher at every try"},
         1},
    };
}

}  // namespace test_support
