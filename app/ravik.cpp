#include "app/ravik.h"

#include "app/free_practice.h"
#include "app/progress_summary.h"
#include "app/startup_check.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "sound/tune.h"
#include "speech/speak.h"

Ravik::Ravik(platform::Machine& machine, const settings::Settings& settings,
             platform::Diagnostics& diagnostics, const ProgramListeners& listeners)
    : keyboard_(keyboard::KeyboardProfile::of(keyboard::keyboardNamedBy(settings.keyboard))),
      saveFailures_(&diagnostics),
      console_(machine.keys, &machine.events, listeners.input),
      panels_(console_, settings.colours, settings.magnifiedKey, keyboard_),
      announcer_(machine.keys, panels_, keyNames_, keyboard_, listeners.input),
      lockAnnouncer_(announcer_),
      recorder_(machine.clock, announcer_, saveFailures_, diagnostics),
      learner_(settings.learner, diagnostics),
      romaji_(reading::loadShippedRomajiTable().value_or(reading::RomajiTable{})),
      wordTyper_(machine.keys, panels_, panels_, keyNames_, romaji_, keyboard_, listeners.input),
      challenge_(panels_, announcer_, levels_, machine.clock, diagnostics, &recorder_, listeners.answers),
      drill_(panels_, challenge_, levels_, recorder_, machine.clock),
      clock_(machine.clock),
      diagnostics_(diagnostics) {
    levels_.reportFailuresTo(saveFailures_);
    challenge_.setWordAsker(&wordTyper_);
    machine.keys.setLockListener(&lockAnnouncer_);
    keys_ = &machine.keys;
}

Ravik::~Ravik() {
    keys_->setLockListener(nullptr);
}

namespace {

/// Records, on the way out of a challenge, one that has not ended (nothing when it has).
struct RecordIfLeft {
    RecordIfLeft(ChallengeRecorder& recorderToTell, const Challenge& challengeToWatch)
        : recorder(recorderToTell), challenge(challengeToWatch) {}
    RecordIfLeft(const RecordIfLeft&) = delete;
    RecordIfLeft& operator=(const RecordIfLeft&) = delete;
    ~RecordIfLeft() {
        try {
            recorder.abandonIfRunning(challenge.totals(0));
        } catch (...) {
            // Unwinding already: a record that cannot even be made is not worth ending for.
        }
    }
    ChallengeRecorder& recorder;
    const Challenge& challenge;
};

}  // namespace

void Ravik::speakProgressSummary() {
    panels_.showProgress(
        progressSummary(levels_, recorder_.lastRecord(), learner_.name(), keyboard_.hasKanaLock()));
}

platform::Result<void> Ravik::run(std::string_view startPath) {
    recordProgramDirectory(startPath);
    setSoundEnabled(1);
    panels_.showTitle();
    if (keepColours_) {
        keepColours_(panels_.askForHighContrast());
    }
    // Without a table every key is announced by its fallback text.
    keyNames_.loadKeyNames();
    // What would stop a learner goes to ravik.log for the teacher, and is told in one message.
    runStartupCheck(panels_, clock_, diagnostics_, keyboard_);
    const auto begun = learner_.begin(console_, levels_, recorder_, saveFailures_);
    if (!begun) {
        return begun.failure();
    }
    if (!*begun) {
        // Another program keeps this learner's progress, and the learner chose to end.
        return {};
    }

    for (;;) {
        const std::uint8_t choice = panels_.runMenu();
        ChallengeKind kind;
        switch (choice) {
            case '1':
                freePractice(panels_, announcer_);
                continue;
            case '2':
                kind = KIND_ALPHABET;
                break;
            case '3':
                // A keyboard without a カナ lock cannot type a kana question's answer.
                if (!keyboard_.hasKanaLock()) {
                    panels_.sayNoKanaLock();
                    continue;
                }
                kind = KIND_KANA;
                break;
            case '4':
                kind = KIND_OTHER;
                break;
            case WORDS_CHALLENGE_KEY:
                kind = KIND_WORDS;
                break;
            case '5':
                panels_.sayFarewell();
                return {};
            case '?':
                // One stray Shift+/ must not wipe every level: the learner confirms with a second.
                if (panels_.confirmLevelReset()) {
                    levels_.resetLevels(panels_);
                }
                continue;
            case PROGRESS_SUMMARY_KEY:
                speakProgressSummary();
                continue;
            case DRILL_KEY: {
                const RecordIfLeft recordIfLeft(recorder_, challenge_);
                if (drill_.run(console_) != Drill::Next::FIRST_CHALLENGE) {
                    continue;
                }
                // No history yet: the learner took the first challenge instead.
                kind = KIND_ALPHABET;
                break;
            }
            default:
                // Any other key: the loop shows and speaks the menu again. With the kana lock on
                // (left on after the kana challenge) the digits type kana, which a learner who
                // cannot see the lock would never find out.
                if (console_.lastCharTypedWithKanaLock()) {
                    panels_.sayKanaLockIsOn();
                }
                continue;
        }
        // A challenge left by an exception (the window closed) is recorded as stopped.
        const RecordIfLeft recordIfLeft(recorder_, challenge_);
        try {
            challenge_.runChallenge(kind);
        } catch (const NoMoreQuestions&) {
            // The learner has passed the last level: the program says goodbye with the closing
            // panel. Anything else thrown is a fault and goes on to the caller.
            panels_.showEnding();
            return {};
        }
    }
}
