#include "app/save_failure_report.h"

#include <cstdio>

#include "learners_texts.h"
#include "platform/translation.h"
#include "speech/speak.h"

void SaveFailureReport::report(const std::string& detail) {
    if (reported_) {
        return;
    }
    reported_ = true;
    const std::string line =
        cli::fillIn(trRavik("%s; the progress of this run is kept in memory only"), {detail});
    std::fprintf(stderr, "ravik: %s\n", line.c_str());
    speak(learner_texts::NOT_SAVED_SPOKEN);
}
