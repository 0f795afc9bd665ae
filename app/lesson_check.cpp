#include "app/lesson_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/c_text.h"
#include "app/challenge.h"
#include "app/kana_folding.h"
#include "app/kana_keys.h"
#include "app/key_announcer.h"
#include "app/key_text.h"
#include "app/level_store.h"
#include "keyboard/read_key.h"
#include "learners/learner_folders.h"
#include "learners/question_file_name.h"
#include "platform/dos_text.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace lesson_check {
namespace {

// The same limit the loader uses, so that a name cut here equals the one the table would hold.
constexpr std::size_t KEY_NAME_MAX_BYTES = KEY_NAME_SIZE - 1;

/// What the key announcement shows and compares for each key press: the very text the
/// announcer makes of it (the table's name, the character, or the key named with the shift keys
/// held).
class Announcements {
  public:
    Announcements(const KeyNameTable& table, const keyboard::KeyboardProfile& keyboard)
        : table_(table), keyboard_(keyboard) {}
    std::string textOf(const platform::KeyPress& press) const {
        return keyTextFor(keyDataFor(press), table_, keyboard_).drawn;
    }

  private:
    const KeyNameTable& table_;
    const keyboard::KeyboardProfile& keyboard_;
};

/// The distinct key-buffer entries a learner can make: with the カナ lock as given (or either way),
/// the rest of the shift status free, SHIFT held or not (or only held). They depend on the
/// keyboard alone, so each set is worked out once.
enum class LockChoice { KANA_OFF, KANA_ON, SHIFT_HELD };

struct KeyboardPresses {
    std::vector<platform::KeyPress> kanaOff;
    std::vector<platform::KeyPress> kanaOn;
    std::vector<platform::KeyPress> shiftHeld;
};

KeyboardPresses pressesOf(const platform::KeyboardLayout& layout) {
    const auto compute = [&](LockChoice which) {
        // The shift keys held are part of what a key is called when it has no name or character.
        constexpr std::uint8_t HELD =
            platform::SHIFT_STATUS_SHIFT | platform::SHIFT_STATUS_CTRL | platform::SHIFT_STATUS_GRPH;
        std::set<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> distinct;
        for (const auto& key : layout.allKeys()) {
            if (!layout.entersKeyBuffer(key.keyCode)) {
                continue;
            }
            for (unsigned bits = 0; bits < 32; ++bits) {
                const auto status = static_cast<std::uint8_t>(bits);
                const bool kana = (status & platform::SHIFT_STATUS_KANA) != 0;
                const bool shift = (status & platform::SHIFT_STATUS_SHIFT) != 0;
                if ((which == LockChoice::KANA_OFF && kana) || (which == LockChoice::KANA_ON && !kana) ||
                    (which == LockChoice::SHIFT_HELD && !shift)) {
                    continue;
                }
                const platform::KeyPress press = layout.keyPressFor(key.keyCode, status);
                distinct.emplace(press.scanCode, press.charCode, static_cast<std::uint8_t>(status & HELD));
            }
        }
        std::vector<platform::KeyPress> result;
        for (const auto& [scanCode, charCode, held] : distinct) {
            result.push_back({scanCode, charCode, held});
        }
        return result;
    };
    return {compute(LockChoice::KANA_OFF), compute(LockChoice::KANA_ON), compute(LockChoice::SHIFT_HELD)};
}

const std::vector<platform::KeyPress>& presses(const platform::KeyboardLayout& layout, LockChoice choice) {
    // They depend on the keyboard's constant tables alone: worked out once per keyboard.
    static const std::array<KeyboardPresses, 3> all{
        pressesOf(platform::keyboardLayout(platform::KeyboardKind::PC98)),
        pressesOf(platform::keyboardLayout(platform::KeyboardKind::JIS)),
        pressesOf(platform::keyboardLayout(platform::KeyboardKind::US)),
    };
    const KeyboardPresses& mine = all[static_cast<std::size_t>(layout.kind())];
    switch (choice) {
        case LockChoice::KANA_OFF:
            return mine.kanaOff;
        case LockChoice::KANA_ON:
            return mine.kanaOn;
        case LockChoice::SHIFT_HELD:
            return mine.shiftHeld;
    }
    return mine.kanaOff;
}

Finding finding(Severity severity, Problem problem, const std::filesystem::path& file, std::size_t line = 0) {
    Finding result;
    result.severity = severity;
    result.problem = problem;
    result.file = file.string();
    result.line = line;
    return result;
}

/// The notes on how a teacher's file was read, and its read failure if any. False when there
/// is nothing to check further.
bool reportRead(platform::FileReadStatus status, const platform::TeacherText& text,
                const std::filesystem::path& file, Severity failureSeverity, Report& report) {
    switch (status) {
        case platform::FileReadStatus::READ:
            break;
        case platform::FileReadStatus::CANNOT_OPEN:
            report.findings.push_back(finding(failureSeverity, Problem::CANNOT_OPEN, file));
            return false;
        case platform::FileReadStatus::NOT_A_REGULAR_FILE:
            report.findings.push_back(finding(failureSeverity, Problem::NOT_A_REGULAR_FILE, file));
            return false;
        case platform::FileReadStatus::TOO_LARGE: {
            Finding tooLarge = finding(failureSeverity, Problem::TOO_LARGE, file);
            tooLarge.number = static_cast<std::int64_t>(platform::DATA_FILE_MAX_BYTES);
            report.findings.push_back(tooLarge);
            return false;
        }
        case platform::FileReadStatus::READ_ERROR:
            report.findings.push_back(finding(failureSeverity, Problem::READ_ERROR, file));
            return false;
    }
    // A file that is not text in either encoding gives nothing else worth telling: every other
    // finding would follow from this one.
    if (text.form == platform::RawTextForm::CR_LINE_ENDS) {
        report.findings.push_back(finding(failureSeverity, Problem::CR_LINE_ENDS, file));
        return false;
    }
    if (text.form == platform::RawTextForm::UTF16) {
        report.findings.push_back(finding(failureSeverity, Problem::UTF16, file));
        return false;
    }
    switch (text.encoding) {
        case platform::TeacherEncoding::SHIFT_JIS:
            report.findings.push_back(finding(Severity::NOTE, Problem::READ_AS_SHIFT_JIS, file));
            break;
        case platform::TeacherEncoding::UTF8:
            report.findings.push_back(finding(Severity::NOTE, Problem::READ_AS_UTF8, file));
            break;
        case platform::TeacherEncoding::UTF8_WITH_BOM:
            report.findings.push_back(finding(Severity::NOTE, Problem::READ_AS_UTF8_WITH_BOM, file));
            break;
    }
    if (text.firstUtf8Line && text.firstNonUtf8Line) {
        Finding mixed = finding(Severity::WARNING, Problem::MIXED_ENCODINGS, file, *text.firstUtf8Line);
        mixed.number = static_cast<std::int64_t>(*text.firstUtf8Line);
        mixed.number2 = static_cast<std::int64_t>(*text.firstNonUtf8Line);
        report.findings.push_back(mixed);
    }
    if (text.byteOrderMarkDropped) {
        report.findings.push_back(finding(Severity::WARNING, Problem::MARK_BEFORE_SHIFT_JIS, file,
                                          text.firstNonUtf8Line.value_or(1)));
    }
    if (text.firstInvalidSjisLine) {
        report.findings.push_back(
            finding(Severity::WARNING, Problem::INVALID_SHIFT_JIS, file, *text.firstInvalidSjisLine));
    }
    for (const auto& character : text.unconvertible) {
        Finding unconvertible = finding(Severity::WARNING, Problem::UNCONVERTIBLE, file, character.line);
        unconvertible.number = static_cast<std::int64_t>(character.codePoint);
        report.findings.push_back(unconvertible);
    }
    return true;
}

/// The key that reports a code (f1 reports 62h, 82h with SHIFT and 92h with CTRL), or nothing.
std::optional<std::uint8_t> keyReporting(std::int16_t code) {
    // The reverse of reportedKeyCode, built once by trying every key under all 32 shift states.
    static const auto reporting = [] {
        std::array<std::optional<std::uint8_t>, 256> keys{};
        for (const auto& key : platform::pc98::allKeys()) {
            for (unsigned bits = 0; bits < 32; ++bits) {
                const std::uint8_t reported =
                    platform::pc98::reportedKeyCode(key.keyCode, static_cast<std::uint8_t>(bits));
                // When several keys report one code, the first in allKeys order keeps it.
                if (!keys[reported]) {
                    keys[reported] = key.keyCode;
                }
            }
        }
        return keys;
    }();
    // Table codes are 16-bit and may be negative or above FFh; no key reports those, and they
    // would index outside the array.
    if (code < 0 || code > 0xFF) {
        return std::nullopt;
    }
    return reporting[static_cast<std::size_t>(code)];
}

/// The text without the half-width spaces, tabs and full-width spaces (8140h) an editor leaves
/// around it, walked by Shift JIS characters so that a trail byte is never taken for a space.
std::string_view withoutBlanksAround(std::string_view sjis) {
    // For the bytes 81 40 41 20, begin becomes 2 and end 3, which leaves "A".
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last character that is not blank
    bool leading = true;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        // A lead byte at the very end counts as a single byte, so that the byte after it is never
        // read.
        const std::size_t width = platform::isSjisLeadByte(byte) && i + 1 < sjis.size() ? 2 : 1;
        const bool blank = byte == ' ' || byte == '\t' ||
                           (width == 2 && byte == 0x81 && static_cast<std::uint8_t>(sjis[i + 1]) == 0x40);
        if (!blank) {
            if (leading) {
                begin = i;
                leading = false;
            }
            // Moves on with every character that is not blank, so blanks inside the text are kept
            // and only those at the end fall away.
            end = i + width;
        }
        i += width;
    }
    // A text of nothing but blanks gives an empty view.
    return leading ? std::string_view{} : sjis.substr(begin, end - begin);
}

