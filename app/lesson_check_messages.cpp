/*
 * Turns the findings of the lesson check into the text a teacher reads. A finding enters
 * formatFinding, which writes its place and severity and asks message for the sentence; message
 * picks a pattern by problem, has it translated, and lets format put in the values. The text and
 * number fields of a finding have no fixed meaning: the problem decides what they hold, so each
 * case here must agree with the code that filled the finding. Nothing is kept between calls, but
 * gettext needs the locale and the message domain set up beforehand, otherwise the English text
 * comes out.
 */
#include "app/lesson_check_messages.h"

#include <libintl.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "platform/visible_text.h"

namespace lesson_check {
namespace {

// Looks the English text up in this program's own message domain, so a host with another default
// domain does not matter. The English text itself is the key: change one letter of it and its
// translation is no longer found until the catalogue follows. gettext then gives back the pointer
// it was handed, so the result is never null, and it must not be freed or written to.
const char* translate(const char* message) {
    return dgettext(MESSAGE_DOMAIN, message);
}

/// printf with positional %1$s … arguments (so that a translation may reorder them), all text.
std::string format(const char* pattern, const std::vector<std::string>& arguments) {
    // Unused places point at an empty string, so a pattern may name any of %1$s to %4$s whatever
    // the number of arguments. Arguments after the fourth are dropped, and a pattern that names
    // %5$s would read past what is passed below. The pointers borrow from the caller's vector,
    // which outlives this call.
    const char* a[4] = {"", "", "", ""};
    for (std::size_t i = 0; i < arguments.size() && i < 4; ++i) {
        a[i] = arguments[i].c_str();
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-security"
    // The first pass writes nothing and gives the length, so a long question or file name is not
    // cut. The pattern is not a literal, hence the silenced warnings. A percent sign within an
    // argument is harmless, because snprintf interprets the pattern alone.
    const int length = std::snprintf(nullptr, 0, pattern, a[0], a[1], a[2], a[3]);
    // A negative length means snprintf refused the pattern; the reader then gets it with its
    // placeholders unfilled instead of no message at all.
    if (length < 0) {
        return pattern;
    }
    // snprintf ends its output with a null byte and needs room for it: "level 4" has length 7, so
    // 8 bytes are set aside and written, and pop_back takes the null off to leave 7.
    std::string result(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(result.data(), result.size(), pattern, a[0], a[1], a[2], a[3]);
#pragma GCC diagnostic pop
    result.pop_back();
    return result;
}

/// A teacher's text for the terminal or a log: control bytes written as escapes.
std::string utf8(const std::string& sjis) {
    // The conversion comes first, so that the escapes are made in the UTF-8 text that is printed.
    // The text fields that come from a teacher's file are Shift JIS and go through here; calling
    // it on text that is already UTF-8 would garble anything beyond ASCII.
    return platform::visibleText(platform::sjisToUtf8(sjis));
}

// Writes a key code with two digits at least: 5 becomes 0x05 and 28 becomes 0x1C.
std::string hex(std::int64_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%02llX", static_cast<unsigned long long>(value));
    return buffer;
}

// Gives the key-top label of a scan code, or an empty string when the code belongs to no key.
// message relies on the empty string to choose between its two sentences for CODE_OF_OTHER_KEY.
std::string keyLabel(std::int64_t code) {
    // The test must come before the cast to 8 bits: −1, which stands for no key, would turn into
    // 0xFF, and 0x11C into 0x1C, the code of a real key.
    if (code < 0 || code > 0xFF) {
        return {};
    }
    const auto info = platform::pc98::keyInfo(static_cast<std::uint8_t>(code));
    return info ? std::string(info->label) : std::string{};
}

// Plain decimal without digit grouping, since format takes text arguments alone.
std::string number(std::int64_t value) {
    return std::to_string(value);
}

// The usual notation with four digits at least: 0xE9 gives U+00E9, and 0x1F600 keeps its five
// digits as U+1F600.
std::string codePoint(std::int64_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04llX", static_cast<unsigned long long>(value));
    return buffer;
}

// Names a challenge together with the state of its カナ lock. Used where no key gives the wanted
// name, because the lock decides which names the keys can say. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a kind is added.
std::string kindName(ChallengeKind kind) {
    switch (kind) {
        case KIND_ALPHABET:
            return translate("the alphabet challenge (カナ lock off)");
        case KIND_KANA:
            return translate("the kana challenge (カナ lock on)");
        case KIND_OTHER:
            return translate("the other keys challenge (カナ lock off)");
        case KIND_DRILL:
            // The lesson check never meets the drill: it has no question files.
            break;
        case KIND_WORDS:
            return translate("the words challenge");
    }
    return {};
}

// The name without the lock state, for sentences about levels and missing files, where the lock
// has no bearing. A new kind needs an entry both here and in kindName, or its sentences show a gap
// where the name belongs.
std::string kindTitle(ChallengeKind kind) {
    switch (kind) {
        case KIND_ALPHABET:
            return translate("the alphabet challenge");
        case KIND_KANA:
            return translate("the kana challenge");
        case KIND_OTHER:
            return translate("the other keys challenge");
        case KIND_DRILL:
            break;
        case KIND_WORDS:
            return translate("the words challenge");
    }
    return {};
}

// Chooses the sentence for a finding, without file, line or severity, which formatFinding adds.
// The order of the values in braces is a contract with the translations: the first is %1$s, the
// second %2$s, and swapping two of them alters the translated sentences too. Sentences without
// values are returned without format, so a percent sign in them would print as it stands. For
// several problems the severity or a number field selects the wording as well.
std::string message(const Finding& f) {
    switch (f.problem) {
        case Problem::READ_AS_SHIFT_JIS:
            return translate("read as Shift JIS (CP932)");
        case Problem::READ_AS_UTF8:
            return translate("read as UTF-8 and converted to Shift JIS");
        case Problem::READ_AS_UTF8_WITH_BOM:
            return translate("read as UTF-8 with a byte-order mark and converted to Shift JIS");
        case Problem::MIXED_ENCODINGS:
            return format(
                translate("line %1$s is UTF-8 but line %2$s is not, so the whole file is read as Shift JIS "
                          "and the UTF-8 lines come out garbled; save the file in one encoding"),
                {number(f.number), number(f.number2)});
        case Problem::MARK_BEFORE_SHIFT_JIS:
            return translate(
                "the file starts with a UTF-8 byte-order mark but this line is not UTF-8, so the "
                "file is read as Shift JIS without the mark; save the file in one encoding");
        case Problem::INVALID_SHIFT_JIS:
            return translate("holds bytes that are no Shift JIS character");
        case Problem::UNCONVERTIBLE:
            return format(translate("the character %1$s has no Shift JIS form and is read as 〓"),
                          {codePoint(f.number)});
        case Problem::CANNOT_OPEN:
            return translate("cannot be opened");
        case Problem::NOT_A_REGULAR_FILE:
            return translate("is not a regular file and is not read");
        case Problem::TOO_LARGE:
            return format(translate("is larger than %1$s bytes and is not read"), {number(f.number)});
        case Problem::READ_ERROR:
            return translate("cannot be read");
        case Problem::CR_LINE_ENDS:
            return translate(
                "its lines end in CR alone (an old Macintosh line end), so RAVIK reads the whole file as "
                "one line; save it with CR LF or LF line ends");
        case Problem::UTF16:
            return translate("is saved as UTF-16, which RAVIK does not read; save it as UTF-8 or Shift JIS");
        case Problem::CODE_OF_OTHER_KEY: {
            // number2 is where the written code lands, number is the code the label should have.
            // No label for number2 means that the code is no key, and the sentence then leaves out
            // the key it hits. The label found comes from the keyboard table and not from a
            // teacher's file, so it is not passed through utf8.
            const std::string landed = keyLabel(f.number2);
            if (landed.empty()) {
                return format(translate("%1$s is no key; %2$s is %3$s"),
                              {utf8(f.text), utf8(f.text2), hex(f.number)});
            }
            return format(translate("%1$s is the %2$s key; %3$s is %4$s"),
                          {utf8(f.text), landed, utf8(f.text2), hex(f.number)});
        }
        case Problem::SHORT_RECORD:
            return format(
                translate("this line has %1$s words, but a record has 6 (code, label, three fields, name): "
                          "its name is taken from line %2$s and the records after it are misread"),
                {number(f.number), number(f.number2)});
        case Problem::KEY_NAMES_MISSING:
            return translate(
                "cannot be opened: keys that type no character are spoken by the English label on "
                "their key top (RETURN, f1) and SPACE by nothing");
        case Problem::NO_KEY_NAMES:
            return translate(
                "holds no key names: keys that type no character are spoken by the English label "
                "on their key top (RETURN, f1) and SPACE by nothing");
        case Problem::STOP_NOT_A_NUMBER:
            return format(
                translate("loading stops here: \"%1$s\" is not a number, so this record and every one "
                          "after it are not loaded"),
                {utf8(f.text)});
        case Problem::STOP_INCOMPLETE_RECORD:
            return translate("loading stops here: the file ends within this record, which is not loaded");
        case Problem::STOP_TABLE_FULL:
            return translate(
                "loading stops here: the table holds 50 names, so this record and every one after "
                "it are not loaded");
        case Problem::NAME_TOO_LONG:
            // The values are not in the order of the fields: the byte count goes second and the
            // shortened name third, to match %2$s and %3$s.
            return format(
                translate("the name \"%1$s\" is %2$s bytes; only \"%3$s\" (9 bytes at most) is used"),
                {utf8(f.text), number(f.number), utf8(f.text2)});
        case Problem::DUPLICATE_NAME:
            return format(translate("the name \"%1$s\" was already given on line %2$s"),
                          {utf8(f.text), number(f.number)});
        case Problem::DUPLICATE_SCAN_CODE:
            // The scan code is printed in decimal here, unlike in CODE_OF_OTHER_KEY, which uses
            // hex for the label's code.
            return format(translate("scan code %1$s was already named on line %2$s; the last name is used"),
                          {number(f.number), number(f.number2)});
        case Problem::NO_WAY_OUT:
            return translate(
                "no key is announced as ｴｽｹｰﾌﾟ, so Shift+ESC cannot stop practice or a challenge");
        case Problem::LONG_LINE:
            // number2 is set for a file that was UTF-8, where the count differs from what an
            // editor or the file size suggests. Forty kana are 120 bytes in UTF-8 but 80 in Shift
            // JIS: the first 78 bytes hold 39 of them, and the last kana is read as a line of its
            // own. The longer sentence explains this counting.
            if (f.number2 != 0) {
                return format(
                    translate("the line is %1$s bytes in Shift JIS, as RAVIK reads it (a full-width "
                              "character is 2 bytes); only the first 78 are read and the rest is "
                              "read as the next line"),
                    {number(f.number)});
            }
            return format(
                translate("the line is %1$s bytes; only the first 78 are read and the rest is read as "
                          "the next line"),
                {number(f.number)});
        case Problem::LINE_OF_EXACTLY_LIMIT:
            // The text fits to the last byte but its line end does not, so the next read finds the
            // line end alone. Among the questions that matters, because an empty line ends them.
            return translate("the line is 78 bytes, so its line end is read as an empty line after it");
        case Problem::TIME_LIMIT_MISSING:
        case Problem::ERROR_LIMIT_MISSING: {
            // The two limits share one case because the hint about full-width digits is the same
            // for both; the problem alone selects the first half of the sentence.
            std::string message =
                f.problem == Problem::TIME_LIMIT_MISSING
                    ? translate(
                          "the time limit is not a number: the limit of the challenge before stays in force, "
                          "0 seconds after start-up, which no learner can pass")
                    : translate(
                          "the error limit is not a number: the limit of the challenge before stays in "
                          "force, 0 wrong answers after start-up");
            // text2 is filled when the limit was written in full-width digits and holds the same
            // number in half-width ones. Those are ASCII, the same bytes in Shift JIS and UTF-8,
            // so they need no conversion.
            if (!f.text2.empty()) {
                message += format(translate("; it is written in full-width digits, write %1$s"), {f.text2});
            }
            return message;
        }
        case Problem::TIME_LIMIT_NEGATIVE:
            return format(translate("the time limit %1$s is negative, which no learner can pass"),
                          {number(f.number)});
        case Problem::ERROR_LIMIT_NEGATIVE:
            return format(translate("the error limit %1$s is negative, which no learner can pass"),
                          {number(f.number)});
        case Problem::TIME_LIMIT_ZERO:
            return translate("the time limit is 0 seconds, which no learner can pass");
        case Problem::TIME_LIMIT_BELOW_QUESTIONS:
            return format(translate("the time limit is %1$s seconds for %2$s questions, which no learner "
                                    "can pass (every answer takes a second at least)"),
                          {number(f.number), number(f.number2)});
        case Problem::LIMIT_UNIT:
            // Both conditions are needed: number2 is 1 for the error limit, which has no seconds,
            // and a time limit is BLOCKING when its unit is not seconds. So 2分 is told as "2
            // seconds", while the other cases get the general sentence, which says just which
            // number is read.
            if (f.number2 == 0 && f.severity == Severity::BLOCKING) {
                return format(translate("the time limit is written \"%1$s\": RAVIK reads the number alone, "
                                        "as %2$s seconds; write the limit in seconds as a plain number"),
                              {utf8(f.text), number(f.number)});
            }
            return format(translate("the limit is written \"%1$s\": RAVIK reads the number alone, as %2$s; "
                                    "write the number alone"),
                          {utf8(f.text), number(f.number)});
        case Problem::LIMIT_OUT_OF_RANGE: {
            // The sentence is put together from up to three pieces, translated one by one: the
            // limit with the value used instead, the remark that nobody can pass, and the 16-bit
            // maximum. text2 is a marker here and is not shown: "error" selects the error limit,
            // anything else the time limit.
            std::string message =
                format(f.text2 == "error"
                           ? translate("the error limit %1$s does not fit in 16 bits: RAVIK uses %2$s")
                           : translate("the time limit %1$s does not fit in 16 bits: RAVIK uses %2$s"),
                       {number(f.number), number(f.number2)});
            if (f.severity == Severity::BLOCKING) {
                message += translate(", which no learner can pass");
            }
            return message + translate(" (32767 at most)");
        }
        case Problem::EXTENSION_ADDED:
            // BLOCKING means that the wrongly named file leaves a hole in the levels, so the
            // sentence names the challenge as well. This shifts the wanted file name from %1$s to
            // %2$s.
            if (f.severity == Severity::BLOCKING) {
                return format(translate("is never opened, so %1$s has a missing level: an editor added an "
                                        "extension to its name; rename it to %2$s"),
                              {kindTitle(f.kind), f.text2});
            }
            return format(translate("is never opened: an editor added an extension to its name; rename it "
                                    "to %1$s"),
                          {f.text2});
        case Problem::LEVEL_NOT_PLAIN:
            // number2 of 0 means that no level could be read from the text, so number has no
            // meaning and is not shown. Otherwise number is the level RAVIK makes of it.
            if (f.number2 == 0) {
                return format(translate("holds \"%1$s\", which is no level: RAVIK keeps the level it has in "
                                        "memory (1 at start); write the level in digits alone"),
                              {utf8(f.text)});
            }
            return format(translate("holds \"%1$s\", which is not a plain number: RAVIK reads it as level "
                                    "%2$s; write the level in digits alone, without a leading 0"),
                          {utf8(f.text), number(f.number)});
        case Problem::LEVEL_PAST_LAST:
            // One more than the last lesson is still a valid level: it says that every lesson is
            // passed. With a last lesson 12 and a level file saying 15, the teacher is told to set
            // 13 or lower.
            return format(translate("level %1$s is past the last lesson of %2$s (level %3$s): the learner is "
                                    "told to ask the teacher at every try; set level %4$s or lower"),
                          {number(f.number), kindTitle(f.kind), number(f.number2), number(f.number2 + 1)});
        case Problem::LEVEL_NAMES_NO_LESSON:
            return format(translate("level %1$s names no lesson of %2$s (there is no %3$s): the learner is "
                                    "told to ask the teacher at every try"),
                          {number(f.number), kindTitle(f.kind), f.text});
        case Problem::LEVEL_UNREADABLE:
            // number2 gives the reason: 0 not a regular file, 1 too large with the limit in
            // number, and anything else counts as a read error. The format call makes the whole
            // expression a std::string, so the plain texts are converted with it.
            return f.number2 == 0 ? translate("is not a regular file and is not read")
                   : f.number2 == 1
                       ? format(translate("is larger than %1$s bytes and is not read"), {number(f.number)})
                       : translate("cannot be read");
        case Problem::LEVEL_OF_OTHER_PROFILE:
            return format(translate("the levels here are of the %1$s keyboard's lessons, not of the %2$s "
                                    "lessons checked"),
                          {utf8(f.text), utf8(f.text2)});
        case Problem::UNANSWERABLE:
            // The hint decides what the other fields hold: two line numbers of ravik.dat for
            // NAME_NOT_LOADED, a key name in text2 for the next two. Reading a field under the
            // wrong hint would print a 0 or an empty name. With the hint NONE the last sentence of
            // this case is used, which needs the question and the kind alone.
            if (f.hint == UnanswerableHint::NAME_NOT_LOADED) {
                return format(
                    translate("\"%1$s\" cannot be answered: ravik.dat gives this name on line %2$s, "
                              "but loading stops at line %3$s before it"),
                    {utf8(f.text), number(f.number), number(f.number2)});
            }
            if (f.hint == UnanswerableHint::BLANKS_AROUND) {
                return format(translate("\"%1$s\" cannot be answered: the line has spaces or tabs around "
                                        "the key name \"%2$s\"; delete them"),
                              {utf8(f.text), utf8(f.text2)});
            }
            if (f.hint == UnanswerableHint::NAME_MEANT) {
                // The kind comes second and the meant name third, although both names are text
                // fields; %2$s is the challenge, as in the sentence without a hint below.
                return format(
                    translate("\"%1$s\" cannot be answered: no key is announced so in %2$s; the key "
                              "name is \"%3$s\""),
                    {utf8(f.text), kindName(f.kind), utf8(f.text2)});
            }
            return format(translate("\"%1$s\" cannot be answered: no key is announced so in %2$s"),
                          {utf8(f.text), kindName(f.kind)});
        case Problem::QUESTIONS_END_EARLY:
            return translate("an empty line ends the questions here; the lines after it are never asked");
        case Problem::WORD_NEEDS_READING:
            return format(
                translate("\"%1$s\" is not plain kana: write its reading after it, as in 学校=がっこう"),
                {utf8(f.text)});
        case Problem::WORD_READING_NOT_KANA:
            return format(translate("the reading of \"%1$s\" after \"=\" is not all kana"), {utf8(f.text)});
        case Problem::WORD_EMPTY:
            return format(translate("\"%1$s\" has nothing to show or nothing to type"), {utf8(f.text)});
        case Problem::WORD_NOT_IN_ROMAJI:
            return format(translate("\"%1$s\" holds a kana that cannot be typed in romaji"), {utf8(f.text)});
        case Problem::WORD_NOT_BY_KANA_KEYS:
            return format(translate("\"%1$s\" holds a kana no kana key types (ゐ, ゑ, ゎ)"), {utf8(f.text)});
        case Problem::ROMAJI_TABLE_MISSING:
            return translate("is missing or unreadable: words lessons cannot be typed in romaji");
        case Problem::NO_QUESTIONS:
            if (f.line > 0) {
                return translate(
                    "an empty line here ends the questions before the first: RAVIK tells the learner the "
                    "lesson is missing and the level stays");
            }
            return translate(
                "holds no questions: RAVIK tells the learner the lesson is missing and the level stays");
        case Problem::NO_FIRST_LEVEL:
            return format(translate("is missing: %1$s has no first level"), {kindTitle(f.kind)});
        case Problem::LEVEL_GAP:
            // number and number2 are the ends of the gap, both included. From 4 to 4 reads "level
            // 4", from 4 to 6 "levels 4 to 6"; the two forms are separate sentences so that a
            // translation can treat the plural its own way.
            if (f.number == f.number2) {
                return format(translate("is missing: level %1$s of %2$s is never reached"),
                              {number(f.number), kindTitle(f.kind)});
            }
            return format(translate("is missing: levels %1$s to %2$s of %3$s are never reached"),
                          {number(f.number), number(f.number2), kindTitle(f.kind)});
        case Problem::NEVER_OPENED:
            // The order of the tests matters. A BLOCKING finding must carry the right name in
            // text2, since the sentence ends with it; a lesser finding may leave text2 empty when
            // the file matches no level, and then the naming pattern is shown instead.
            if (f.severity == Severity::BLOCKING) {
                return format(translate("is never opened, so %1$s has a missing level: rename it to %2$s"),
                              {kindTitle(f.kind), f.text2});
            }
            if (f.text2.empty()) {
                return translate(
                    "is never opened: question files are named RAVIKa01.MON, RAVIKk01.MON, "
                    "RAVIKo01.MON and so on");
            }
            return format(translate("is never opened: the file of that level is named %1$s"), {f.text2});
    }
    // Reached for a value outside the enumeration, or for a new problem that has no case yet; the
    // printed line then ends after the severity.
    return {};
}

// The word a teacher sees for a severity. BLOCKING is shown as "error", so a search of the log for
// the enumerator's name finds nothing.
const char* severityLabel(Severity severity) {
    switch (severity) {
        case Severity::NOTE:
            return translate("note");
        case Severity::WARNING:
            return translate("warning");
        case Severity::BLOCKING:
            return translate("error");
    }
    return "";
}

}  // namespace

// Builds one line without a line end, in the shape compilers use, such as "RAVIKa01.MON:4: error:
// …". The additions follow the message in a fixed order, first the folded questions, then the
// keyboard, and their texts begin with their own "; " or blank, so translations have to keep it.
std::string formatFinding(const Finding& finding) {
    std::string line = finding.file;
    // Lines count from 1, and 0 stands for the whole file, in which case the name is followed
    // directly by the severity.
    if (finding.line > 0) {
        line += ':' + std::to_string(finding.line);
    }
    line += ": ";
    line += severityLabel(finding.severity);
    line += ": ";
    line += message(finding);
    // A finding that took others into itself tells how many questions follow from it and where the
    // first is, so foldFollowOnFindings has to run before the findings are formatted for this to
    // appear.
    if (finding.folded > 0) {
        line += format(translate("; because of this %1$s questions cannot be answered (the first: %2$s)"),
                       {number(static_cast<std::int64_t>(finding.folded)), finding.firstFolded});
    }
    // The keyboard is filled when it is not the PC-9801's, so a report for that one carries no
    // remark.
    if (!finding.keyboard.empty()) {
        line += format(translate(" (on the %1$s keyboard)"), {finding.keyboard});
    }
    return line;
}

// Sums up a report in one line. Notes are not counted: a report that holds nothing but "read as
// UTF-8" still says that no problems were found. The counts are of findings, so questions folded
// into another finding do not add to them.
std::string formatSummary(const Report& report) {
    const std::size_t blocking = report.count(Severity::BLOCKING);
    const std::size_t warnings = report.count(Severity::WARNING);
    if (blocking == 0 && warnings == 0) {
        return translate("no problems found");
    }
    return format(translate("errors that stop a learner: %1$s, warnings: %2$s"),
                  {std::to_string(blocking), std::to_string(warnings)});
}

}  // namespace lesson_check
