/*
 * Supplies sample question files and key name files, a few of them well formed, together with the
 * output a checker must give for each. A test can go through the list, write the bytes under the
 * given name, run the check and compare lines and status. The expected lines keep one order: first
 * the note on the encoding, then the findings, and last either "no problems found" or the totals.
 * Both the wording and the order count, so a changed message in the checker has to be changed here
 * too.
 */
#pragma once
// Malformed teacher files, each with the exact lines ravik-check prints for it alone (beside the
// shipped ravik.dat) and its exit status. The start-up check of the program must log the same
// lines for the question files among them.

#include <string>
#include <vector>

#include "platform/sjis.h"

// One sample file with its result. The fields are filled by position in the table below, so a new
// field or another order means going through every entry.
struct FileCase {
    // Says in a few words what is special about the sample, to tell entries apart that share a
    // file name.
    const char* what;
    // The name also picks the rules. RAVIKa, RAVIKk and RAVIKo stand for the alphabet, kana and
    // other keys challenges, and the challenge decides which key names count as answers. An entry
    // named ravik.dat is checked as a list of key names and takes the place of the shipped one.
    const char* name;  ///< the file checked, beside the shipped ravik.dat
    // The raw content, which may mix encodings: plain literals are UTF-8, and parts made with
    // sjis() are Shift JIS. Line ends are written out too, as LF or CR LF. Text of ASCII alone is
    // reported as Shift JIS, so a case about UTF-8 needs at least one other character.
    std::string bytes;
    std::vector<std::string> expected;
    // 1 when the totals count at least one error, 0 when there are only warnings or nothing. An
    // error is something that stops a learner: without a time limit 0 seconds are left, which
    // nobody can pass, but without an error limit 0 wrong answers are allowed, which a faultless
    // learner still meets, so that is only a warning. A limit of -1 is an error, since even no
    // mistakes are too many.
    int status;
};