/// The number a limit line means when it is written in full-width digits (８２４Fh…8258h, with
/// full-width spaces 8140h and minus 817Ch), as a Japanese input method types them; empty when
/// there are none or the line would still be no number.
std::string limitInHalfWidthDigits(std::string_view sjis) {
    // The line is rewritten in half-width form and then parsed. The bytes 82 51 82 4F become '2'
    // and '0', so the result is "20".
    std::string halfWidth;
    bool fullWidthDigit = false;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        if (platform::isSjisLeadByte(byte) && i + 1 < sjis.size()) {
            const auto trail = static_cast<std::uint8_t>(sjis[i + 1]);
            if (byte == 0x82 && trail >= 0x4F && trail <= 0x58) {
                halfWidth += static_cast<char>('0' + (trail - 0x4F));
                fullWidthDigit = true;
            } else if (byte == 0x81 && trail == 0x40) {
                halfWidth += ' ';
            } else if (byte == 0x81 && trail == 0x7C) {
                halfWidth += '-';
            } else {
                // Other two-byte characters are copied whole, which keeps the walk in step with
                // the characters.
                halfWidth.append(sjis.substr(i, 2));
            }
            i += 2;
        } else {
            halfWidth += sjis[i++];
        }
    }
    // Without a full-width digit nothing is suggested, because the digits' width is then not what
    // keeps the line from being a number.
    const auto number = fullWidthDigit ? platform::parseCInteger(halfWidth, 10) : std::nullopt;
    return number ? std::to_string(number->value) : std::string{};
}

/// Says which keyboard a question cannot be answered on, where it is not the PC-9801's.
void nameTheKeyboard(Report& report, std::size_t from, const keyboard::KeyboardProfile& keyboard) {
    if (keyboard.kind() == platform::KeyboardKind::PC98) {
        return;
    }
    for (std::size_t i = from; i < report.findings.size(); ++i) {
        if (report.findings[i].problem == Problem::UNANSWERABLE) {
            report.findings[i].keyboard = std::string(keyboard.name());
        }
    }
}

