#include "app/lesson_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

#include "app/c_text.h"
#include "app/challenge.h"
#include "app/kana_folding.h"
#include "app/key_announcer.h"
#include "app/key_text.h"
#include "app/level_store.h"
#include "keyboard/read_key.h"
#include "learners/question_file_name.h"
#include "platform/dos_text.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace lesson_check {
namespace {

constexpr std::size_t KEY_NAME_MAX_BYTES = KEY_NAME_SIZE - 1;

/// What the key announcement shows and compares for each key press: the very text the
/// announcer makes of it (the table's name, the character, or the key named with the shift keys
/// held).
class Announcements {
  public:
    explicit Announcements(const KeyNameTable& table) : table_(table) {}
    std::string textOf(const platform::KeyPress& press) const {
        return keyTextFor(keyDataFor(press), table_).drawn;
    }

  private:
    const KeyNameTable& table_;
};

/// The distinct key-buffer entries a learner can make: with the カナ lock as given (or either way),
/// the rest of the shift status free, SHIFT held or not (or only held). They depend on the
/// keyboard alone, so each set is worked out once.
enum class LockChoice { KANA_OFF, KANA_ON, SHIFT_HELD };

const std::vector<platform::KeyPress>& presses(LockChoice choice) {
    static const auto compute = [](LockChoice which) {
        // The shift keys held are part of what a key is called when it has no name or character.
        constexpr std::uint8_t HELD =
            platform::SHIFT_STATUS_SHIFT | platform::SHIFT_STATUS_CTRL | platform::SHIFT_STATUS_GRPH;
        std::set<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> distinct;
        for (const auto& key : platform::pc98::allKeys()) {
            if (!platform::pc98::entersKeyBuffer(key.keyCode)) {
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
                const platform::KeyPress press = platform::pc98::keyPressFor(key.keyCode, status);
                distinct.emplace(press.scanCode, press.charCode, static_cast<std::uint8_t>(status & HELD));
            }
        }
        std::vector<platform::KeyPress> result;
        for (const auto& [scanCode, charCode, held] : distinct) {
            result.push_back({scanCode, charCode, held});
        }
        return result;
    };
    static const std::vector<platform::KeyPress> kanaOff = compute(LockChoice::KANA_OFF);
    static const std::vector<platform::KeyPress> kanaOn = compute(LockChoice::KANA_ON);
    static const std::vector<platform::KeyPress> shiftHeld = compute(LockChoice::SHIFT_HELD);
    switch (choice) {
        case LockChoice::KANA_OFF:
            return kanaOff;
        case LockChoice::KANA_ON:
            return kanaOn;
        case LockChoice::SHIFT_HELD:
            return shiftHeld;
    }
    return kanaOff;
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
    static const auto reporting = [] {
        std::array<std::optional<std::uint8_t>, 256> keys{};
        for (const auto& key : platform::pc98::allKeys()) {
            for (unsigned bits = 0; bits < 32; ++bits) {
                const std::uint8_t reported =
                    platform::pc98::reportedKeyCode(key.keyCode, static_cast<std::uint8_t>(bits));
                if (!keys[reported]) {
                    keys[reported] = key.keyCode;
                }
            }
        }
        return keys;
    }();
    if (code < 0 || code > 0xFF) {
        return std::nullopt;
    }
    return reporting[static_cast<std::size_t>(code)];
}

/// The text without the half-width spaces, tabs and full-width spaces (8140h) an editor leaves
/// around it, walked by Shift JIS characters so that a trail byte is never taken for a space.
std::string_view withoutBlanksAround(std::string_view sjis) {
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last character that is not blank
    bool leading = true;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto byte = static_cast<std::uint8_t>(sjis[i]);
        const std::size_t width = platform::isSjisLeadByte(byte) && i + 1 < sjis.size() ? 2 : 1;
        const bool blank = byte == ' ' || byte == '\t' ||
                           (width == 2 && byte == 0x81 && static_cast<std::uint8_t>(sjis[i + 1]) == 0x40);
        if (!blank) {
            if (leading) {
                begin = i;
                leading = false;
            }
            end = i + width;
        }
        i += width;
    }
    return leading ? std::string_view{} : sjis.substr(begin, end - begin);
}