inline std::vector<FileCase> malformedFiles() {
    // The result is unwrapped without a check, so a text given here must have a Shift JIS form.
    // The emoji sample is therefore written as plain UTF-8.
    const auto sjis = [](const std::string& utf8) { return platform::utf8ToSjis(utf8).value(); };

    // These bytes are not valid UTF-8, so one such title is enough to have the whole file read as
    // Shift JIS, even when a later line is UTF-8.
    const std::string sjisTitle = sjis("ホームポジション");
    const std::string longTitle(90, 'T');
    std::string kanjiTitle;  // 40 characters: 120 bytes in UTF-8, 80 in Shift JIS
    // The length that counts is the one after conversion. The first 39 characters fill the 78
    // bytes, and the fortieth is left over and read as the time limit.
    for (int i = 0; i < 40; ++i) {
        kanjiTitle += "漢";
    }
    return {
        {"Shift JIS, all well",
         "RAVIKa01.MON",
         sjisTitle + "\r\n150\r\n5\r\na\r\n" + sjis("ｽﾍﾟｰｽ") + "\r\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)", "no problems found"},
         0},
        {"UTF-8 without a BOM",
         "RAVIKa01.MON",
         "ホームポジション\n150\n5\nｴｽｹｰﾌﾟ\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS", "no problems found"},
         0},
        {"UTF-8 with a BOM and CR LF",
         "RAVIKk01.MON",
         "\xEF\xBB\xBFかな\r\n150\r\n5\r\nｱ\r\nｨ\r\n",
         {"RAVIKk01.MON: note: read as UTF-8 with a byte-order mark and converted to Shift JIS",
          "no problems found"},
         0},
        {"mixed encodings",
         "RAVIKa01.MON",
         sjisTitle + "\n150\n5\nｴｽｹｰﾌﾟ\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:4: warning: line 4 is UTF-8 but line 1 is not, so the whole file is read as Shift "
          "JIS and "
          "the UTF-8 lines come out garbled; save the file in one encoding",
          "RAVIKa01.MON:4: warning: holds bytes that are no Shift JIS character",
          "RAVIKa01.MON:4: error: \"" + platform::sjisToUtf8("ｴｽｹｰﾌﾟ") +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "errors that stop a learner: 1, warnings: 2"},
         1},
        {"a byte-order mark before Shift JIS",
         "RAVIKa01.MON",
         "\xEF\xBB\xBF" + sjisTitle + "\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:1: warning: the file starts with a UTF-8 byte-order mark but this line is not UTF-8, "
          "so "
          "the file is read as Shift JIS without the mark; save the file in one encoding",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"missing and negative limits",
         "RAVIKa01.MON",
         "title\nabout 150\n-1\na\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:2: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, "
          "0 seconds after start-up, which no learner can pass",
          "RAVIKa01.MON:3: error: the error limit -1 is negative, which no learner can pass",
          "errors that stop a learner: 2, warnings: 0"},
         1},
        {"limits in full-width digits, as a Japanese input method types them",
         "RAVIKa01.MON",
         "題\n１５０\n　５回\na\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:2: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, 0 seconds after start-up, which no learner can pass; it is written in full-width digits, "
          "write 150",
          "RAVIKa01.MON:3: warning: the error limit is not a number: the limit of the challenge before stays "
          "in force, 0 wrong answers after start-up; it is written in full-width digits, write 5",
          "errors that stop a learner: 1, warnings: 1"},
         1},
        {"missing error limit and an empty line among the questions",
         "RAVIKa01.MON",
         "title\n150\n\na\n\nb\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:3: warning: the error limit is not a number: the limit of the challenge before stays "
          "in "
          "force, 0 wrong answers after start-up",
          "RAVIKa01.MON:5: warning: an empty line ends the questions here; the lines after it are never "
          "asked",
          "errors that stop a learner: 0, warnings: 2"},
         0},
        {"an over-long title runs into the time limit",
         "RAVIKa01.MON",
         longTitle + "\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:1: warning: the line is 90 bytes; only the first 78 are read and the rest is read as "
          "the "
          "next line",
          "RAVIKa01.MON:1: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, "
          "0 seconds after start-up, which no learner can pass",
          "errors that stop a learner: 1, warnings: 1"},
         1},
        {"a UTF-8 title that is too long once converted",
         "RAVIKa01.MON",
         kanjiTitle + "\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:1: warning: the line is 80 bytes in Shift JIS, as RAVIK reads it (a full-width "
          "character is 2 bytes); only the first 78 are read and the rest is read as the next line",
          "RAVIKa01.MON:1: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, 0 seconds after start-up, which no learner can pass",
          "errors that stop a learner: 1, warnings: 1"},
         1},
        {"a question of exactly 78 bytes ends the questions after it",
         "RAVIKa01.MON",
         "title\n150\n5\n" + std::string(78, 'a') + "\nb\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:4: warning: the line is 78 bytes, so its line end is read as an empty line after it",
          "RAVIKa01.MON:4: error: \"" + std::string(78, 'a') +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "RAVIKa01.MON:4: warning: an empty line ends the questions here; the lines after it are never "
          "asked",
          "errors that stop a learner: 1, warnings: 2"},
         1},
        {"questions no key answers in the kind's lock state",
         "RAVIKa01.MON",
         "title\n150\n5\nｱ\nSPACE\n \n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:4: error: \"" + std::string("ｱ") +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "RAVIKa01.MON:5: error: \"SPACE\" cannot be answered: no key is announced so in the alphabet "
          "challenge (カナ lock off); the key name is \"ｽﾍﾟｰｽ\"",
          "RAVIKa01.MON:6: error: \" \" cannot be answered: no key is announced so in the alphabet challenge "
          "(カナ "
          "lock off)",
          "errors that stop a learner: 3, warnings: 0"},
         1},
        {"full-width kana and letters where the key names are half-width",
         "RAVIKo01.MON",
         "題\n150\n5\nエスケープ\nすぺーす\nＡ\n",
         {"RAVIKo01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKo01.MON:4: error: \"エスケープ\" cannot be answered: no key is announced so in the other "
          "keys "
          "challenge (カナ lock off); the key name is \"ｴｽｹｰﾌﾟ\"",
          "RAVIKo01.MON:5: error: \"すぺーす\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ｽﾍﾟｰｽ\"",
          "RAVIKo01.MON:6: error: \"Ａ\" cannot be answered: no key is announced so in the other keys "
          "challenge "
          "(カナ lock off); the key name is \"A\"",
          "errors that stop a learner: 3, warnings: 0"},
         1},
        {"spaces and tabs an editor leaves around a key name",
         "RAVIKa01.MON",
         "題\r\n150\r\n5\r\nｴｽｹｰﾌﾟ \r\n\tｽﾍﾟｰｽ\r\nｴｽｹｰﾌﾟ\u3000\r\n エスケープ\r\nZZ \r\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:4: error: \"ｴｽｹｰﾌﾟ \" cannot be answered: the line has spaces or tabs around the "
          "key name \"ｴｽｹｰﾌﾟ\"; delete them",
          "RAVIKa01.MON:5: error: \"\tｽﾍﾟｰｽ\" cannot be answered: the line has spaces or tabs around the "
          "key name \"ｽﾍﾟｰｽ\"; delete them",
          "RAVIKa01.MON:6: error: \"ｴｽｹｰﾌﾟ\u3000\" cannot be answered: the line has spaces or tabs around "
          "the key name \"ｴｽｹｰﾌﾟ\"; delete them",
          "RAVIKa01.MON:7: error: \" エスケープ\" cannot be answered: the line has spaces or tabs around "
          "the key name \"ｴｽｹｰﾌﾟ\"; delete them",
          "RAVIKa01.MON:8: error: \"ZZ \" cannot be answered: no key is announced so in the alphabet "
          "challenge (カナ lock off)",
          "errors that stop a learner: 5, warnings: 0"},
         1},
        {"the label on the key top where its name in ravik.dat is meant",
         "RAVIKo01.MON",
         "題\n150\n5\nESC\nＦ１\nreturn\nHOME/CLR\nCTRL+XFER\n",
         {"RAVIKo01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKo01.MON:4: error: \"ESC\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ｴｽｹｰﾌﾟ\"",
          "RAVIKo01.MON:5: error: \"Ｆ１\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ｴﾌ1\"",
          "RAVIKo01.MON:6: error: \"return\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ﾘﾀｰﾝ\"",
          "RAVIKo01.MON:7: error: \"HOME/CLR\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ﾎｰﾑ\"",
          "RAVIKo01.MON:8: error: \"CTRL+XFER\" cannot be answered: no key is announced so in the other keys "
          "challenge (カナ lock off); the key name is \"ﾍﾝｶﾝ\"",
          "errors that stop a learner: 5, warnings: 0"},
         1},
        {"a character with no Shift JIS form",
         "RAVIKa01.MON",
         "絵文字😀\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:1: warning: the character U+1F600 has no Shift JIS form and is read as 〓",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"a comment line at the top of ravik.dat",
         "ravik.dat",
         "# names\n0x00 ESC - - - " + sjis("ｴｽｹｰﾌﾟ") + "\n",
         {"ravik.dat: note: read as Shift JIS (CP932)",
          "ravik.dat:1: warning: loading stops here: \"#\" is not a number, so this record and every one "
          "after it "
          "are not loaded",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"a ravik.dat with no records at all",
         "ravik.dat",
         "\r\n\r\n",
         {"ravik.dat: note: read as Shift JIS (CP932)",
          "ravik.dat: warning: holds no key names: keys that type no character are spoken by the English "
          "label on their key top (RETURN, f1) and SPACE by nothing",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"partly numeric scan codes, long and duplicate names",
         "ravik.dat",
         "0x00 ESC - - - ｴｽｹｰﾌﾟ\n0x0E BS - - - ﾊﾞｯｸｽﾍﾟｰｽｷｰ\n0x0F TAB - - - ｴｽｹｰﾌﾟ\n0x0E BS - - - X\n"
         "08 BS - - - Y\n",
         {"ravik.dat: note: read as UTF-8 and converted to Shift JIS",
          "ravik.dat:2: warning: the name \"ﾊﾞｯｸｽﾍﾟｰｽｷｰ\" is 11 bytes; only \"ﾊﾞｯｸｽﾍﾟｰｽ\" (9 bytes at most) "
          "is used",
          "ravik.dat:3: warning: the name \"ｴｽｹｰﾌﾟ\" was already given on line 1",
          "ravik.dat:4: warning: scan code 14 was already named on line 2; the last name is used",
          "ravik.dat:5: warning: loading stops here: \"08\" is not a number, so this record and every one "
          "after it "
          "are not loaded",
          "errors that stop a learner: 0, warnings: 4"},
         0},
        {"no key left to say ｴｽｹｰﾌﾟ with Shift",
         "ravik.dat",
         "0x00 ESC - - - ﾊﾞｯｸｽﾍﾟｰｽ\n0x200 X - - - ｴｽｹｰﾌﾟ\n",
         {"ravik.dat: note: read as UTF-8 and converted to Shift JIS",
          "ravik.dat: error: no key is announced as ｴｽｹｰﾌﾟ, so Shift+ESC cannot stop practice or a challenge",
          "errors that stop a learner: 1, warnings: 0"},
         1},
    };
}
