#include "app/challenge.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/level_store.h"
#include "challenge_texts.h"
#include "platform/dos_text.h"

namespace {

constexpr std::int16_t WRONG_ANSWER_EFFECT = 8;
constexpr std::int16_t RIGHT_ANSWER_EFFECT = 19;

/// One line as the line buffer holds it: a NUL byte read from the file ends the text there.
std::string readQuestionLine(platform::TextReader& reader) {
    std::string line = reader.readLine(QUESTION_LINE_MAX_BYTES);
    if (const auto nul = line.find('\0'); nul != std::string::npos) {
        line.resize(nul);
    }
    return line;
}

/// A "%d" scan of a line: the limit changes only when the line starts with a number.
void scanLimit(std::string_view line, std::int16_t& limit) {
    if (const auto number = platform::parseCInteger(line, 10)) {
        limit = platform::low16(number->value);
    }
}

std::int16_t increment(std::int16_t value) {
    return platform::low16(static_cast<std::int64_t>(value) + 1);
}

}  // namespace

std::string formatStatistics(std::int16_t askedCount, std::int16_t wrongCount, std::int16_t rightCount,
                             std::int16_t elapsedSeconds, std::int16_t errorLimit, std::int16_t timeLimit) {
    std::int16_t rate = 0;
    if (askedCount != 0) {
        const std::int16_t hundredTimesRight = platform::low16(static_cast<std::int64_t>(rightCount) * 100);
        rate = platform::low16(static_cast<std::int64_t>(hundredTimesRight) / askedCount);
    }
    std::array<char, 128> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), challenge_texts::STATISTICS_FORMAT.data(),
                                     static_cast<int>(askedCount), static_cast<int>(wrongCount),
                                     static_cast<int>(rate), static_cast<int>(elapsedSeconds),
                                     static_cast<int>(errorLimit), static_cast<int>(timeLimit));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void Challenge::runChallenge(ChallengeKind kind) {
    wrongCount = 0;
    rightCount = 0;
    askedCount = 0;
    announcer_.announceMode = AnnounceMode::MODE_CHALLENGE;
    view_.showTitle();
    view_.showMessage(challenge_texts::CHALLENGE_START_MESSAGE);
    levels_.readLevel(kind);

    std::array<char, CHALLENGE_LINE_SIZE> lineBuffer{};
    const int messageLength =
        std::snprintf(lineBuffer.data(), lineBuffer.size(), challenge_texts::LEVEL_MESSAGE_FORMAT.data(),
                      static_cast<int>(levels_.currentLevel));
    view_.showMessage(std::string_view(lineBuffer.data(), static_cast<std::size_t>(messageLength)));

    const auto fileText = platform::readDosTextFile(levels_.questionFileName(levels_.currentLevel, kind));
    if (!fileText) {
        // Only a learner who passed the level before has come to the end of the curriculum.
        const std::int16_t level = levels_.currentLevel;
        if (level > 1 &&
            platform::readDosTextFile(levels_.questionFileName(static_cast<std::int16_t>(level - 1), kind))) {
            throw NoMoreQuestions{};
        }
        reportMissingQuestionFile(kind);
        return;
    }
    platform::TextReader reader(*fileText);

    view_.showHeader(readQuestionLine(reader));
    scanLimit(readQuestionLine(reader), timeLimit);
    scanLimit(readQuestionLine(reader), errorLimit);
    view_.showMessage(challenge_texts::CHALLENGE_GO_MESSAGE);

    const std::int64_t startSeconds = clock_.nowSeconds();
    for (;;) {
        const std::string expected = readQuestionLine(reader);
        view_.hideQuestion();
        if (expected.empty()) {
            break;
        }
        view_.showQuestion(expected);
        for (;;) {
            const std::int16_t result = announcer_.announceKey(std::string_view(expected));
            if (result == ANNOUNCE_REPEAT) {
                view_.repeatQuestion(expected);
                continue;
            }
            askedCount = increment(askedCount);
            if (result == ANNOUNCE_ABORT) {
                view_.showMessage(challenge_texts::CHALLENGE_ABORTED_MESSAGE);
                return;
            }
            if (result == ANNOUNCE_RIGHT) {
                view_.playEffect(RIGHT_ANSWER_EFFECT);
                rightCount = increment(rightCount);
                break;
            }
            wrongCount = increment(wrongCount);
            view_.playEffect(WRONG_ANSWER_EFFECT);
        }
        if (reader.eof()) {
            break;
        }
    }
    const std::int64_t endSeconds = clock_.nowSeconds();

    view_.showMessage(challenge_texts::CHALLENGE_RESULTS_MESSAGE);
    view_.hideKeyPanels();
    view_.hideHeader();
    view_.clearScreen();

    elapsedSeconds = platform::low16(endSeconds - startSeconds);
    view_.showStatistics(
        formatStatistics(askedCount, wrongCount, rightCount, elapsedSeconds, errorLimit, timeLimit));

    const bool passed = elapsedSeconds <= timeLimit && wrongCount <= errorLimit;
    if (passed) {
        levels_.currentLevel = increment(levels_.currentLevel);
    }
    view_.showVerdict(passed);
    levels_.writeLevel(kind);

    view_.waitForEscape();
    view_.hideVerdict();
    view_.hideStatistics();
}

void Challenge::reportMissingQuestionFile(ChallengeKind kind) {
    const std::int16_t level = levels_.currentLevel;
    const std::string missing = levels_.questionFileName(level, kind);
    std::array<char, CHALLENGE_LINE_SIZE> lineBuffer{};
    std::snprintf(lineBuffer.data(), lineBuffer.size(), challenge_texts::QUESTION_FILE_MISSING_FORMAT.data(),
                  missing.c_str());
    view_.showMessage(lineBuffer.data(), challenge_texts::QUESTION_FILE_MISSING_SPOKEN);
    if (level == 1) {
        diagnostics_ << "ravik: " << missing
                     << ": no question file for level 1 of this challenge: the installation is incomplete\n";
    } else {
        diagnostics_ << "ravik: " << missing << ": no question file for level " << level
                     << ", and the level before it was never passed (a gap in the question files?)\n";
    }
    diagnostics_.flush();
}
