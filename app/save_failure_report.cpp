/*
 * Speaks and logs the first failed save and drops the later ones; notes bypass that latch.
 */
#include "app/save_failure_report.h"

#include "learners_texts.h"
#include "platform/translation.h"
#include "speech/speak.h"

void SaveFailureReport::report(const std::string& detail) {
    if (reported_) {
        return;
    }
    // Set before the telling, so that even a throw there leaves later failures silent.
    reported_ = true;
    note(cli::fillIn(trRavik("%s; the progress of this run is kept in memory only"), {detail}));
    speak(learner_texts::NOT_SAVED_SPOKEN);
}

void SaveFailureReport::note(const std::string& line) {
    if (diagnostics_ != nullptr) {
        diagnostics_->report(line);
    }
}
