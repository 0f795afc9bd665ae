#pragma once
// A finished challenge changes two files: its record is appended to the history and its level
// file is replaced. Two writes cannot be one, so the result is first written whole to a small
// journal beside them (".pending-result": the level file's name and level, then the record's
// line), then the record and the level are written, then the journal is removed. A run killed
// anywhere in between leaves the journal, and the next start completes it: the record appended
// unless the history already ends with it, the level written. Level and history so agree after
// any kill: either neither changed or both did.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "learners/history.h"
#include "platform/result.h"

namespace learners {

constexpr const char* RESULT_JOURNAL_NAME = ".pending-result";

struct PendingResult {
    /// "ravika.lvl" and the others.
    std::string levelFile;
    std::int16_t level = 1;
    ChallengeRecord record;
};

/// The journal's bytes; and back (nothing when they are not a whole journal).
std::string journalText(const PendingResult& result);
std::optional<PendingResult> parseJournal(std::string_view text);

/// Writes the journal into the folder as a whole.
platform::Result<void> writeJournal(const std::filesystem::path& folder, const PendingResult& result);

/// Removes the folder's journal when it is for that level file: its level is written.
void settleJournal(const std::filesystem::path& folder, std::string_view levelFile);

/// How completing a folder's journal went.
struct JournalRecovery {
    /// There was a journal.
    bool found = false;
    /// The journal was whole: a result whose saving was cut short, saved now.
    bool whole = false;
    /// The record was missing from the history and is appended now.
    bool appendedRecord = false;
    /// Both files agree with the journal and it is removed.
    bool completed = false;
    /// Why not, when a journal was found and could not be completed (or could not be read).
    std::string error;
};

/// Completes the result a killed run left in the folder (see above). A journal that cannot be
/// read whole is one whose write never finished: it is removed, as nothing was changed after
/// it.
JournalRecovery completeJournal(const std::filesystem::path& folder);

}  // namespace learners
