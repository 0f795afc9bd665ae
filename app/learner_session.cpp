#include "app/learner_session.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

#include "app/challenge_recorder.h"
#include "app/console.h"
#include "app/level_store.h"
#include "app/save_failure_report.h"
#include "display/zoom_box.h"
#include "learners/file_lock.h"
#include "learners/learner_folders.h"
#include "learners/learner_name.h"
#include "learners/name_reading.h"
#include "learners/result_journal.h"
#include "learners/stale_temporaries.h"
#include "learners_texts.h"
#include "platform/own_file.h"
#include "platform/sjis.h"
#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/romaji.h"
#include "speech/speak.h"

namespace {

/// A learner's name in the program's own encoding; the names were checked to convert.
std::string sjisName(const std::string& utf8) {
    // The fallback keeps the text non-empty should the conversion give nothing.
    return platform::utf8ToSjis(utf8).value_or("?");
}

// Index 0 gives '1', index 8 gives '9' and index 9 gives '0', so the index must stay below
// CHOOSABLE_LEARNERS.
char digitFor(std::size_t index) {
    return index == 9 ? '0' : static_cast<char>('1' + index);
}

/// A challenge's result that a killed run left half written is completed before anything is
/// read: its record and its level then agree.
void completeInterruptedResult(const std::filesystem::path& folder, SaveFailureReport& failures) {
    const learners::JournalRecovery recovery = learners::completeJournal(folder);
    if (recovery.found && !recovery.completed) {
        failures.report(
            cli::fillIn(trRavik("cannot complete the last challenge's result: %s"), {recovery.error}));
    } else if (recovery.whole) {
        std::fprintf(stderr, "ravik: %s\n",
                     cli::fillIn(trRavik("%s: the last challenge's result, cut short while it was saved, is "
                                         "saved now"),
                                 {(folder / learners::RESULT_JOURNAL_NAME).string()})
                         .c_str());
    }
}

}  // namespace

std::string spokenLearnerName(const std::string& utf8) {
    // A reading the teacher wrote down comes first; a name in Latin letters is read as the
    // romaji it is (taro as タロ), word by word, and only a word that is not romaji is spelt.
    if (const auto given = learners::givenNameReading(learners::learnersRoot(".") / utf8)) {
        return sjisName(reading::toKatakana(platform::decodeUtf8(*given)));
    }
    std::string read;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find(' ', start);
        if (end == std::string::npos) {
            end = utf8.size();
        }
        const std::string word = utf8.substr(start, end - start);
        read += reading::romajiToKatakana(word).value_or(word);
        if (end < utf8.size()) {
            read += ' ';
        }
        start = end + 1;
    }
    return sjisName(reading::toKatakana(platform::decodeUtf8(read)));
}

// Needs at least one name: with none, no digit could match and the loop would not end. Names past
// the tenth are neither shown nor spoken.
std::size_t chooseLearner(Console& console, const std::vector<std::string>& names) {
    const std::size_t count = std::min(names.size(), CHOOSABLE_LEARNERS);
    for (;;) {
        // Size 2 leaves room for ten names of up to two rows each below the question.
        ZoomBox panel(2, 0, JBRect{1, 50, 639, 399});
        // At least 1, because the row length is a divisor below.
        const auto rowBytes = static_cast<std::size_t>(panel.columns > 0 ? panel.columns : 1);
        // Each item starts a row of its own: spaces fill the row before it.
        const auto toRowEnd = [&](std::string& text) {
            // Bytes are counted as columns. With rows of 40, a text of 45 bytes gets 35 spaces;
            // one of 40 gets none, thanks to the outer remainder.
            text.append((rowBytes - text.size() % rowBytes) % rowBytes, ' ');
        };
        std::string shown(learner_texts::CHOOSE_LEARNER_TEXT);
        std::string spoken = shown;
        for (std::size_t i = 0; i < count; ++i) {
            toRowEnd(shown);
            shown += std::string(" ") + digitFor(i) + " " + sjisName(names[i]);
            spoken +=
                std::string("\x81\x41") + digitFor(i) + " " + spokenLearnerName(names[i]);  // 、 between
        }
        panel.centre();
        panel.putString(shown);
        speak(spoken);
        const std::uint8_t character = console.getConsoleChar();
        for (std::size_t i = 0; i < count; ++i) {
            if (character == static_cast<std::uint8_t>(digitFor(i))) {
                return i;
            }
        }
    }
}