/// One key's codes with and without SHIFT or CTRL rightly share its name.
bool sameKey(std::int16_t a, std::int16_t b) {
    // keyA is tested first because two empty optionals compare equal: codes 300 and 400, which no
    // key reports, would otherwise count as the same key. 62h and 82h both lead to f1 and do
    // match.
    const auto keyA = keyReporting(a);
    return keyA && keyA == keyReporting(b);
}

/// Whether the text after a limit's number names seconds (秒, s, sec): then the number means
/// what the teacher wrote.
bool unitIsSeconds(std::string_view rest) {
    const std::string_view trimmed = withoutBlanksAround(rest);
    static const std::string seconds = platform::utf8ToSjis("秒").value_or("");
    return trimmed == seconds || trimmed == "s" || trimmed == "sec" || trimmed == "S";
}

/// Line 2 or 3 of a question file: a number a learner can meet, written alone, that fits in
/// the 16 bits RAVIK keeps.
void checkLimit(const QuestionLine& line, const std::optional<std::int16_t>& used, bool errorLimit,
                std::size_t questions, const std::filesystem::path& file, Report& report) {
    if (!used) {
        const Problem problem = errorLimit ? Problem::ERROR_LIMIT_MISSING : Problem::TIME_LIMIT_MISSING;
        Finding missing =
            finding(errorLimit ? Severity::WARNING : Severity::BLOCKING, problem, file, line.line);
        missing.text2 = limitInHalfWidthDigits(line.text);
        report.findings.push_back(missing);
        return;
    }
    const auto written = platform::parseCInteger(line.text, 10);
    const std::int64_t value = written ? written->value : *used;
    // One message for one mistake: a number that does not fit is told with the value it becomes,
    // whether or not that value can then be met.
    if (value != *used) {
        const bool unmeetable = *used < 0 || (!errorLimit && static_cast<std::size_t>(*used) < questions);
        Finding range = finding(unmeetable ? Severity::BLOCKING : Severity::WARNING,
                                Problem::LIMIT_OUT_OF_RANGE, file, line.line);
        range.number = value;
        range.number2 = *used;
        range.text2 = errorLimit ? "error" : "time";
        report.findings.push_back(range);
        return;
    }
    const std::string_view rest =
        written ? std::string_view(line.text).substr(written->length) : std::string_view{};
    if (!withoutBlanksAround(rest).empty()) {
        // 2分 is read as 2 seconds: a unit other than seconds makes a limit no one meets (or one
        // far from what was meant).
        const bool seconds = unitIsSeconds(rest);
        Finding unit = finding(!errorLimit && !seconds ? Severity::BLOCKING : Severity::WARNING,
                               Problem::LIMIT_UNIT, file, line.line);
        unit.text = line.text;
        unit.number = *used;
        unit.number2 = errorLimit ? 1 : 0;
        report.findings.push_back(unit);
        return;
    }
    if (*used < 0) {
        Finding negative = finding(Severity::BLOCKING,
                                   errorLimit ? Problem::ERROR_LIMIT_NEGATIVE : Problem::TIME_LIMIT_NEGATIVE,
                                   file, line.line);
        negative.number = *used;
        report.findings.push_back(negative);
    } else if (!errorLimit && *used == 0 && questions > 0) {
        report.findings.push_back(finding(Severity::BLOCKING, Problem::TIME_LIMIT_ZERO, file, line.line));
    } else if (!errorLimit && static_cast<std::size_t>(*used) < questions) {
        // Every answer takes a second at least: a learner hears the question and finds the key.
        Finding tight = finding(Severity::BLOCKING, Problem::TIME_LIMIT_BELOW_QUESTIONS, file, line.line);
        tight.number = *used;
        tight.number2 = static_cast<std::int64_t>(questions);
        report.findings.push_back(tight);
    }
}

