#pragma once
// Keeps the learner's history: one record per finished or abandoned challenge, appended to
// history.jsonl in the learner's folder as the challenge ends.

#include <filesystem>
#include <optional>
#include <string>

#include "app/challenge_observer.h"
#include "app/key_announcer.h"
#include "app/save_failure_report.h"
#include "learners/history.h"
#include "platform/calendar_clock.h"
#include "platform/diagnostics.h"

class ChallengeRecorder final : public ChallengeObserver {
  public:
    /// announcer: the key announcement whose keys a challenge reads, for their names and codes.
    /// diagnostics: told of a history that is not a file.
    ChallengeRecorder(platform::CalendarClock& clock, const KeyAnnouncer& announcer,
                      SaveFailureReport& failures, platform::Diagnostics& diagnostics)
        : clock_(clock), announcer_(announcer), failures_(failures), diagnostics_(diagnostics) {}

    /// The folder of the history file: the learner's own, or "." (the data folder).
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    std::filesystem::path historyFile() const { return folder_ / learners::HISTORY_FILE_NAME; }

    void challengeStarted(ChallengeKind kind, std::int16_t level, std::string_view questionFile,
                          std::int16_t timeLimit, std::int16_t errorLimit) override;
    void questionShown(std::string_view text) override;
    void keyAnswered() override;
    void wordKeyTyped(std::string_view keyText, std::uint8_t keyCode, bool right) override;
    void wordTyped(std::string_view reading, int kanaCount) override;
    void challengeAborted(const ChallengeTotals& totals) override;
    void challengeFinished(const ChallengeTotals& totals, bool passed) override;

    /// The program is being switched off during a challenge: it is recorded as abandoned with
    /// the counters it had.
    void abandonIfRunning(const ChallengeTotals& totals);

    /// From now on no record is written; the last one is kept in memory.
    void keepInMemoryOnly() { inMemoryOnly_ = true; }

    /// The last record of this learner: the history's, or this run's when it could not be saved.
    std::optional<learners::ChallengeRecord> lastRecord() const;

  private:
    void end(const ChallengeTotals& totals, learners::Outcome outcome);

    platform::CalendarClock& clock_;
    const KeyAnnouncer& announcer_;
    SaveFailureReport& failures_;
    platform::Diagnostics& diagnostics_;
    std::filesystem::path folder_ = ".";
    std::optional<learners::ChallengeRecord> running_;
    std::optional<learners::ChallengeRecord> lastOfRun_;
    std::int64_t questionStart_ = 0;
    std::int64_t firstQuestionShown_ = 0;
    /// The running record holds as many questions, or keys, as a record may.
    bool itemsFull_ = false;
    bool inMemoryOnly_ = false;
    mutable bool toldUnreadable_ = false;
    std::size_t keysKept_ = 0;
};