platform::Result<bool> LearnerSession::begin(Console& console, LevelStore& levels,
                                             ChallengeRecorder& recorder, SaveFailureReport& failures) {
    const std::filesystem::path dataFolder = ".";
    learners::removeStaleLevelTemporaries(dataFolder);
    // A take-over that a killed run left half done is finished whoever starts, so that the
    // progress is never split between the data folder and a learner's folder.
    if (const auto finished = learners::finishInterruptedTakeOver(dataFolder); !finished) {
        failures.report(
            cli::fillIn(trRavik("cannot finish moving the progress into the learner's folder: %s"),
                        {finished.failure().message}));
    }
    name_ = requested_;
    if (name_.empty()) {
        const auto names = learners::listLearners(dataFolder);
        if (names.size() == 1) {
            name_ = names.front();
        } else if (names.size() > 1) {
            name_ = names[chooseLearner(console, names)];
        }
    }
    if (name_.empty()) {
        if (!lockFolder(console, dataFolder, levels, recorder)) {
            return false;
        }
        if (saving_) {
            completeInterruptedResult(dataFolder, failures);
        }
        return true;
    }
    if (const auto problem = learners::checkLearnerName(name_); problem != learners::NameProblem::NONE) {
        return platform::fail(cli::fillIn(trRavik("learner \"%s\": %s"),
                                          {name_, trRavik(learners::describeNameProblem(problem))}));
    }
    if (const auto alike = learners::learnerNamedAlike(dataFolder, name_)) {
        return platform::fail(cli::fillIn(
            trRavik("learner \"%s\": the learner \"%s\" has a name that is shown and spoken alike"),
            {name_, *alike}));
    }
    std::filesystem::path folder = learners::learnersRoot(dataFolder) / name_;
    if (const auto opened = learners::openLearner(dataFolder, name_)) {
        folder = opened->folder;
        learners::removeStaleLevelTemporaries(folder);
    } else {
        if (opened.failure().cause == learners::OpenFailed::IN_USE) {
            failures.report(
                cli::fillIn(trRavik("%s: the data folder's progress is in use by another RAVIK program; "
                                    "it moves into this learner's folder at a start after that one "
                                    "has ended"),
                            {folder.string()}));
        } else {
            failures.report(cli::fillIn(trRavik("cannot make the learner's folder %s: %s"),
                                        {folder.string(), opened.failure().message}));
        }
    }
    levels.setFolder(folder);
    recorder.setFolder(folder);
    // The folder, and learners/ above it, must be folders of this data folder: a symbolic link
    // there would put the progress (or replace files) somewhere else.
    if (const int fd = platform::openFolderNoFollow(folder); fd >= 0) {
        ::close(fd);
    } else if (errno == ELOOP || errno == ENOTDIR) {
        failures.report(
            cli::fillIn(trRavik("%s is not a folder of the data folder (a symbolic link?), and no link is "
                                "followed"),
                        {folder.string()}));
        levels.keepInMemoryOnly();
        recorder.keepInMemoryOnly();
        saving_ = false;
    }
    if (!lockFolder(console, folder, levels, recorder)) {
        return false;
    }
    // Only the program that keeps this progress completes what a killed one left.
    if (saving_) {
        completeInterruptedResult(folder, failures);
    }

    std::array<char, 96> greeting{};
    std::snprintf(greeting.data(), greeting.size(), learner_texts::LEARNER_CHOSEN_FORMAT.data(),
                  spokenLearnerName(name_).c_str());
    speak(greeting.data());
    return true;
}

bool LearnerSession::lockFolder(Console& console, const std::filesystem::path& folder, LevelStore& levels,
                                ChallengeRecorder& recorder) {
    auto locked = learners::FileLock::lock(folder / learners::LEARNER_LOCK_NAME, false);
    if (locked) {
        lock_.emplace(std::move(locked).value());
        return true;
    }
    if (const auto& failure = locked.failure(); failure.cause == learners::FileLock::Failed::FAILED) {
        // A folder that cannot take the lock file (read-only) cannot take the progress either,
        // which is said when it is saved; a file system without locks still saves.
        const int error = failure.errorNumber;
        if (error != EROFS && error != EACCES && error != ENOSPC && error != EDQUOT && error != ENOENT &&
            error != ENOTDIR) {
            std::fprintf(stderr, "ravik: %s\n",
                         cli::fillIn(trRavik("%s; a second program for this learner would not be noticed"),
                                     {failure.message})
                             .c_str());
        }
        return true;
    }
    std::array<char, 96> who{};
    if (name_.empty()) {
        std::snprintf(who.data(), who.size(), "%s", learner_texts::SUMMARY_YOUR.data());
    } else {
        std::snprintf(who.data(), who.size(), learner_texts::SUMMARY_NAMED_FORMAT.data(),
                      spokenLearnerName(name_).c_str());
    }
    std::fprintf(
        stderr, "ravik: %s\n",
        cli::fillIn(trRavik("the progress in %s is in use by another RAVIK program: press ESC to end, or "
                            "the space bar to go on without saving anything"),
                    {folder.string()})
            .c_str());
    std::array<char, 256> question{};
    std::snprintf(question.data(), question.size(), learner_texts::LEARNER_IN_USE_FORMAT.data(), who.data());
    for (;;) {
        ZoomBox panel(2, 0, JBRect{1, 50, 639, 399});
        panel.centre();
        panel.putString(question.data());
        speak(question.data());
        const std::uint8_t character = console.getConsoleChar();
        if (character == 0x1B) {
            return false;
        }
        if (character == ' ') {
            saving_ = false;
            levels.keepInMemoryOnly();
            recorder.keepInMemoryOnly();
            speak(learner_texts::LEARNER_IN_USE_UNSAVED);
            return true;
        }
    }
}