/// A key label as written in ravik.dat or on a key top, compared without case and spaces
/// ("ROLLUP", "ROLL UP").
std::string normalisedLabel(std::string_view label) {
    std::string result;
    for (const char c : label) {
        if (c != ' ') {
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

/// The key whose top carries this label, or nothing.
std::optional<platform::pc98::KeyInfo> keyLabelled(std::string_view label) {
    std::string_view plain = label;
    // "SHIFT+XFER": the code XFER reports with SHIFT held.
    for (const std::string_view held : {"SHIFT+", "CTRL+", "GRPH+"}) {
        if (plain.size() > held.size() && normalisedLabel(plain.substr(0, held.size())) == held) {
            plain.remove_prefix(held.size());
        }
    }
    const std::string wanted = normalisedLabel(plain);
    for (const auto& key : platform::pc98::allKeys()) {
        if (normalisedLabel(key.label) == wanted) {
            return key;
        }
    }
    return std::nullopt;
}

/// The words of each line of a text, as fscanf would split them.
std::vector<std::vector<std::string_view>> wordsPerLine(std::string_view text) {
    std::vector<std::vector<std::string_view>> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        platform::TextReader reader(text.substr(start, end - start));
        auto& words = lines.emplace_back();
        while (const auto token = reader.readToken()) {
            words.push_back(*token);
        }
        start = end + 1;
    }
    return lines;
}

/// The lines of ravik.dat as a teacher wrote them: a record's code that lands on another key than
/// its label, and a line of fewer than six words whose record takes its name from the next line.
void checkRecordLines(const std::filesystem::path& file, const KeyNameTable& table, Report& report) {
    const auto text = platform::readTeacherTextFile(file);
    if (!text) {
        return;
    }
    const auto lines = wordsPerLine(*text);
    for (const auto& record : table.loadReport.records) {
        const std::size_t index = record.line - 1;
        if (index >= lines.size() || lines[index].empty()) {
            continue;
        }
        const auto& words = lines[index];
        if (words.size() < 6) {
            std::size_t next = record.line + 1;
            while (next - 1 < lines.size() && lines[next - 1].empty()) {
                ++next;
            }
            Finding shortRecord = finding(Severity::WARNING, Problem::SHORT_RECORD, file, record.line);
            shortRecord.number = static_cast<std::int64_t>(words.size());
            shortRecord.number2 = static_cast<std::int64_t>(next);
            report.findings.push_back(shortRecord);
            continue;
        }
        const auto code = parseScanCode(words[0]);
        const auto labelled = keyLabelled(words[1]);
        if (!code || !labelled || *code < 0 || *code > 0xFF) {
            continue;
        }
        const auto landsOn = keyReporting(static_cast<std::int16_t>(*code));
        if (landsOn == labelled->keyCode) {
            continue;
        }
        Finding other = finding(Severity::BLOCKING, Problem::CODE_OF_OTHER_KEY, file, record.line);
        other.text = words[0];
        other.text2 = words[1];
        other.number = labelled->keyCode;
        other.number2 = landsOn ? *landsOn : -1;
        report.findings.push_back(other);
    }
}

}  // namespace

namespace {

const std::optional<reading::RomajiTable>& shippedRomajiTable() {
    static const std::optional<reading::RomajiTable> table = reading::loadShippedRomajiTable();
    return table;
}

}  // namespace

void checkWordQuestions(const QuestionFile& questions, const std::filesystem::path& file, Report& report,
                        const keyboard::KeyboardProfile& keyboard) {
    const auto& romaji = shippedRomajiTable();
    for (const auto& question : questions.questions) {
        reading::WordQuestionProblem problem = reading::WordQuestionProblem::NONE;
        const auto word = reading::parseWordQuestion(cText(question.text), &problem);
        auto add = [&](Severity severity, Problem what) {
            Finding found = finding(severity, what, file, question.line);
            found.kind = KIND_WORDS;
            found.text = question.text;
            report.findings.push_back(found);
        };
        if (!word) {
            add(Severity::BLOCKING,
                problem == reading::WordQuestionProblem::NEEDS_READING      ? Problem::WORD_NEEDS_READING
                : problem == reading::WordQuestionProblem::READING_NOT_KANA ? Problem::WORD_READING_NOT_KANA
                                                                            : Problem::WORD_EMPTY);
            continue;
        }
        if (romaji && !reading::typableInRomaji(*romaji, word->reading)) {
            add(Severity::BLOCKING, Problem::WORD_NOT_IN_ROMAJI);
        }
        // Without a カナ lock words are typed in romaji only: no kana input to prove.
        if (keyboard.hasKanaLock() && !typableByKanaKeys(keyboard, word->reading)) {
            add(Severity::BLOCKING, Problem::WORD_NOT_BY_KANA_KEYS);
        }
    }
}

bool Report::blocked() const {
    return count(Severity::BLOCKING) > 0;
}

std::size_t Report::count(Severity severity) const {
    return static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(), [severity](const Finding& f) { return f.severity == severity; }));
}

std::vector<std::string> answerableNames(const KeyNameTable& table, ChallengeKind kind,
                                         const keyboard::KeyboardProfile& keyboard) {
    const Announcements announcements(table, keyboard);
    std::set<std::string> names;
    for (const auto& press :
         presses(keyboard.layout(), kind == KIND_KANA ? LockChoice::KANA_ON : LockChoice::KANA_OFF)) {
        names.insert(announcements.textOf(press));
    }
    return {names.begin(), names.end()};
}

bool hasWayOut(const KeyNameTable& table, const keyboard::KeyboardProfile& keyboard) {
    // The announcement stops on Shift with a key it names ｴｽｹｰﾌﾟ, and on Shift+ESC itself when
    // no key has that name.
    if (!table.hasName(ESCAPE_KEY_NAME)) {
        return true;
    }
    const Announcements announcements(table, keyboard);
    const auto& shifted = presses(keyboard.layout(), LockChoice::SHIFT_HELD);
    return std::any_of(shifted.begin(), shifted.end(), [&](const platform::KeyPress& press) {
        return announcements.textOf(press) == ESCAPE_KEY_NAME;
    });
}

void checkKeyNames(const std::filesystem::path& file, KeyNameTable& table, Report& report,
                   const keyboard::KeyboardProfile& keyboard) {
    table = KeyNameTable{};
    table.loadKeyNames(file.c_str());
    const KeyNameLoadReport& loaded = table.loadReport;
    if (loaded.status == platform::FileReadStatus::CANNOT_OPEN) {
        report.findings.push_back(finding(Severity::WARNING, Problem::KEY_NAMES_MISSING, file));
        return;
    }
    if (!reportRead(loaded.status, loaded.file, file, Severity::WARNING, report)) {
        return;
    }
    std::map<std::string, std::size_t> firstNameEntry;
    std::map<std::int16_t, std::size_t> firstCodeLine;
    for (std::size_t i = 0; i < loaded.records.size(); ++i) {
        const auto& record = loaded.records[i];
        const KeyNameEntry& entry = table.keyNames[i];
        if (record.fullName.size() > KEY_NAME_MAX_BYTES) {
            Finding tooLong = finding(Severity::WARNING, Problem::NAME_TOO_LONG, file, record.line);
            tooLong.text = record.fullName;
            tooLong.text2 = std::string(platform::sjisPrefixWithin(record.fullName, KEY_NAME_MAX_BYTES));
            tooLong.number = static_cast<std::int64_t>(record.fullName.size());
            report.findings.push_back(tooLong);
        }
        const std::string name(entry.text());
        if (const auto first = firstNameEntry.find(name); first != firstNameEntry.end()) {
            if (!sameKey(table.keyNames[first->second].scanCode, entry.scanCode)) {
                Finding duplicate = finding(Severity::WARNING, Problem::DUPLICATE_NAME, file, record.line);
                duplicate.text = name;
                duplicate.number = static_cast<std::int64_t>(loaded.records[first->second].line);
                report.findings.push_back(duplicate);
            }
        } else {
            firstNameEntry.emplace(name, i);
        }
        if (const auto first = firstCodeLine.find(entry.scanCode); first != firstCodeLine.end()) {
            Finding duplicate = finding(Severity::WARNING, Problem::DUPLICATE_SCAN_CODE, file, record.line);
            duplicate.number = entry.scanCode;
            duplicate.number2 = static_cast<std::int64_t>(first->second);
            report.findings.push_back(duplicate);
        } else {
            firstCodeLine.emplace(entry.scanCode, record.line);
        }
    }
    checkRecordLines(file, table, report);
    if (loaded.stop) {
        const Problem problem =
            loaded.stop->reason == KeyNameStopReason::NOT_A_NUMBER        ? Problem::STOP_NOT_A_NUMBER
            : loaded.stop->reason == KeyNameStopReason::INCOMPLETE_RECORD ? Problem::STOP_INCOMPLETE_RECORD
                                                                          : Problem::STOP_TABLE_FULL;
        Finding stop = finding(Severity::WARNING, problem, file, loaded.stop->line);
        stop.text = loaded.stop->firstToken;
        report.findings.push_back(stop);
    }
    if (loaded.records.empty() && !loaded.stop) {
        report.findings.push_back(finding(Severity::WARNING, Problem::NO_KEY_NAMES, file));
    }
    if (!hasWayOut(table, keyboard)) {
        report.findings.push_back(finding(Severity::BLOCKING, Problem::NO_WAY_OUT, file));
    }
}

