#pragma once
// The application: its state and the entry function.

#include <functional>
#include <string_view>

#include "app/challenge.h"
#include "app/challenge_recorder.h"
#include "app/console.h"
#include "app/drill.h"
#include "app/key_announcer.h"
#include "app/key_name_table.h"
#include "app/learner_session.h"
#include "app/level_store.h"
#include "app/lock_announcer.h"
#include "app/menu_choices.h"
#include "app/panels.h"
#include "app/program_listeners.h"
#include "app/ravik_keys.h"
#include "app/save_failure_report.h"
#include "app/word_typer.h"
#include "keyboard/keyboard_profile.h"
#include "platform/diagnostics.h"
#include "platform/machine.h"
#include "platform/result.h"
#include "reading/romaji_table.h"
#include "settings/settings.h"

class Ravik {
  public:
    /// settings: the colour set of every panel, the learner this program keeps the progress
    /// of, and the learner's keyboard (auto is the PC-9801 keyboard here: main resolves it). diagnostics:
    /// where faults the learner is told about are also reported for whoever looks after the installation.
    /// listeners: who else is told what the program does; each must outlive the program.
    Ravik(platform::Machine& machine, const settings::Settings& settings, platform::Diagnostics& diagnostics,
          const ProgramListeners& listeners = {});

    /// The entry function: start-up, then the main menu until the farewell or the closing
    /// panel. The service objects must exist while it runs. A learner that cannot be played
    /// (a name shown and spoken like another learner's) is a failure for the caller to report;
    /// so is every exception but the end of the questions, which leaves it: a fault is never
    /// shown as the closing panel.
    platform::Result<void> run(std::string_view startPath);

    ~Ravik();
    Ravik(const Ravik&) = delete;
    Ravik& operator=(const Ravik&) = delete;

    /// Before the menu, once the title is shown, the learner is asked whether to use the
    /// high-contrast colours (a new data folder whose settings choose no colours); the answer
    /// goes to keep, to be remembered for the next start.
    void askColoursFirst(std::function<void(settings::ColourSet)> keep) { keepColours_ = std::move(keep); }

  private:
    void speakProgressSummary();

    /// The learner's keyboard, first: the panels, the announcer and the word typer are built on it.
    const keyboard::KeyboardProfile& keyboard_;
    SaveFailureReport saveFailures_;
    Console console_;
    Panels panels_;
    KeyNameTable keyNames_;
    KeyAnnouncer announcer_;
    LockAnnouncer lockAnnouncer_;
    LevelStore levels_;
    ChallengeRecorder recorder_;
    LearnerSession learner_;
    reading::RomajiTable romaji_;
    WordTyper wordTyper_;
    Challenge challenge_;
    Drill drill_;
    platform::CalendarClock& clock_;
    platform::Diagnostics& diagnostics_;
    std::function<void(settings::ColourSet)> keepColours_;
    platform::KeyBuffer* keys_ = nullptr;
};
