// The lesson checker's readers (the teacher-file decoding, the question-file reader, the
// key-name table and the checks over them) on files of any bytes. Input: one byte choosing the
// kind, the question file, then optionally the separator "\n#names\n" and a ravik.dat (else the
// shipped one). The seeds of fuzz_challenge and fuzz_key_names fit this form.
// What must hold: a file read as Shift JIS is the bytes as they are in text mode (a byte-order
// mark in front dropped); a file read as
// UTF-8 comes out as valid Shift JIS; every finding names a line of its file; a question is
// reported unanswerable exactly when no key press is announced by that name; the check gives the
// same findings twice.

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/c_text.h"
#include "app/lesson_check.h"
#include "app/level_store.h"
#include "fuzz_support.h"
#include "platform/sjis.h"
#include "platform/teacher_text.h"
#include "shipped_data.h"

namespace {

std::size_t lineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void checkDecoding(std::string_view raw) {
    const platform::TeacherText decoded = platform::decodeTeacherText(raw);
    if (decoded.encoding == platform::TeacherEncoding::SHIFT_JIS) {
        // The bytes as they are, but for a byte-order mark in front.
        std::string expected = platform::applyDosTextMode(raw);
        if (expected.starts_with("\xEF\xBB\xBF")) {
            expected.erase(0, 3);
        }
        FUZZ_CHECK(decoded.text == expected);
    } else {
        FUZZ_CHECK(platform::sjisToUtf8(decoded.text).find("\xEF\xBF\xBD") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    const ChallengeKind kinds[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER};
    const ChallengeKind kind = kinds[input.byte() % 3];
    const std::string_view questions = input.until("\n#names\n");
    const std::string_view names = input.rest();

    fuzz::privateDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::filesystem::remove_all(entry.path());
    }
    LevelStore levels;
    const std::string questionFile = levels.questionFileName(1, kind);
    fuzz::writeFile(questionFile, questions);
    if (names.empty()) {
        std::filesystem::copy_file(fuzz::shippedDataDirectory() / "ravik.dat", "ravik.dat");
    } else {
        fuzz::writeFile("ravik.dat", names);
    }
    checkDecoding(questions);
    checkDecoding(names);

    const lesson_check::Report report = lesson_check::checkDataFolder(".");
    const std::string namesText = platform::readTeacherTextFile("ravik.dat").value_or("");
    const std::string questionText = platform::readTeacherTextFile(questionFile).value_or("");
    for (const auto& finding : report.findings) {
        const std::filesystem::path file = std::filesystem::path(finding.file).filename();
        if (file == "ravik.dat") {
            FUZZ_CHECK(finding.line <= lineCount(namesText));
        } else if (file == questionFile) {
            FUZZ_CHECK(finding.line <= lineCount(questionText));
        }
    }

    // Unanswerable exactly when no key press is announced so: flagged at its line, or told with
    // the ravik.dat finding that caused it (folded into that one message).
    KeyNameTable table;
    table.loadKeyNames("ravik.dat");
    const auto answerable = lesson_check::answerableNames(table, kind);
    const QuestionFile file = loadQuestionFile(questionFile.c_str());
    // A file told to be UTF-16 or to end its lines in CR alone is told as that alone.
    const bool toldWhole = std::any_of(report.findings.begin(), report.findings.end(), [&](const auto& f) {
        return (f.problem == lesson_check::Problem::UTF16 ||
                f.problem == lesson_check::Problem::CR_LINE_ENDS) &&
               std::filesystem::path(f.file).filename() == questionFile;
    });
    std::size_t unflaggedUnanswerable = 0;
    for (const auto& question : toldWhole ? std::vector<QuestionLine>{} : file.questions) {
        const bool flagged = std::any_of(report.findings.begin(), report.findings.end(), [&](const auto& f) {
            return f.problem == lesson_check::Problem::UNANSWERABLE && f.line == question.line &&
                   f.text == question.text;
        });
        const bool known =
            std::binary_search(answerable.begin(), answerable.end(), std::string(cText(question.text)));
        FUZZ_CHECK(!(flagged && known));
        if (!flagged && !known) {
            ++unflaggedUnanswerable;
        }
    }
    std::size_t folded = 0;
    for (const auto& finding : report.findings) {
        folded += finding.folded;
    }
    FUZZ_CHECK(toldWhole || folded == unflaggedUnanswerable);

    FUZZ_CHECK(lesson_check::checkDataFolder(".").findings.size() == report.findings.size());
    return 0;
}
