#pragma once
// The learner's progress: one level in memory for the whole run, one small level file per
// challenge kind in the learner's folder (the current directory unless a learner was chosen),
// and the name of the question file for a level.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/save_failure_report.h"
#include "learners/challenge_kind.h"
#include "platform/atomic_file.h"

class ChallengeView;

/// Bytes of the one buffer that questionFileName fills.
constexpr std::size_t QUESTION_FILE_NAME_SIZE = 80;

class LevelStore {
  public:
    /// Moves a finished temporary file over the level file; true on success. The default is
    /// rename(2); a test passes one that fails to stop a write half way.
    using ReplaceFile = platform::MoveFile;

    LevelStore();
    explicit LevelStore(ReplaceFile replaceFile);

    /// The one level of the run: loaded by readLevel, raised by a passed challenge.
    std::int16_t currentLevel = 1;

    /// "RAVIKk%02d.MON" and the others, formatted into the one buffer that every call
    /// overwrites; the caller uses the name before the next call.
    const char* questionFileName(std::int16_t level, ChallengeKind kind);

    /// The folder of the level files: the learner's own, or "." (the data folder).
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    /// Where failures to save are reported; by default a report of this store's own.
    void reportFailuresTo(SaveFailureReport& report) { report_ = &report; }

    /// Sets currentLevel from the kind's level file when it holds an integer (strtol rules,
    /// sign and 0x / 0 prefixes; the low 16 bits are kept). A missing level file means a learner
    /// new to this kind: level 1. A file that exists but holds no integer changes nothing. A
    /// level of this kind that could not be saved in this run counts before the file.
    void readLevel(ChallengeKind kind);

    /// The level the next challenge of this kind starts at, as readLevel would set it, without
    /// changing currentLevel.
    std::int16_t storedLevel(ChallengeKind kind) const;

    /// Writes currentLevel in decimal, without a line break, to the kind's level file, never
    /// through a link (of the file or of a folder on the way). Something else than a regular
    /// file in its place (a link, a FIFO, a device) is replaced, never opened, and noted in the
    /// failure report. The file is replaced as a whole through a temporary file in the same
    /// directory, so it holds
    /// either the old or the new level whatever happens; when it cannot be written the level
    /// stays in memory only and the first such failure of the run is reported (spoken and to the
    /// diagnostics). True when the level was written.
    bool writeLevel(ChallengeKind kind);

    /// From now on nothing is written: every level is kept in memory only, without a report
    /// (the learner chose to go on while another program keeps this progress).
    void keepInMemoryOnly() { inMemoryOnly_ = true; }

    /// Level 1 in memory and in every kind's file, then the message saying so.
    void resetLevels(ChallengeView& view);

    /// "ravikk.lvl", "ravika.lvl", "raviko.lvl" or "ravikw.lvl".
    static const char* levelFileName(ChallengeKind kind);

  private:
    std::filesystem::path path(ChallengeKind kind) const;

    ReplaceFile replaceFile_;
    /// A test's replaceFile, used instead of a rename relative to the folder's descriptor.
    bool customReplace_ = false;
    std::filesystem::path folder_ = ".";
    /// Per kind, the level this run could not save, until a save succeeds.
    std::array<std::optional<std::int16_t>, CHALLENGE_KIND_COUNT> unsaved_{};
    bool inMemoryOnly_ = false;
    SaveFailureReport ownReport_;
    SaveFailureReport* report_ = &ownReport_;
    std::array<char, QUESTION_FILE_NAME_SIZE> questionFileNameBuffer_{};
};
