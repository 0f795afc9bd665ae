#include "app/free_practice.h"

#include "panels_texts.h"

void freePractice(Panels& panels, Announcer& announcer) {
    panels.showTitle();
    announcer.announceMode = AnnounceMode::MODE_PRACTICE;
    panels.showMessage(texts::PRACTICE_START_MESSAGE);
    // The first key is announced before the way out is told, and cannot end the mode.
    announcer.announceKey(std::nullopt);
    panels.showMessage(texts::PRACTICE_HINT_MESSAGE);
    while (announcer.announceKey(std::nullopt) != ANNOUNCE_ABORT) {
    }
    panels.hideKeyPanels();
    panels.hideMessage();
    panels.clearScreen();
}
