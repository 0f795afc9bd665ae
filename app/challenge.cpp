/*
 * Runs one graded round of questions, either from the question file of the learner's level or from
 * a ready-made drill, and turns the answers into counts, a time and a pass or fail. Both entry
 * points zero the counters, announce the start, hand their questions to one shared loop and then
 * show the statistics. The loop yields the elapsed seconds, or nothing after a stop, and by then
 * the stop has been recorded and announced, so callers just return. The counters are members,
 * which lets a stop at any point report them as they stand. The observer, the answer listener and
 * the word asker may each be null and are tested before use.
 */
#include "app/challenge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/level_store.h"
#include "app/question_file.h"
#include "challenge_texts.h"
#include "drill_texts.h"
#include "platform/dos_text.h"
#include "platform/translation.h"

namespace {

constexpr std::int16_t WRONG_ANSWER_EFFECT = 8;
constexpr std::int16_t RIGHT_ANSWER_EFFECT = 19;

// The sum is formed in 64 bits and then brought back to 16 by low16, so counters and the level
// follow the same 16-bit rule as the rate.
std::int16_t increment(std::int16_t value) {
    return platform::low16(static_cast<std::int64_t>(value) + 1);
}

}  // namespace

// The division drops the fraction: 7 right of 9 asked gives 700 / 9 = 77. The product is reduced
// to 16 bits before the division, so it is exact up to 327 right answers (32700); from 328 on it
// no longer fits.
std::int16_t correctRate(std::int16_t askedCount, std::int16_t rightCount) {
    if (askedCount == 0) {
        return 0;
    }
    const std::int16_t hundredTimesRight = platform::low16(static_cast<std::int64_t>(rightCount) * 100);
    return platform::low16(static_cast<std::int64_t>(hundredTimesRight) / askedCount);
}

// rightCount is not printed; it only feeds the rate. The argument order must match the format:
// asked, wrong, rate, seconds, error limit, time limit. The error limit comes before the time
// limit here, the reverse of ChallengeTotals.
std::string formatStatistics(std::int16_t askedCount, std::int16_t wrongCount, std::int16_t rightCount,
                             std::int16_t elapsedSeconds, std::int16_t errorLimit, std::int16_t timeLimit) {
    const std::int16_t rate = correctRate(askedCount, rightCount);
    std::array<char, 128> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), challenge_texts::STATISTICS_FORMAT.data(),
                                     static_cast<int>(askedCount), static_cast<int>(wrongCount),
                                     static_cast<int>(rate), static_cast<int>(elapsedSeconds),
                                     static_cast<int>(errorLimit), static_cast<int>(timeLimit));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// 45 kana in 40 seconds give 2700 / 40 = 67, the fraction dropped. Zero or negative seconds count
// as 1, which keeps the division defined, and the result is capped at 32767 instead of wrapping.
std::int16_t kanaPerMinute(int kana, std::int16_t elapsedSeconds) {
    const std::int64_t seconds = std::max<std::int64_t>(elapsedSeconds, 1);
    return platform::low16(std::min<std::int64_t>(static_cast<std::int64_t>(kana) * 60 / seconds, 32767));
}

// The rate and the speed are derived at the moment of the call, so the result fits the counters
// even in the middle of a challenge. kanaCount stays 0 unless words are asked, which gives the
// other kinds a speed of 0.
ChallengeTotals Challenge::totals(std::int16_t elapsed) const {
    return ChallengeTotals{askedCount,
                           wrongCount,
                           correctRate(askedCount, rightCount),
                           elapsed,
                           timeLimit,
                           errorLimit,
                           kanaCount > 0 ? kanaPerMinute(kanaCount, elapsed) : std::int16_t{0}};
}

// A word adds all its keys at once: 7 keys with 2 wrong raise asked by 7, wrong by 2 and right by
// 5. The counters are updated before the abort is looked at, so the totals that stop() passes on
// include the keys of the unfinished word; its kana are not added.
bool Challenge::askWord(const std::string& line, std::int64_t startSeconds) {
    if (words_ == nullptr) {
        return true;
    }
    const WordAnswer answer = words_->askWord(line, observer_, answers_);
    askedCount = platform::low16(static_cast<std::int64_t>(askedCount) + answer.keys);
    wrongCount = platform::low16(static_cast<std::int64_t>(wrongCount) + answer.wrongKeys);
    rightCount = platform::low16(static_cast<std::int64_t>(rightCount) + answer.keys - answer.wrongKeys);
    if (answer.aborted) {
        if (answers_ != nullptr) {
            // An empty progress clears the word's state, which the end of the question loop does
            // only when no word was aborted.
            answers_->wordProgress({});
        }
        stop(platform::low16(clock_.nowSeconds() - startSeconds));
        return false;
    }
    kanaCount += answer.kana;
    return true;
}

