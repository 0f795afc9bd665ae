#pragma once
// A question file as a challenge reads it: line 1 the title, line 2 the time limit, line 3 the
// error limit, then one expected key name a line up to the first empty line or the end. Every
// line is read as the line buffer reads it (78 bytes at most; the rest of a longer line is the
// next line; a NUL byte ends the text of its line). The challenge and the lesson checker both
// read through here, so what the checker reports is what a learner meets.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/teacher_text.h"

/// Bytes of the line buffer; a question file line is read into it like fgets does.
constexpr std::size_t CHALLENGE_LINE_SIZE = 80;
/// Bytes that one read of a question file line takes at most; the rest is the next line.
constexpr std::size_t QUESTION_LINE_MAX_BYTES = CHALLENGE_LINE_SIZE - 2;

/// One line as the challenge reads it, with the line of the file it starts on (from 1).
struct QuestionLine {
    std::string text;
    std::size_t line = 0;
    bool continued = false;  ///< the rest of a line that was cut after 78 bytes
};

/// A line of the file that is too long for one read.
struct LongLine {
    std::size_t line;
    std::size_t bytes;
};

struct QuestionFile {
    platform::FileReadStatus status = platform::FileReadStatus::CANNOT_OPEN;
    platform::TeacherText file;  ///< encoding and conversion notes (its text is left empty)
    QuestionLine title;
    QuestionLine timeLimitLine;
    QuestionLine errorLimitLine;
    /// The "%d" value of lines 2 and 3 (low 16 bits), or nothing when the line starts with no
    /// number: the limit of the challenge before then stays in force.
    std::optional<std::int16_t> timeLimit;
    std::optional<std::int16_t> errorLimit;
    std::vector<QuestionLine> questions;
    /// The read of the last question ran into the end of the file, so no line is read after it.
    bool lastQuestionEndsFile = false;
    /// Lines of 78 bytes or more: a longer one is cut, and after one of exactly 78 bytes its
    /// line end is read as an empty line.
    std::vector<LongLine> longLines;
    /// The empty line that ended the questions while more text followed it, which is then never
    /// asked.
    std::optional<std::size_t> endedEarlyAtLine;
};

/// Reads question-file text that is already Shift JIS in text mode.
QuestionFile parseQuestionFile(std::string_view text);

/// Reads and decodes a question file (Shift JIS or UTF-8) by its bare name.
QuestionFile loadQuestionFile(const char* fileName);