std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const KeyNameTable& table, Report& report,
                                              const keyboard::KeyboardProfile& keyboard) {
    const std::size_t before = report.findings.size();
    auto questions = checkQuestionFile(file, kind, answerableNames(table, kind, keyboard), report, keyboard);
    nameTheKeyboard(report, before, keyboard);
    return questions;
}

std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const std::vector<std::string>& names, Report& report,
                                              const keyboard::KeyboardProfile& keyboard) {
    QuestionFile questions = loadQuestionFile(file.c_str());
    if (!reportRead(questions.status, questions.file, file, Severity::BLOCKING, report)) {
        return std::nullopt;
    }
    for (const auto& longLine : questions.longLines) {
        if (longLine.bytes == QUESTION_LINE_MAX_BYTES) {
            report.findings.push_back(
                finding(Severity::WARNING, Problem::LINE_OF_EXACTLY_LIMIT, file, longLine.line));
        } else {
            Finding cut = finding(Severity::WARNING, Problem::LONG_LINE, file, longLine.line);
            cut.number = static_cast<std::int64_t>(longLine.bytes);
            // A teacher's UTF-8 editor counts other bytes than the Shift JIS that RAVIK reads.
            cut.number2 = questions.file.encoding == platform::TeacherEncoding::SHIFT_JIS ? 0 : 1;
            report.findings.push_back(cut);
        }
    }
    if (questions.questions.empty()) {
        // The challenge refuses a lesson without questions as it does a missing one; its limits
        // are then never used, and an empty line that ends the questions before the first is the
        // one thing to say.
        Finding none =
            finding(Severity::BLOCKING, Problem::NO_QUESTIONS, file, questions.endedEarlyAtLine.value_or(0));
        report.findings.push_back(none);
        return questions;
    }
    // Without a number the limit of the challenge before stays; at start-up that is 0, so a
    // missing time limit cannot be passed by a learner who starts here.
    checkLimit(questions.timeLimitLine, questions.timeLimit, false, questions.questions.size(), file, report);
    checkLimit(questions.errorLimitLine, questions.errorLimit, true, questions.questions.size(), file,
               report);
    if (kind == KIND_WORDS) {
        checkWordQuestions(questions, file, report, keyboard);
    }
    std::map<std::u32string, std::string> foldedNames;
    for (const auto& question : questions.questions) {
        if (kind == KIND_WORDS) {
            break;
        }
        // The announcement compares with the text up to a NUL, as the C string it was.
        if (!std::binary_search(names.begin(), names.end(), std::string(cText(question.text)))) {
            Finding unanswerable = finding(Severity::BLOCKING, Problem::UNANSWERABLE, file, question.line);
            unanswerable.kind = kind;
            unanswerable.text = question.text;
            // The name meant, when only the width or the kind of kana differs.
            if (foldedNames.empty()) {
                for (const auto& name : names) {
                    foldedNames.emplace(foldKanaWidth(name), name);
                }
            }
            const std::string_view asked = cText(question.text);
            const std::string_view trimmed = withoutBlanksAround(asked);
            if (trimmed.size() != asked.size() && !trimmed.empty()) {
                if (std::binary_search(names.begin(), names.end(), std::string(trimmed))) {
                    unanswerable.text2 = trimmed;
                    unanswerable.hint = UnanswerableHint::BLANKS_AROUND;
                } else if (const auto meant = foldedNames.find(foldKanaWidth(trimmed));
                           meant != foldedNames.end()) {
                    unanswerable.text2 = meant->second;
                    unanswerable.hint = UnanswerableHint::BLANKS_AROUND;
                }
            } else if (const auto meant = foldedNames.find(foldKanaWidth(asked));
                       meant != foldedNames.end()) {
                unanswerable.text2 = meant->second;
                unanswerable.hint = UnanswerableHint::NAME_MEANT;
            }
            report.findings.push_back(unanswerable);
        }
    }
    if (questions.endedEarlyAtLine) {
        report.findings.push_back(
            finding(Severity::WARNING, Problem::QUESTIONS_END_EARLY, file, *questions.endedEarlyAtLine));
    }
    return questions;
}

