#include "app/challenge_recorder.h"

#include "platform/dos_text.h"
#include "platform/sjis.h"
#include "platform/translation.h"

void ChallengeRecorder::challengeStarted(ChallengeKind kind, std::int16_t level,
                                         std::string_view questionFile, std::int16_t timeLimit,
                                         std::int16_t errorLimit) {
    learners::ChallengeRecord record;
    record.kind = kind;
    record.level = level;
    record.questionFile = platform::sjisToUtf8(questionFile);
    record.timeLimit = timeLimit;
    record.errorLimit = errorLimit;
    running_ = std::move(record);
}

void ChallengeRecorder::questionShown(std::string_view text) {
    if (!running_) {
        return;
    }
    questionStart_ = clock_.nowSeconds();
    if (running_->items.empty()) {
        firstQuestionShown_ = questionStart_;
    }
    running_->items.push_back({platform::sjisToUtf8(text), {}, 0});
    running_->questions = static_cast<int>(running_->items.size());
}

void ChallengeRecorder::keyAnswered() {
    if (!running_ || running_->items.empty()) {
        return;
    }
    auto& question = running_->items.back();
    question.keys.push_back({platform::sjisToUtf8(announcer_.lastKeyText()), announcer_.lastKeyCode()});
    question.seconds = clock_.nowSeconds() - questionStart_;
}

void ChallengeRecorder::wordKeyTyped(std::string_view keyText, std::uint8_t keyCode, bool right) {
    if (!running_ || running_->items.empty()) {
        return;
    }
    auto& word = running_->items.back();
    const learners::KeyPressRecord key{platform::sjisToUtf8(keyText), keyCode};
    word.keys.push_back(key);
    word.seconds = clock_.nowSeconds() - questionStart_;
    auto& details = running_->wordDetails;
    details.resize(running_->items.size());
    if (!right) {
        details.back().wrongKeys.push_back(key);
    }
}

void ChallengeRecorder::wordTyped(std::string_view reading, int kanaCount) {
    if (!running_ || running_->items.empty()) {
        return;
    }
    auto& word = running_->items.back();
    word.seconds = clock_.nowSeconds() - questionStart_;
    auto& details = running_->wordDetails;
    details.resize(running_->items.size());
    details.back().reading = platform::sjisToUtf8(reading);
    details.back().secondsPerKana = kanaCount > 0 ? static_cast<double>(word.seconds) / kanaCount : 0.0;
}

void ChallengeRecorder::challengeAborted(const ChallengeTotals& totals) {
    end(totals, learners::Outcome::ABORT);
}

void ChallengeRecorder::challengeFinished(const ChallengeTotals& totals, bool passed) {
    end(totals, passed ? learners::Outcome::PASS : learners::Outcome::FAIL);
}

void ChallengeRecorder::abandonIfRunning(const ChallengeTotals& totals) {
    // Cut by closing the window: the challenge never worked out its time, so the record keeps
    // the seconds since the first question, as far as the learner came.
    ChallengeTotals cut = totals;
    if (running_ && !running_->items.empty() && cut.elapsedSeconds == 0) {
        cut.elapsedSeconds = platform::low16(clock_.nowSeconds() - firstQuestionShown_);
    }
    end(cut, learners::Outcome::ABORT);
}

void ChallengeRecorder::end(const ChallengeTotals& totals, learners::Outcome outcome) {
    if (!running_) {
        return;
    }
    learners::ChallengeRecord record = std::move(*running_);
    running_.reset();
    record.time = clock_.nowSeconds();
    record.utcOffsetMinutes = learners::localUtcOffsetMinutes(record.time);
    record.asked = totals.askedCount;
    record.wrong = totals.wrongCount;
    record.rate = totals.rate;
    record.seconds = totals.elapsedSeconds;
    record.timeLimit = totals.timeLimit;
    record.errorLimit = totals.errorLimit;
    record.kanaPerMinute = totals.kanaPerMinute;
    record.outcome = outcome;
    std::string error;
    if (!learners::appendRecord(historyFile(), record, error)) {
        failures_.report(cli::fillIn(trRavik("cannot save the challenge's record: %s"), {error}));
    }
    lastOfRun_ = std::move(record);
}

std::optional<learners::ChallengeRecord> ChallengeRecorder::lastRecord() const {
    if (lastOfRun_) {
        return lastOfRun_;
    }
    return learners::readLastRecord(historyFile());
}
