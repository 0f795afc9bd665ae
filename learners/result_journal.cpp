/*
 * Keeps a finished result in a journal file until both the history and the level file hold it. The
 * saving run calls writeJournal before it touches either file and settleJournal once the level is
 * written; completeJournal redoes whatever a stopped run left open. Both of the latter read
 * through readJournalFile and parseJournal, so they agree on what counts as a whole journal. The
 * functions share no memory, just the journal in the learner's folder.
 */
#include "learners/result_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "learners/level_file.h"
#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/own_file.h"
#include "platform/translation.h"

namespace learners {

namespace {

/// A journal is one level and one bounded record.
constexpr std::size_t JOURNAL_MAX_BYTES = HISTORY_MAX_RECORD_BYTES + 64;

/// The journal's bytes, when it is a regular file that could be read whole.
std::optional<std::string> readJournalFile(const std::filesystem::path& file, bool& present) {
    present = false;
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO without a
    // writer from hanging the start.
    platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // Any failure other than ENOENT means something stands under that name, so the caller sees
        // it as present but without text.
        present = errno != ENOENT;
        return std::nullopt;
    }
    present = true;
    struct stat info {};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > JOURNAL_MAX_BYTES) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 here means the file became shorter after fstat; a partial text is not handed
        // on.
        if (n <= 0) {
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return text;
}

bool isLevelFileName(std::string_view name) {
    for (const ChallengeKind kind : {KIND_KANA, KIND_ALPHABET, KIND_OTHER}) {
        if (name == levelFileName(kind)) {
            return true;
        }
    }
    return false;
}

/// The record is in the history: as its last record, or (when the level could not be written
/// in that run and the run went on) further back.
bool historyHolds(const std::filesystem::path& historyFile, const ChallengeRecord& record) {
    // Tries the last record first, where an interrupted save normally left it, and scans the whole
    // history only when that differs.
    if (readLastRecord(historyFile) == record) {
        return true;
    }
    bool found = false;
    scanHistory(historyFile, [&](ChallengeRecord&& read) { found = found || read == record; });
    return found;
}

}  // namespace

std::string journalText(const PendingResult& result) {
    // Gives for example "ravika.lvl 7", a newline, then the record's line. parseJournal requires a
    // newline at the very end, so reading back relies on toJsonLine supplying it.
    return result.levelFile + " " + std::to_string(result.level) + "\n" + toJsonLine(result.record);
}

std::optional<PendingResult> parseJournal(std::string_view text) {
    const std::size_t firstEnd = text.find('\n');
    // The closing newline shows that the text was not cut off within the record's line.
    if (firstEnd == std::string_view::npos || !text.ends_with('\n')) {
        return std::nullopt;
    }
    const std::string_view first = text.substr(0, firstEnd);
    const std::size_t space = first.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    PendingResult result;
    result.levelFile = std::string(first.substr(0, space));
    const std::string_view number = first.substr(space + 1);
    int level = 0;
    // from_chars skips no spaces and takes no plus sign. Comparing end with the end of the number
    // also refuses trailing characters, as in "7x".
    const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (problem != std::errc{} || end != number.data() + number.size() || level < INT16_MIN ||
        level > INT16_MAX || !isLevelFileName(result.levelFile)) {
        return std::nullopt;
    }
    result.level = static_cast<std::int16_t>(level);
    // Drops the first line and the final newline. If the text has just one newline, the start
    // equals text.size(), which substr allows, and the line is empty.
    const std::string_view line = text.substr(firstEnd + 1, text.size() - firstEnd - 2);
    auto record = parseJsonLine(line);
    if (!record) {
        return std::nullopt;
    }
    result.record = std::move(*record);
    return result;
}

platform::Result<void> writeJournal(const std::filesystem::path& folder, const PendingResult& result) {
    const auto file = folder / RESULT_JOURNAL_NAME;
    const platform::OwnFileWrite written =
        platform::replaceOwnFile(folder, RESULT_JOURNAL_NAME, journalText(result));
    if (!written) {
        return platform::fail(
            cli::fillIn(trRavik("cannot write %s"), {file.string()}) + ": " +
                platform::describeFailure(written, trRavik("the file could not be replaced")),
            written.failure().errorNumber);
    }
    return {};
}

void settleJournal(const std::filesystem::path& folder, std::string_view levelFile) {
    const auto file = folder / RESULT_JOURNAL_NAME;
    bool present = false;
    const auto text = readJournalFile(file, present);
    if (!present) {
        return;
    }
    // A readable journal for another level file stays, because that result may still be unsaved.
    // One that does not parse names no level file and is removed like a matching one.
    if (const auto pending = text ? parseJournal(*text) : std::nullopt;
        pending && pending->levelFile != levelFile) {
        return;
    }
    if (::unlink(file.c_str()) == 0) {
        // Syncs the folder so that the removal itself survives a power loss and a settled journal
        // does not reappear.
        platform::syncFolder(folder);
    }
}

JournalRecovery completeJournal(const std::filesystem::path& folder) {
    JournalRecovery recovery;
    const auto file = folder / RESULT_JOURNAL_NAME;
    bool present = false;
    const auto text = readJournalFile(file, present);
    recovery.found = present;
    if (!present) {
        return recovery;
    }
    const auto pending = text ? parseJournal(*text) : std::nullopt;
    if (pending) {
        recovery.whole = true;
        const auto historyFile = folder / HISTORY_FILE_NAME;
        // Makes the recovery repeatable: if an earlier attempt stopped after appending, the record
        // is found and not added twice.
        if (!historyHolds(historyFile, pending->record)) {
            if (const auto appended = appendRecord(historyFile, pending->record); !appended) {
                recovery.error = appended.failure().message;
                // Returning with the journal still in place lets the next call try again; the same
                // holds when the level cannot be written.
                return recovery;
            }
            recovery.appendedRecord = true;
        }
        const auto levelFile = folder / pending->levelFile;
        // Written even if the level file is already up to date, since storing the same number
        // again changes nothing.
        const platform::OwnFileWrite written =
            platform::replaceOwnFile(folder, pending->levelFile, std::to_string(pending->level));
        if (!written) {
            recovery.error =
                cli::fillIn(trRavik("cannot save the level in %s: %s"),
                            {levelFile.string(),
                             platform::describeFailure(written, trRavik("the file could not be replaced"))});
            return recovery;
        }
    }
    // A journal that is not whole was never finished: nothing after it was written.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        recovery.error =
            cli::fillIn(trRavik("cannot remove %s"), {file.string()}) + ": " + std::strerror(errno);
        return recovery;
    }
    platform::syncFolder(folder);
    // Also reached for a journal that did not parse, once it is removed, so a caller must look at
    // whole to know whether a result was saved.
    recovery.completed = true;
    return recovery;
}

}  // namespace learners