/// The number a limit line means when it is written in full-width digits (８２４Fh…8258h, with
/// full-width spaces 8140h and minus 817Ch), as a Japanese input method types them; empty when
/// there are none or the line would still be no number.
std::string limitInHalfWidthDigits(std::string_view sjis) {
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
                halfWidth.append(sjis.substr(i, 2));
            }
            i += 2;
        } else {
            halfWidth += sjis[i++];
        }
    }
    const auto number = fullWidthDigit ? platform::parseCInteger(halfWidth, 10) : std::nullopt;
    return number ? std::to_string(number->value) : std::string{};
}

/// One key's codes with and without SHIFT or CTRL rightly share its name.
bool sameKey(std::int16_t a, std::int16_t b) {
    const auto keyA = keyReporting(a);
    return keyA && keyA == keyReporting(b);
}

}  // namespace

namespace {

const std::optional<reading::RomajiTable>& shippedRomajiTable() {
    static const std::optional<reading::RomajiTable> table = reading::loadShippedRomajiTable();
    return table;
}

}  // namespace

void checkWordQuestions(const QuestionFile& questions, const std::filesystem::path& file, Report& report) {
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
        if (!reading::typableByKanaInput(word->reading)) {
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

std::vector<std::string> answerableNames(const KeyNameTable& table, ChallengeKind kind) {
    const Announcements announcements(table);
    std::set<std::string> names;
    for (const auto& press : presses(kind == KIND_KANA ? LockChoice::KANA_ON : LockChoice::KANA_OFF)) {
        names.insert(announcements.textOf(press));
    }
    return {names.begin(), names.end()};
}

bool hasWayOut(const KeyNameTable& table) {
    // The announcement stops on Shift with a key it names ｴｽｹｰﾌﾟ, and on Shift+ESC itself when
    // no key has that name.
    if (!table.hasName(ESCAPE_KEY_NAME)) {
        return true;
    }
    const Announcements announcements(table);
    const auto& shifted = presses(LockChoice::SHIFT_HELD);
    return std::any_of(shifted.begin(), shifted.end(), [&](const platform::KeyPress& press) {
        return announcements.textOf(press) == ESCAPE_KEY_NAME;
    });
}

void checkKeyNames(const std::filesystem::path& file, KeyNameTable& table, Report& report) {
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
    if (!hasWayOut(table)) {
        report.findings.push_back(finding(Severity::BLOCKING, Problem::NO_WAY_OUT, file));
    }
}

std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const KeyNameTable& table, Report& report) {
    return checkQuestionFile(file, kind, answerableNames(table, kind), report);
}

std::optional<QuestionFile> checkQuestionFile(const std::filesystem::path& file, ChallengeKind kind,
                                              const std::vector<std::string>& names, Report& report) {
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
    // Without a number the limit of the challenge before stays; at start-up that is 0, so a
    // missing time limit cannot be passed by a learner who starts here.
    if (!questions.timeLimit) {
        Finding missing =
            finding(Severity::BLOCKING, Problem::TIME_LIMIT_MISSING, file, questions.timeLimitLine.line);
        missing.text2 = limitInHalfWidthDigits(questions.timeLimitLine.text);
        report.findings.push_back(missing);
    } else if (*questions.timeLimit < 0) {
        Finding negative =
            finding(Severity::BLOCKING, Problem::TIME_LIMIT_NEGATIVE, file, questions.timeLimitLine.line);
        negative.number = *questions.timeLimit;
        report.findings.push_back(negative);
    }
    if (!questions.errorLimit) {
        Finding missing =
            finding(Severity::WARNING, Problem::ERROR_LIMIT_MISSING, file, questions.errorLimitLine.line);
        missing.text2 = limitInHalfWidthDigits(questions.errorLimitLine.text);
        report.findings.push_back(missing);
    } else if (*questions.errorLimit < 0) {
        Finding negative =
            finding(Severity::BLOCKING, Problem::ERROR_LIMIT_NEGATIVE, file, questions.errorLimitLine.line);
        negative.number = *questions.errorLimit;
        report.findings.push_back(negative);
    }
    if (kind == KIND_WORDS) {
        checkWordQuestions(questions, file, report);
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
    if (questions.questions.empty()) {
        report.findings.push_back(finding(Severity::WARNING, Problem::NO_QUESTIONS, file));
    }
    return questions;
}

void explainKeyLabels(const KeyNameTable& table, Report& report) {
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
            names->second = answerableNames(table, finding.kind);
        }
        // Only a name a key really says in this challenge is worth telling.
        if (std::binary_search(names->second.begin(), names->second.end(), label->second)) {
            finding.hint = UnanswerableHint::NAME_MEANT;
            finding.text2 = label->second;
        }
    }
}

