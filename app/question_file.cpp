/*
 * Turns the text of a question file into a QuestionFile: title, time limit and error limit lines
 * first, then questions up to an empty line or the end. The text is gone over twice, once to
 * measure its lines and once to read them through LineSource, which gives each piece its line
 * number. Loading adds the file read around this, or returns only the cause when reading fails.
 */
#include "app/question_file.h"

#include "platform/dos_text.h"

namespace {

/// Reads lines and knows where each starts in the file.
class LineSource {
  public:
    explicit LineSource(std::string_view text) : text_(text), reader_(text) {}

    QuestionLine next() {
        QuestionLine line;
        // Taken before the read, which moves the position on.
        const std::size_t start = reader_.position();
        line.line = lineAt(start);
        // A piece that starts after any byte but a newline continues the line before it. In
        // "AB\nCD" the read at 3 finds the newline at 2 and so begins a new line.
        line.continued = start > 0 && start <= text_.size() && text_[start - 1] != '\n';
        line.text = reader_.readLine(QUESTION_LINE_MAX_BYTES);
        // Text stops at the first zero byte; a question line that begins with one counts as empty
        // and ends the questions.
        if (const auto nul = line.text.find('\0'); nul != std::string::npos) {
            line.text.resize(nul);
        }
        return line;
    }

    bool eof() const { return reader_.eof(); }
    std::string_view rest() const { return reader_.rest(); }

  private:
    std::size_t lineAt(std::size_t position) {
        for (; counted_ < position; ++counted_) {
            if (text_[counted_] == '\n') {
                ++line_;
            }
        }
        return line_;
    }

    std::string_view text_;
    platform::TextReader reader_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

/// A "%d" scan: a value only when the line starts with a number.
std::optional<std::int16_t> scanLimit(std::string_view line) {
    if (const auto number = platform::parseCInteger(line, 10)) {
        return platform::low16(number->value);
    }
    // No value, rather than 0, keeps a line without a number apart from one that says 0.
    return std::nullopt;
}

bool onlySpace(std::string_view text) {
    for (const char byte : text) {
        if (!platform::isCSpace(static_cast<unsigned char>(byte))) {
            return false;
        }
    }
    return true;
}

}  // namespace

QuestionFile parseQuestionFile(std::string_view text) {
    QuestionFile file;
    file.status = platform::FileReadStatus::READ;

    std::size_t lineNumber = 1;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = text.size();
        }
        // The length leaves out the newline, and a line of exactly the maximum is already listed.
        if (end - start >= QUESTION_LINE_MAX_BYTES) {
            file.longLines.push_back({lineNumber, end - start});
        }
        if (last) {
            break;
        }
        start = end + 1;
        ++lineNumber;
    }

    LineSource source(text);
    file.title = source.next();
    file.timeLimitLine = source.next();
    file.timeLimit = scanLimit(file.timeLimitLine.text);
    file.errorLimitLine = source.next();
    file.errorLimit = scanLimit(file.errorLimitLine.text);
    // The question loop: an empty line ends it, and so does a line that ran into the end.
    for (;;) {
        QuestionLine question = source.next();
        if (question.text.empty()) {
            // Blank lines at the end are no early end; only something other than space after the
            // empty line is reported.
            if (!source.eof() && !onlySpace(source.rest())) {
                file.endedEarlyAtLine = question.line;
            }
            break;
        }
        file.questions.push_back(std::move(question));
        if (source.eof()) {
            file.lastQuestionEndsFile = true;
            break;
        }
    }
    return file;
}

QuestionFile loadQuestionFile(const char* fileName) {
    platform::FileRead<platform::TeacherText> read = platform::readTeacherFile(fileName);
    if (!read) {
        QuestionFile file;
        file.status = read.failure().cause;
        return file;
    }
    QuestionFile file = parseQuestionFile(read->text);
    // The parsed lines hold their own copies, so the text can go, but only after parsing.
    read->text.clear();
    file.file = std::move(read).value();
    return file;
}