void explainKeyLabels(const KeyNameTable& table, Report& report, const keyboard::KeyboardProfile& keyboard) {
    const auto folded = [](std::string_view sjis) {
        std::u32string text = foldKanaWidth(sjis);
        for (char32_t& c : text) {
            if (c >= U'a' && c <= U'z') {
                c = c - U'a' + U'A';
            }
        }
        return text;
    };
    std::map<std::u32string, std::string> nameOfLabel;
    for (std::size_t i = 0; i < table.loadReport.records.size(); ++i) {
        // The last record of a label wins, as the last name of a scan code does.
        nameOfLabel[folded(table.loadReport.records[i].label)] = std::string(table.keyNames[i].text());
    }
    std::map<ChallengeKind, std::vector<std::string>> answerable;
    for (auto& finding : report.findings) {
        if (finding.problem != Problem::UNANSWERABLE || finding.hint != UnanswerableHint::NONE) {
            continue;
        }
        const auto label = nameOfLabel.find(folded(cText(finding.text)));
        if (label == nameOfLabel.end()) {
            continue;
        }
        auto [names, fresh] = answerable.try_emplace(finding.kind);
        if (fresh) {
            names->second = answerableNames(table, finding.kind, keyboard);
        }
        // Only a name a key really says in this challenge is worth telling.
        if (std::binary_search(names->second.begin(), names->second.end(), label->second)) {
            finding.hint = UnanswerableHint::NAME_MEANT;
            finding.text2 = label->second;
        }
    }
}

// Explains questions whose name stands in the key-name file after the point where loading stopped.
// Without a stop there is nothing to explain.
void explainNamesNotLoaded(const std::filesystem::path& keyNamesFile, const KeyNameTable& table,
                           Report& report) {
    const auto& stop = table.loadReport.stop;
    if (!stop) {
        return;
    }
    // The file is read again because the table keeps only the records before the stop. If it can
    // no longer be read, the findings simply stay without this hint.
    const auto text = platform::readTeacherTextFile(keyNamesFile);
    if (!text) {
        return;
    }
    // The records from the one that stopped loading on, read line by line as a teacher wrote them.
    std::map<std::string, std::size_t> notLoaded;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text->size();) {
        // A last line without a line break ends at the size of the text; start then passes the
        // size and the loop ends.
        const std::size_t end = std::min(text->find('\n', start), text->size());
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        // The count goes up on every pass, skipped lines included, so it numbers lines from 1 as
        // the loader's report does.
        if (++lineNumber < stop->line) {
            continue;
        }
        platform::TextReader reader(line);
        std::vector<std::string_view> tokens;
        while (const auto token = reader.readToken()) {
            tokens.push_back(*token);
        }
        // Here a record must stand on one line, although the loader lets its tokens run over
        // several. Lines with fewer than six tokens or without a leading number are passed over.
        if (tokens.size() >= 6 && parseScanCode(tokens[0])) {
            // Cut like a loaded name so that it can equal a question's text; the first line giving
            // a name is the one kept.
            notLoaded.emplace(platform::sjisPrefixWithin(tokens[5], KEY_NAME_MAX_BYTES), lineNumber);
        }
    }
    for (auto& finding : report.findings) {
        if (finding.problem != Problem::UNANSWERABLE || finding.hint != UnanswerableHint::NONE) {
            continue;
        }
        if (const auto given = notLoaded.find(std::string(cText(finding.text))); given != notLoaded.end()) {
            finding.hint = UnanswerableHint::NAME_NOT_LOADED;
            finding.number = static_cast<std::int64_t>(given->second);
            finding.number2 = static_cast<std::int64_t>(stop->line);
        }
    }
}

void checkDefinitionFile(const std::filesystem::path& file, Report& report) {
    const auto read = platform::readTeacherFile(file);
    reportRead(platform::readStatus(read), read.value_or({}), file, Severity::WARNING, report);
}

LessonLevels lessonLevels(const std::filesystem::path& folder) {
    LessonLevels levels;
    std::error_code error;
    LevelStore names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (const auto parsed = learners::parseQuestionFileName(name);
            parsed && names.questionFileName(parsed->level, parsed->kind) == name) {
            levels[parsed->kind].insert(parsed->level);
        }
    }
    return levels;
}

namespace {

/// "RAVIKa01.MON.txt" → "RAVIKa01.MON": the name an editor added an extension to, when the rest
/// is a name RAVIK opens.
std::optional<std::string> withoutAddedExtension(const std::string& name) {
    const std::size_t mon = name.find(".MON.");
    if (mon == std::string::npos || mon + 5 >= name.size()) {
        return std::nullopt;
    }
    std::string meant = name.substr(0, mon + 4);
    const auto parsed = learners::parseQuestionFileName(meant);
    LevelStore names;
    if (!parsed || names.questionFileName(parsed->level, parsed->kind) != meant) {
        return std::nullopt;
    }
    return meant;
}

/// "ravika03.mon", "RAVIKa3.MON" → "RAVIKa03.MON": the name RAVIK opens for the level such a
/// name was meant for.
std::optional<std::string> canonicalQuestionFileName(const std::string& name) {
    if (name.size() < 11) {
        return std::nullopt;
    }
    std::string canonical = "RAVIK";
    canonical += static_cast<char>(std::tolower(static_cast<unsigned char>(name[5])));
    canonical += name.substr(6, name.size() - 10);
    canonical += ".MON";
    const auto parsed = learners::parseQuestionFileName(canonical);
    if (!parsed) {
        return std::nullopt;
    }
    LevelStore names;
    return std::string(names.questionFileName(parsed->level, parsed->kind));
}

}  // namespace