void explainNamesNotLoaded(const std::filesystem::path& keyNamesFile, const KeyNameTable& table,
                           Report& report) {
    const auto& stop = table.loadReport.stop;
    if (!stop) {
        return;
    }
    const auto text = platform::readTeacherTextFile(keyNamesFile);
    if (!text) {
        return;
    }
    // The records from the one that stopped loading on, read line by line as a teacher wrote them.
    std::map<std::string, std::size_t> notLoaded;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text->size();) {
        const std::size_t end = std::min(text->find('\n', start), text->size());
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        if (++lineNumber < stop->line) {
            continue;
        }
        platform::TextReader reader(line);
        std::vector<std::string_view> tokens;
        while (const auto token = reader.readToken()) {
            tokens.push_back(*token);
        }
        if (tokens.size() >= 6 && parseScanCode(tokens[0])) {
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
    const platform::TeacherFile read = platform::readTeacherFile(file);
    reportRead(read.status, read.content, file, Severity::WARNING, report);
}

Report checkDataFolder(const std::filesystem::path& folder, std::vector<CheckedLine>* spokenLines) {
    Report report;
    KeyNameTable table;
    checkKeyNames(folder / "ravik.dat", table, report);

    std::map<ChallengeKind, std::set<std::int16_t>> levels;
    std::vector<std::string> strayNames;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        LevelStore names;
        if (const auto parsed = learners::parseQuestionFileName(name);
            parsed && names.questionFileName(parsed->level, parsed->kind) == name) {
            levels[parsed->kind].insert(parsed->level);
        } else if (learners::looksLikeQuestionFileName(name)) {
            strayNames.push_back(name);
        }
    }
    std::sort(strayNames.begin(), strayNames.end());

    LevelStore names;
    if (!levels[KIND_WORDS].empty() && !shippedRomajiTable()) {
        Finding missing =
            finding(Severity::BLOCKING, Problem::ROMAJI_TABLE_MISSING, reading::ROMAJI_TABLE_FILE_NAME);
        missing.kind = KIND_WORDS;
        report.findings.push_back(missing);
    }
    for (const ChallengeKind kind : {KIND_ALPHABET, KIND_KANA, KIND_OTHER, KIND_WORDS}) {
        const std::set<std::int16_t>& present = levels[kind];
        if (!present.contains(1)) {
            Finding missing = finding(Severity::BLOCKING, Problem::NO_FIRST_LEVEL,
                                      folder / names.questionFileName(1, kind));
            missing.kind = kind;
            missing.text = names.questionFileName(1, kind);
            report.findings.push_back(missing);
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
                report.findings.push_back(gap);
                break;
            }
            expected = static_cast<std::int16_t>(level + 1);
        }
        const std::vector<std::string> answerable =
            kind == KIND_WORDS ? std::vector<std::string>{} : answerableNames(table, kind);
        for (const std::int16_t level : present) {
            const std::filesystem::path file = folder / names.questionFileName(level, kind);
            const auto questions = checkQuestionFile(file, kind, answerable, report);
            if (questions && spokenLines) {
                spokenLines->push_back({file.string(), questions->title.line, questions->title.text});
                for (const auto& question : questions->questions) {
                    spokenLines->push_back({file.string(), question.line, question.text});
                }
            }
        }
    }
    explainKeyLabels(table, report);
    explainNamesNotLoaded(folder / "ravik.dat", table, report);
    for (const auto& name : strayNames) {
        Finding stray = finding(Severity::WARNING, Problem::NEVER_OPENED, folder / name);
        if (const auto parsed = learners::parseQuestionFileName(name)) {
            stray.text2 = names.questionFileName(parsed->level, parsed->kind);
        }
        report.findings.push_back(stray);
    }
    for (const char* definitionFile : {"keydef98.def", "KEYFUNC.def"}) {
        if (std::filesystem::exists(folder / definitionFile, error)) {
            checkDefinitionFile(folder / definitionFile, report);
        }
    }
    return report;
}

}  // namespace lesson_check
