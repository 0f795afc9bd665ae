#include "app/challenge_recorder.h"

#include <cstdio>
#include <system_error>

#include "learners/level_file.h"
#include "learners/result_journal.h"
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
    itemsFull_ = false;
    keysKept_ = 0;
}

void ChallengeRecorder::questionShown(std::string_view text) {
    if (!running_) {
        return;
    }
    questionStart_ = clock_.nowSeconds();
    if (running_->questions == 0) {
        firstQuestionShown_ = questionStart_;
    }
    ++running_->questions;
    // A record is bounded: beyond its limits the questions are counted, not listed.
    itemsFull_ = running_->items.size() >= learners::HISTORY_MAX_ITEMS;
    if (!itemsFull_) {
        running_->items.push_back({platform::sjisToUtf8(text), {}, 0});
    }
}

void ChallengeRecorder::keyAnswered() {
    if (!running_ || running_->items.empty() || itemsFull_) {
        return;
    }
    auto& question = running_->items.back();
    question.seconds = clock_.nowSeconds() - questionStart_;
    if (keysKept_ >= learners::HISTORY_MAX_KEYS) {
        return;
    }
    ++keysKept_;
    question.keys.push_back({platform::sjisToUtf8(announcer_.lastKeyText()), announcer_.lastKeyCode()});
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
    if (inMemoryOnly_) {
        lastOfRun_ = std::move(record);
        return;
    }
    if (outcome != learners::Outcome::ABORT && hasLevels(record.kind)) {
        // The level file is written next (by the level store, which settles the journal); a run
        // killed before that is completed from the journal at the next start.
        learners::PendingResult pending;
        pending.levelFile = learners::levelFileName(record.kind);
        pending.level = outcome == learners::Outcome::PASS ? platform::low16(std::int64_t{record.level} + 1)
                                                           : static_cast<std::int16_t>(record.level);
        pending.record = record;
        // Without a journal the two files are still written, one after the other: a failure
        // here only loses the repair after a kill, and the record's own write tells its failure.
        (void)learners::writeJournal(folder_, pending);
    }
    if (const auto appended = learners::appendRecord(historyFile(), record); !appended) {
        failures_.report(
            cli::fillIn(trRavik("cannot save the challenge's record: %s"), {appended.failure().message}));
    }
    lastOfRun_ = std::move(record);
}

std::optional<learners::ChallengeRecord> ChallengeRecorder::lastRecord() const {
    if (lastOfRun_) {
        return lastOfRun_;
    }
    // Something that is not a file where the history should be is told once: "no record yet"
    // alone would hide it.
    std::error_code error;
    const auto type = std::filesystem::symlink_status(historyFile(), error).type();
    if (!toldUnreadable_ && type != std::filesystem::file_type::not_found &&
        type != std::filesystem::file_type::regular && type != std::filesystem::file_type::none) {
        toldUnreadable_ = true;
        learners::HistoryScan scan;
        scan.problem = learners::HistoryProblem::NOT_A_FILE;
        std::fprintf(stderr, "ravik: %s\n", learners::describeHistoryScan(historyFile(), scan).c_str());
    }
    return learners::readLastRecord(historyFile());
}