// The counters must be final before this call, since the observer gets its totals here, ahead of
// the message.
void Challenge::stop(std::int16_t elapsedSeconds) {
    if (observer_ != nullptr) {
        observer_->challengeAborted(totals(elapsedSeconds));
    }
    view_.showMessage(challenge_texts::CHALLENGE_ABORTED_MESSAGE);
}

// The limits are not reset here: the caller sets them afterwards, and a question file without them
// relies on the old values.
void Challenge::begin(std::string_view startMessage) {
    wrongCount = 0;
    rightCount = 0;
    askedCount = 0;
    kanaCount = 0;
    announcer_.announceMode = AnnounceMode::MODE_CHALLENGE;
    view_.showTitle();
    view_.showMessage(startMessage);
}

void Challenge::runChallenge(ChallengeKind kind) {
    begin(challenge_texts::CHALLENGE_START_MESSAGE);
    // Has to come before the first use of currentLevel, which names both the level message and the
    // question file.
    levels_.readLevel(kind);

    std::array<char, CHALLENGE_LINE_SIZE> lineBuffer{};
    const int messageLength =
        std::snprintf(lineBuffer.data(), lineBuffer.size(), challenge_texts::LEVEL_MESSAGE_FORMAT.data(),
                      static_cast<int>(levels_.currentLevel));
    view_.showMessage(std::string_view(lineBuffer.data(), static_cast<std::size_t>(messageLength)));

    const std::string questionFile = levels_.questionFileName(levels_.currentLevel, kind);
    const QuestionFile questions = loadQuestionFile(questionFile.c_str());
    if (questions.status != platform::FileReadStatus::READ) {
        // Only a learner who passed the last level that exists has come to the end of the
        // curriculum; a missing level with a later one behind it is a gap in the files.
        const std::int16_t level = levels_.currentLevel;
        // With level 5 missing, this holds when level 4 can be read and none of levels 6 to 99 has
        // a file. A file that exists but cannot be read has another status and goes to the report
        // below. Level 1 has no level before it that could have been passed.
        if (questions.status == platform::FileReadStatus::CANNOT_OPEN && level > 1 &&
            loadQuestionFile(levels_.questionFileName(static_cast<std::int16_t>(level - 1), kind)).status ==
                platform::FileReadStatus::READ &&
            !laterLevelWithQuestions(level, kind)) {
            throw NoMoreQuestions{};
        }
        reportMissingQuestionFile(kind, questions.status);
        return;
    }

    // Lines 2 and 3 without a number leave the limits of the challenge before in force.
    timeLimit = questions.timeLimit.value_or(timeLimit);
    errorLimit = questions.errorLimit.value_or(errorLimit);
    if (questions.questions.empty()) {
        // A lesson without a question is an installation fault like a missing file: passing it
        // would give the level away.
        reportEmptyQuestionFile(kind);
        return;
    }
    view_.showHeader(questions.title.text);
    if (kind == KIND_KANA) {
        view_.tellKanaLockKey();
    }
    if (kind == KIND_WORDS && words_ != nullptr) {
        words_->beginChallenge();
    }
    view_.showMessage(challenge_texts::CHALLENGE_GO_MESSAGE);
    if (observer_ != nullptr) {
        // Told only after the missing and empty cases have returned, so a challenge that never
        // asked anything starts no record.
        observer_->challengeStarted(kind, levels_.currentLevel, questionFile, timeLimit, errorLimit);
    }

    const std::optional<std::int16_t> elapsed =
        askQuestions(questions.questions, questions.lastQuestionEndsFile, kind == KIND_WORDS);
    if (!elapsed) {
        return;
    }

    elapsedSeconds = *elapsed;
    // Both limits are inclusive: with a limit of 60 seconds and 3 errors, exactly 60 seconds and 3
    // wrong answers pass, while 61 seconds or a fourth error fail.
    const bool passed = elapsedSeconds <= timeLimit && wrongCount <= errorLimit;
    if (passed) {
        levels_.currentLevel = increment(levels_.currentLevel);
    }
    // Saved as soon as it is decided, before a word of the results: a window closed or a
    // program killed while they are spoken keeps the level won and the real result. The
    // record (with the level, in one journal) goes first; the level file settles it.
    if (observer_ != nullptr) {
        observer_->challengeFinished(totals(elapsedSeconds), passed);
    }
    // Written after a fail too, with the level unchanged: the recorder journals a fail as well as
    // a pass, and this write settles it.
    levels_.writeLevel(kind);

    showResults();
    view_.showStatistics(
        formatStatistics(askedCount, wrongCount, rightCount, elapsedSeconds, errorLimit, timeLimit));
    // A key may skip the rest of the statistics, never the verdict after them.
    view_.waitUntilHeard();
    if (answers_ != nullptr) {
        answers_->verdictFollows();
    }
    view_.showVerdict(passed);
    if (kind == KIND_WORDS) {
        const int speed = kanaPerMinute(kanaCount, elapsedSeconds);
        std::array<char, CHALLENGE_LINE_SIZE> drawn{};
        std::array<char, CHALLENGE_LINE_SIZE> spoken{};
        const int drawnLength = std::snprintf(drawn.data(), drawn.size(),
                                              challenge_texts::KANA_PER_MINUTE_DRAWN_FORMAT.data(), speed);
        const int spokenLength = std::snprintf(spoken.data(), spoken.size(),
                                               challenge_texts::KANA_PER_MINUTE_FORMAT.data(), speed);
        view_.showKanaPerMinute(std::string_view(drawn.data(), static_cast<std::size_t>(drawnLength)),
                                std::string_view(spoken.data(), static_cast<std::size_t>(spokenLength)));
    }

    view_.waitForEscape();
    view_.hideVerdict();
    view_.hideStatistics();
}

