#include "app/learner_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "app/challenge_recorder.h"
#include "app/console.h"
#include "app/level_store.h"
#include "app/save_failure_report.h"
#include "display/zoom_box.h"
#include "learners/learner_folders.h"
#include "learners/learner_name.h"
#include "learners/name_reading.h"
#include "learners/stale_temporaries.h"
#include "learners_texts.h"
#include "platform/sjis.h"
#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/romaji.h"
#include "speech/speak.h"

namespace {

/// A learner's name in the program's own encoding; the names were checked to convert.
std::string sjisName(const std::string& utf8) {
    return platform::utf8ToSjis(utf8).value_or("?");
}

char digitFor(std::size_t index) {
    return index == 9 ? '0' : static_cast<char>('1' + index);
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

std::size_t chooseLearner(Console& console, const std::vector<std::string>& names) {
    const std::size_t count = std::min(names.size(), CHOOSABLE_LEARNERS);
    for (;;) {
        // Size 2 leaves room for ten names of up to two rows each below the question.
        ZoomBox panel(2, 0, JBRect{1, 50, 639, 399});
        const auto rowBytes = static_cast<std::size_t>(panel.columns > 0 ? panel.columns : 1);
        // Each item starts a row of its own: spaces fill the row before it.
        const auto toRowEnd = [&](std::string& text) {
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

void LearnerSession::begin(Console& console, LevelStore& levels, ChallengeRecorder& recorder,
                           SaveFailureReport& failures) {
    const std::filesystem::path dataFolder = ".";
    learners::removeStaleLevelTemporaries(dataFolder);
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
        return;
    }
    if (const auto problem = learners::checkLearnerName(name_); problem != learners::NameProblem::NONE) {
        throw std::runtime_error(cli::fillIn(trRavik("learner \"%s\": %s"),
                                             {name_, trRavik(learners::describeNameProblem(problem))}));
    }
    std::filesystem::path folder = learners::learnersRoot(dataFolder) / name_;
    try {
        folder = learners::openLearner(dataFolder, name_).folder;
        learners::removeStaleLevelTemporaries(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        failures.report(cli::fillIn(trRavik("cannot make the learner's folder %s: %s"),
                                    {folder.string(), error.code().message()}));
    }
    levels.setFolder(folder);
    recorder.setFolder(folder);

    std::array<char, 96> greeting{};
    std::snprintf(greeting.data(), greeting.size(), learner_texts::LEARNER_CHOSEN_FORMAT.data(),
                  spokenLearnerName(name_).c_str());
    speak(greeting.data());
}
