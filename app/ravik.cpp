#include "app/ravik.h"

#include "app/free_practice.h"
#include "app/startup_check.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "sound/tune.h"

Ravik::Ravik(platform::Machine& machine, settings::ColourSet colours, std::ostream& diagnostics)
    : console_(machine.keys),
      panels_(console_, colours),
      announcer_(machine.keys, panels_, keyNames_),
      challenge_(panels_, announcer_, levels_, machine.clock, diagnostics),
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
                // One stray Shift+/ must not wipe every level: the learner confirms with a second.
                if (panels_.confirmLevelReset()) {
                    levels_.resetLevels(panels_);
                }
                continue;
            default:
                // Any other key: the loop shows and speaks the menu again.
                continue;
        }
        try {
            challenge_.runChallenge(kind);
        } catch (const NoMoreQuestions&) {
            // The learner has passed the last level: the program says goodbye with the closing
            // panel. Anything else thrown is a fault and goes on to the caller.
            panels_.showEnding();
            return;
        }
    }
}