// Differs from a challenge in its ending: the pass or fail goes to the observer alone, the level
// store is not touched, and the statistics panel is left up. Level 0 and an empty file name stand
// in the record because a drill has neither.
bool Challenge::runDrill(const DrillQuestions& drill) {
    begin(drill_texts::DRILL_START_MESSAGE);
    view_.showHeader(drill.title);
    timeLimit = drill.timeLimit;
    errorLimit = drill.errorLimit;
    view_.showMessage(challenge_texts::CHALLENGE_GO_MESSAGE);
    if (observer_ != nullptr) {
        observer_->challengeStarted(KIND_DRILL, 0, "", timeLimit, errorLimit);
    }
    const std::optional<std::int16_t> elapsed = askQuestions(drill.questions, true);
    if (!elapsed) {
        return false;
    }
    elapsedSeconds = *elapsed;
    // Recorded before the results are said, as a challenge's.
    if (observer_ != nullptr) {
        observer_->challengeFinished(totals(elapsedSeconds),
                                     elapsedSeconds <= timeLimit && wrongCount <= errorLimit);
    }
    showResults();
    view_.showStatistics(
        formatStatistics(askedCount, wrongCount, rightCount, elapsedSeconds, errorLimit, timeLimit));
    return true;
}

// The two flags shape the loop. With two questions, hideQuestion runs before each and once more
// after the last, unless lastQuestionEndsFile is set; then the last question stays on the screen
// until the results clear it.
std::optional<std::int16_t> Challenge::askQuestions(const std::vector<QuestionLine>& questions,
                                                    bool lastQuestionEndsFile, bool words) {
    if (!repeatChordTold_) {
        view_.tellRepeatChord();
        repeatChordTold_ = true;
    }
    // The first question is asked once the introduction has been heard: a key pressed during it
    // only skips to the question, and the time counts from there. Shift+ESC stops here as it
    // would at any question.
    if (view_.waitUntilHeard() == SpeechEnd::STOPPED) {
        stop(0);
        return std::nullopt;
    }
    // Read after the introduction has been waited for, so listening to it costs the learner no
    // time.
    const std::int64_t startSeconds = clock_.nowSeconds();
    for (std::size_t next = 0;; ++next) {
        // A last question that ran into the end of the file is followed by no further read;
        // otherwise reading the next line (a question, or the empty line after the last one)
        // takes the question off the screen.
        if (next == questions.size() && lastQuestionEndsFile) {
            break;
        }
        view_.hideQuestion();
        if (next == questions.size()) {
            break;
        }
        const std::string& expected = questions[next].text;
        if (words) {
            if (!askWord(expected, startSeconds)) {
                // askWord has already called stop(), so a second call here would record and
                // announce the abort twice.
                return std::nullopt;
            }
            continue;
        }
        view_.showQuestion(expected);
        if (answers_ != nullptr) {
            answers_->questionAsked(expected);
        }
        if (observer_ != nullptr) {
            observer_->questionShown(expected);
        }
        // A wrong answer asks for the same key again without showing the question anew; only a
        // right answer or an abort leaves this loop.
        for (;;) {
            const std::int16_t result = announcer_.announceKey(std::string_view(expected));
            if (result == ANNOUNCE_REPEAT) {
                view_.repeatQuestion(expected);
                // Skips the counting below, so hearing the question again is no attempt.
                continue;
            }
            // Counted before the abort test, so Shift+ESC is an attempt that is neither right nor
            // wrong: one wrong and two right answers followed by it give 4 asked and a rate of 200
            // / 4 = 50.
            askedCount = increment(askedCount);
            if (result == ANNOUNCE_ABORT) {
                stop(platform::low16(clock_.nowSeconds() - startSeconds));
                return std::nullopt;
            }
            if (observer_ != nullptr) {
                // Must come before the next announceKey: the recorder takes the key's name and
                // code from the announcer's last key.
                observer_->keyAnswered();
            }
            if (answers_ != nullptr) {
                answers_->answerJudged(result == ANNOUNCE_RIGHT ? platform::AnswerVerdict::RIGHT
                                                                : platform::AnswerVerdict::WRONG);
            }
            if (result == ANNOUNCE_RIGHT) {
                view_.playEffect(RIGHT_ANSWER_EFFECT);
                rightCount = increment(rightCount);
                break;
            }
            wrongCount = increment(wrongCount);
            view_.playEffect(WRONG_ANSWER_EFFECT);
        }
    }
    if (words && answers_ != nullptr) {
        // The last word's state leaves the braille line with the words.
        answers_->wordProgress({});
    }
    return platform::low16(clock_.nowSeconds() - startSeconds);
}