Report checkDataFolder(const std::filesystem::path& folder, std::vector<CheckedLine>* spokenLines,
                       const keyboard::KeyboardProfile& keyboard) {
    // The levels are checked against the lessons of the keyboard whose folder this is.
    const LevelCheckOptions options{std::string(keyboard.name())};
    Report report;
    KeyNameTable table;
    checkKeyNames(folder / "ravik.dat", table, report, keyboard);

    LessonLevels levels = lessonLevels(folder);
    std::vector<std::string> strayNames;
    std::map<std::string, std::string> extensionAdded;  // the name RAVIK opens → the name there
    std::map<std::string, std::string> misnamed;        // the same for names of another case or width
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        LevelStore names;
        if (const auto parsed = learners::parseQuestionFileName(name);
            parsed && names.questionFileName(parsed->level, parsed->kind) == name) {
            continue;
        }
        if (const auto meant = withoutAddedExtension(name)) {
            extensionAdded.emplace(*meant, name);
        } else if (learners::looksLikeQuestionFileName(name)) {
            if (const auto canonical = canonicalQuestionFileName(name);
                canonical && !misnamed.contains(*canonical)) {
                misnamed.emplace(*canonical, name);
            } else {
                strayNames.push_back(name);
            }
        }
    }
    std::sort(strayNames.begin(), strayNames.end());

    // A missing level whose file is there under a name with an extension added: one finding, at
    // the file to rename.
    const auto missingLevel = [&](const std::string& missingName, Finding missing) {
        for (auto [names, problem] : {std::pair{&extensionAdded, Problem::EXTENSION_ADDED},
                                      std::pair{&misnamed, Problem::NEVER_OPENED}}) {
            if (const auto there = names->find(missingName); there != names->end()) {
                Finding renamed = finding(Severity::BLOCKING, problem, folder / there->second);
                renamed.kind = missing.kind;
                renamed.text2 = missingName;
                report.findings.push_back(renamed);
                names->erase(there);
                return;
            }
        }
        report.findings.push_back(missing);
    };
    LevelStore names;
    if (!levels[KIND_WORDS].empty() && !shippedRomajiTable()) {
        Finding missing =
            finding(Severity::BLOCKING, Problem::ROMAJI_TABLE_MISSING, reading::ROMAJI_TABLE_FILE_NAME);
        missing.kind = KIND_WORDS;
        report.findings.push_back(missing);
    }
    for (const ChallengeKind kind : {KIND_ALPHABET, KIND_KANA, KIND_OTHER, KIND_WORDS}) {
        const std::set<std::int16_t>& present = levels[kind];
        // No kana challenge is offered without a カナ lock: its lessons are not missed there (and
        // any that a teacher put there are checked, and found unanswerable).
        const bool offered = kind != KIND_KANA || keyboard.hasKanaLock();
        if (!present.contains(1) && (offered || !present.empty())) {
            Finding missing = finding(Severity::BLOCKING, Problem::NO_FIRST_LEVEL,
                                      folder / names.questionFileName(1, kind));
            missing.kind = kind;
            missing.text = names.questionFileName(1, kind);
            missingLevel(missing.text, missing);
        }
        std::int16_t expected = 1;
        for (const std::int16_t level : present) {
            if (level > expected && expected > 1) {
                Finding gap = finding(Severity::BLOCKING, Problem::LEVEL_GAP,
                                      folder / names.questionFileName(expected, kind));
                gap.kind = kind;
                gap.text = names.questionFileName(expected, kind);
                gap.number = level;
                gap.number2 = *present.rbegin();
                missingLevel(gap.text, gap);
                break;
            }
            expected = static_cast<std::int16_t>(level + 1);
        }
        const std::vector<std::string> answerable =
            kind == KIND_WORDS ? std::vector<std::string>{} : answerableNames(table, kind, keyboard);
        for (const std::int16_t level : present) {
            const std::filesystem::path file = folder / names.questionFileName(level, kind);
            const std::size_t before = report.findings.size();
            const auto questions = checkQuestionFile(file, kind, answerable, report, keyboard);
            nameTheKeyboard(report, before, keyboard);
            if (questions && spokenLines) {
                spokenLines->push_back({file.string(), questions->title.line, questions->title.text});
                for (const auto& question : questions->questions) {
                    spokenLines->push_back({file.string(), question.line, question.text});
                }
            }
        }
    }
    explainKeyLabels(table, report, keyboard);
    explainNamesNotLoaded(folder / "ravik.dat", table, report);
    foldFollowOnFindings(folder / "ravik.dat", report);
    for (const auto& [meant, there] : misnamed) {
        strayNames.push_back(there);
    }
    std::sort(strayNames.begin(), strayNames.end());
    for (const auto& name : strayNames) {
        Finding stray = finding(Severity::WARNING, Problem::NEVER_OPENED, folder / name);
        if (const auto canonical = canonicalQuestionFileName(name)) {
            stray.text2 = *canonical;
        }
        report.findings.push_back(stray);
    }
    for (const auto& [meant, there] : extensionAdded) {
        Finding renamed = finding(Severity::WARNING, Problem::EXTENSION_ADDED, folder / there);
        renamed.text2 = meant;
        report.findings.push_back(renamed);
    }
    for (const char* definitionFile : {"keydef98.def", "KEYFUNC.def"}) {
        if (std::filesystem::exists(folder / definitionFile, error)) {
            checkDefinitionFile(folder / definitionFile, report);
        }
    }
    // Every learner's levels, and the data folder's own when it keeps them itself. No learner's
    // folder records a keyboard profile yet: every level is of the pc98 lessons.
    checkLevelFiles(folder, levels, report, std::nullopt, options);
    for (const auto& learner : learners::listLearners(folder)) {
        checkLevelFiles(learners::learnersRoot(folder) / learner, levels, report, std::nullopt, options);
    }
    return report;
}

