/*
 * Moves the level between memory and the level files, one file per challenge kind. A level that
 * could not be written is remembered in unsaved_, which later reads consult before the file, so a
 * failed save does not set the learner back during the run. The next successful write of that kind
 * clears the entry.
 */
#include "app/level_store.h"

#include <cstdio>
#include <string>

#include "app/challenge_view.h"
#include "challenge_texts.h"
#include "learners/level_file.h"
#include "learners/question_file_name.h"
#include "learners/result_journal.h"
#include "platform/atomic_file.h"
#include "platform/own_file.h"
#include "platform/translation.h"

// customReplace_ stays false here, so writeLevel passes no replacer and this default is not used
// by it.
LevelStore::LevelStore() : replaceFile_(platform::renameFile) {}

LevelStore::LevelStore(ReplaceFile replaceFile)
    : replaceFile_(std::move(replaceFile)), customReplace_(true) {}

const char* LevelStore::levelFileName(ChallengeKind kind) {
    return learners::levelFileName(kind);
}

std::filesystem::path LevelStore::path(ChallengeKind kind) const {
    // In the data folder itself the bare name, as the level files were always opened.
    return folder_ == "." ? std::filesystem::path(levelFileName(kind)) : folder_ / levelFileName(kind);
}

const char* LevelStore::questionFileName(std::int16_t level, ChallengeKind kind) {
    // A name longer than 79 characters is cut, not written past the buffer.
    std::snprintf(questionFileNameBuffer_.data(), questionFileNameBuffer_.size(),
                  learners::questionFileFormat(kind), static_cast<int>(level));
    return questionFileNameBuffer_.data();
}

void LevelStore::readLevel(ChallengeKind kind) {
    currentLevel = storedLevel(kind);
}

std::int16_t LevelStore::storedLevel(ChallengeKind kind) const {
    if (const auto unsaved = unsaved_[static_cast<std::size_t>(kind)]) {
        return *unsaved;
    }
    const learners::StoredLevel stored = learners::readLevelFile(path(kind));
    // Only a missing file means level 1; one without an integer yields currentLevel, so readLevel
    // then changes nothing.
    if (stored.missing) {
        return 1;
    }
    return stored.level.value_or(currentLevel);
}

bool LevelStore::writeLevel(ChallengeKind kind) {
    const std::string target = path(kind).string();
    auto& unsaved = unsaved_[static_cast<std::size_t>(kind)];
    // Comes before any file access, and returns false without a report because nothing failed.
    if (inMemoryOnly_) {
        unsaved = currentLevel;
        return false;
    }
    const auto fail = [&](const char* reason) {
        unsaved = currentLevel;
        report_->report(cli::fillIn(trRavik("cannot save the level in %s: %s"), {target, reason}));
        return false;
    };
    const platform::OwnFileWrite written = platform::replaceOwnFile(
        folder_, levelFileName(kind), std::to_string(currentLevel), customReplace_ ? &replaceFile_ : nullptr);
    if (!written) {
        return fail(platform::describeFailure(written, trRavik("the file could not be replaced")).c_str());
    }
    // A replaced intruder is still a successful write: it is noted, and the steps below run as
    // usual.
    if (*written != platform::Intruder::NONE) {
        // Never opened, so nothing blocked and nothing was written through it.
        report_->note(cli::fillIn(trRavik("%s was %s, not a level file: it is replaced by the level file"),
                                  {target, learners::describeIntruder(*written)}));
    }
    // Reached only once the new file is in place. A leftover entry would hide the file from
    // storedLevel.
    unsaved.reset();
    learners::settleJournal(folder_, levelFileName(kind));
    return true;
}

void LevelStore::resetLevels(ChallengeView& view) {
    // Set first, because each writeLevel below writes currentLevel. A kind whose write fails still
    // starts at 1 in this run, through unsaved_.
    currentLevel = 1;
    writeLevel(KIND_KANA);
    writeLevel(KIND_ALPHABET);
    writeLevel(KIND_OTHER);
    writeLevel(KIND_WORDS);
    view.showMessage(challenge_texts::LEVELS_CLEARED_MESSAGE);
}