// The listener is told before the message, so it knows that what follows belongs to the results
// and not to a question.
void Challenge::showResults() {
    if (answers_ != nullptr) {
        answers_->resultsFollow();
    }
    view_.showMessage(challenge_texts::CHALLENGE_RESULTS_MESSAGE);
    view_.hideKeyPanels();
    view_.hideHeader();
    view_.clearScreen();
}

// The learner gets a short message, drawn with the file name and spoken without it; the
// diagnostics get the reason. The cases are tried in order: an unreadable file first, then a gap,
// so a missing level 1 with a level 2 present is reported as a gap and not as an incomplete
// installation.
void Challenge::reportMissingQuestionFile(ChallengeKind kind, platform::FileReadStatus status) {
    const std::int16_t level = levels_.currentLevel;
    const std::string missing = levels_.questionFileName(level, kind);
    std::array<char, CHALLENGE_LINE_SIZE> lineBuffer{};
    std::snprintf(lineBuffer.data(), lineBuffer.size(), challenge_texts::QUESTION_FILE_MISSING_FORMAT.data(),
                  missing.c_str());
    view_.showMessage(lineBuffer.data(), challenge_texts::QUESTION_FILE_MISSING_SPOKEN);
    const std::string levelText = std::to_string(level);
    std::string why;
    if (status != platform::FileReadStatus::CANNOT_OPEN) {
        why = cli::fillIn(trRavik("the question file for level %s cannot be read (not a regular file, too "
                                  "large, or a read error)"),
                          {levelText});
    } else if (const auto later = laterLevelWithQuestions(level, kind)) {
        why = cli::fillIn(
            trRavik("no question file for level %s, although level %s has one (a gap in the question files)"),
            {levelText, std::to_string(*later)});
    } else if (level == 1) {
        why = trRavik("no question file for level 1 of this challenge: the installation is incomplete");
    } else {
        why =
            cli::fillIn(trRavik("no question file for level %s, and the level before it was never passed (a "
                                "gap in the question files?)"),
                        {levelText});
    }
    diagnostics_.report(missing + ": " + why);
}

void Challenge::reportEmptyQuestionFile(ChallengeKind kind) {
    const std::string empty = levels_.questionFileName(levels_.currentLevel, kind);
    std::array<char, CHALLENGE_LINE_SIZE> lineBuffer{};
    std::snprintf(lineBuffer.data(), lineBuffer.size(), challenge_texts::QUESTION_FILE_EMPTY_FORMAT.data(),
                  empty.c_str());
    view_.showMessage(lineBuffer.data(), challenge_texts::QUESTION_FILE_EMPTY_SPOKEN);
    diagnostics_.report(
        empty + ": " +
        cli::fillIn(trRavik("the question file for level %s holds no question; the level stays"),
                    {std::to_string(levels_.currentLevel)}));
}

// Looks only for existence, not for readable content. From level 5 with files for 8 and 9 it
// returns 8; from level 99 the loop does not run. A negative level is raised to 0, so the search
// starts at 1.
std::optional<std::int16_t> Challenge::laterLevelWithQuestions(std::int16_t level, ChallengeKind kind) {
    constexpr std::int16_t HIGHEST_LEVEL = 99;
    for (std::int16_t later = static_cast<std::int16_t>(std::max<int>(level, 0) + 1); later <= HIGHEST_LEVEL;
         ++later) {
        // Takes the overload that does not throw: a path that cannot be examined counts as absent
        // and the search goes on.
        std::error_code ignored;
        if (std::filesystem::exists(levels_.questionFileName(later, kind), ignored)) {
            return later;
        }
    }
    return std::nullopt;
}
