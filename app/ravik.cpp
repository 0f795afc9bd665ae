#include "app/ravik.h"

#include "app/free_practice.h"
#include "app/startup_check.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "sound/tune.h"

Ravik::Ravik(platform::Machine& machine)
    : console_(machine.keys),
      panels_(console_),
      announcer_(machine.keys, panels_, keyNames_),
      challenge_(panels_, announcer_, levels_, console_, machine.clock),
      clock_(machine.clock) {}

void Ravik::run(std::string_view startPath) {
    recordProgramDirectory(startPath);
    setSoundEnabled(1);
    panels_.showTitle();
    // Without a table every key is announced by its fallback text.
    keyNames_.loadKeyNames();
    // What would stop a learner goes to ravik.log for the teacher, and is told in one message.
    runStartupCheck(panels_, clock_);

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
                kind = KIND_KANA;
                break;
            case '4':
                kind = KIND_OTHER;
                break;
            case '5':
                panels_.sayFarewell();
                return;
            case '?':
                levels_.resetLevels(panels_);
                continue;
            default:
                // Any other key: the loop shows and speaks the menu again.
                continue;
        }
        try {
            challenge_.runChallenge(kind);
        } catch (const platform::PowerOff&) {
            // The machine is being switched off: that is not the end of the questions.
            throw;
        } catch (...) {
            // In practice the 255 of a level without a question file: the learner has passed
            // the last level, and the program says goodbye with the closing panel.
            panels_.showEnding();
            return;
        }
    }
}