namespace {

bool isRavikDatCause(Problem problem) {
    switch (problem) {
        case Problem::CODE_OF_OTHER_KEY:
        case Problem::SHORT_RECORD:
        case Problem::STOP_NOT_A_NUMBER:
        case Problem::STOP_INCOMPLETE_RECORD:
        case Problem::STOP_TABLE_FULL:
        case Problem::CR_LINE_ENDS:
        case Problem::UTF16:
        case Problem::KEY_NAMES_MISSING:
        case Problem::NO_KEY_NAMES:
            return true;
        default:
            return false;
    }
}

/// A ravik.dat that gives no table at all: every question no key answers follows from it.
bool givesNoTable(Problem problem) {
    return problem == Problem::CR_LINE_ENDS || problem == Problem::UTF16 ||
           problem == Problem::KEY_NAMES_MISSING || problem == Problem::NO_KEY_NAMES;
}

bool isStop(Problem problem) {
    return problem == Problem::STOP_NOT_A_NUMBER || problem == Problem::STOP_INCOMPLETE_RECORD ||
           problem == Problem::STOP_TABLE_FULL;
}

/// The key-name table as the teacher meant it: one record a line, each code on the key its label
/// names, every record loaded. A question answerable with it and not with the table RAVIK loads
/// is unanswerable because of a misread record.
struct MeantTable {
    KeyNameTable table;
    std::vector<std::size_t> lines;  ///< per entry, its line
};

MeantTable meantTable(std::string_view text) {
    MeantTable meant;
    const auto lines = wordsPerLine(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& words = lines[i];
        if (words.size() < 2 || static_cast<std::size_t>(meant.table.keyNameCount) >= KEY_NAME_CAPACITY) {
            continue;
        }
        auto code = parseScanCode(words[0]);
        if (!code) {
            continue;
        }
        if (const auto labelled = keyLabelled(words[1]);
            labelled && *code >= 0 && *code <= 0xFF &&
            keyReporting(static_cast<std::int16_t>(*code)) != labelled->keyCode) {
            code = labelled->keyCode;
        }
        KeyNameEntry& entry = meant.table.keyNames[static_cast<std::size_t>(meant.table.keyNameCount++)];
        entry.scanCode = static_cast<std::int16_t>(std::clamp<std::int64_t>(*code, -32768, 32767));
        const std::string_view name = platform::sjisPrefixWithin(words.back(), KEY_NAME_MAX_BYTES);
        std::copy(name.begin(), name.end(), entry.name.begin());
        meant.lines.push_back(i + 1);
    }
    return meant;
}

}  // namespace

void foldFollowOnFindings(const std::filesystem::path& keyNamesFile, Report& report) {
    const std::string datFile = keyNamesFile.string();
    std::vector<std::size_t> causes;
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        if (report.findings[i].file == datFile && isRavikDatCause(report.findings[i].problem)) {
            causes.push_back(i);
        }
    }
    if (causes.empty()) {
        return;
    }
    std::vector<bool> removed(report.findings.size(), false);
    // A record on another key's code, or one misread after a short line, gives its name twice
    // or its code twice: said with the record, not again.
    std::set<std::size_t> misreadLines;
    for (const std::size_t c : causes) {
        if (report.findings[c].problem == Problem::CODE_OF_OTHER_KEY ||
            report.findings[c].problem == Problem::SHORT_RECORD) {
            misreadLines.insert(report.findings[c].line);
        }
    }
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const Finding& f = report.findings[i];
        if (f.file == datFile &&
            (f.problem == Problem::DUPLICATE_NAME || f.problem == Problem::DUPLICATE_SCAN_CODE)) {
            const auto firstLine =
                static_cast<std::size_t>(f.problem == Problem::DUPLICATE_NAME ? f.number : f.number2);
            removed[i] = misreadLines.contains(f.line) || misreadLines.contains(firstLine);
        }
    }
    // A short line's record takes the next line's first word as its name, so loading stops on
    // that next line: the stop is the short line's doing.
    for (const std::size_t c : causes) {
        const Finding& cause = report.findings[c];
        if (cause.problem != Problem::SHORT_RECORD) {
            continue;
        }
        for (const std::size_t s : causes) {
            if (isStop(report.findings[s].problem) &&
                report.findings[s].line == static_cast<std::size_t>(cause.number2)) {
                removed[s] = true;
            }
        }
    }
    const auto text = platform::readTeacherTextFile(keyNamesFile);
    const bool notText = std::any_of(causes.begin(), causes.end(),
                                     [&](std::size_t c) { return givesNoTable(report.findings[c].problem); });
    const MeantTable meant = meantTable(text && !notText ? std::string_view(*text) : std::string_view{});
    std::map<ChallengeKind, std::vector<std::string>> answerable;
    const auto firstLiving = [&](auto predicate) -> std::optional<std::size_t> {
        for (const std::size_t c : causes) {
            if (!removed[c] && predicate(report.findings[c])) {
                return c;
            }
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        Finding& question = report.findings[i];
        if (question.problem != Problem::UNANSWERABLE || question.file == datFile) {
            continue;
        }
        const std::string asked(cText(question.text));
        std::optional<std::size_t> cause;
        if (notText) {
            cause = firstLiving([](const Finding& f) { return givesNoTable(f.problem); });
        } else {
            auto [names, fresh] = answerable.try_emplace(question.kind);
            if (fresh) {
                names->second = answerableNames(meant.table, question.kind);
            }
            if (!std::binary_search(names->second.begin(), names->second.end(), asked)) {
                continue;
            }
            // The record that gives the name, and what went wrong at or before it.
            std::optional<std::size_t> givenOn;
            for (std::int16_t e = 0; e < meant.table.keyNameCount; ++e) {
                if (meant.table.keyNames[static_cast<std::size_t>(e)].text() == asked) {
                    givenOn = meant.lines[static_cast<std::size_t>(e)];
                }
            }
            if (givenOn) {
                cause = firstLiving([&](const Finding& f) { return f.line == *givenOn; });
                if (!cause) {
                    cause = firstLiving([&](const Finding& f) {
                        return (f.problem == Problem::SHORT_RECORD || isStop(f.problem)) &&
                               f.line <= *givenOn;
                    });
                }
            } else {
                // A character no longer typed: a record took over its key.
                cause = firstLiving([](const Finding& f) { return f.problem == Problem::CODE_OF_OTHER_KEY; });
            }
            if (!cause) {
                cause = firstLiving([](const Finding&) { return true; });
            }
        }
        if (!cause) {
            continue;
        }
        Finding& into = report.findings[*cause];
        into.severity = Severity::BLOCKING;
        if (into.folded++ == 0) {
            into.firstFolded = question.file + ":" + std::to_string(question.line);
        }
        removed[i] = true;
    }
    std::vector<Finding> kept;
    kept.reserve(report.findings.size());
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        if (!removed[i]) {
            kept.push_back(std::move(report.findings[i]));
        }
    }
    report.findings = std::move(kept);
}

}  // namespace lesson_check
