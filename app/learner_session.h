#pragma once
// Whose progress this run keeps: the learner named on the command line, the one chosen by digit
// at start-up when the data folder has several, the only one, or none (the data folder's own
// level files and history, as without learners).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "learners/file_lock.h"
#include "platform/result.h"

class Console;
class LevelStore;
class ChallengeRecorder;
class SaveFailureReport;

/// A learner's name (UTF-8) as it is spoken, in Shift JIS: hiragana become katakana, so that a
/// name is read as a name and not as words (はなこ alone would be read ワナコ, は as a particle).
std::string spokenLearnerName(const std::string& utf8);

/// The learners a digit can pick at start-up: 1 … 9, then 0 for the tenth.
constexpr std::size_t CHOOSABLE_LEARNERS = 10;

/// Shows and speaks the numbered names (UTF-8) and waits for a digit that picks one; any other
/// key says them again. Returns the index of the learner picked.
std::size_t chooseLearner(Console& console, const std::vector<std::string>& names);

class LearnerSession {
  public:
    /// requested: the name given with --learner (UTF-8), or empty.
    explicit LearnerSession(std::string requested) : requested_(std::move(requested)) {}

    /// Settles the learner (asking when needed), makes their folder and moves the data folder's
    /// progress into it for the first learner, removes stale temporaries and points the level
    /// store and the recorder at the folder. A failure for a name that is not valid, or that is
    /// shown and spoken like another learner's. A folder that cannot be made (a read-only data
    /// folder) is reported like a level that cannot be saved, and the run goes on from level 1
    /// with nothing saved.
    ///
    /// One program per learner: the learner's folder (the data folder without learners) is
    /// locked for the run. When another program holds it, that is said and written to standard
    /// error, and the learner chooses: ESC ends the program (false), the space bar goes on with
    /// nothing saved (true).
    platform::Result<bool> begin(Console& console, LevelStore& levels, ChallengeRecorder& recorder,
                                 SaveFailureReport& failures);

    /// The learner's name (UTF-8); empty without learners.
    const std::string& name() const { return name_; }

  private:
    /// False: the learner chose to end.
    bool lockFolder(Console& console, const std::filesystem::path& folder, LevelStore& levels,
                    ChallengeRecorder& recorder);

    std::string requested_;
    std::string name_;
    std::optional<learners::FileLock> lock_;
    /// False once this run keeps everything in memory (another program has the progress).
    bool saving_ = true;
};
