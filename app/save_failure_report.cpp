#include "app/save_failure_report.h"

#include <cstdio>

#include "learners_texts.h"
#include "speech/speak.h"

void SaveFailureReport::report(const std::string& detail) {
    if (reported_) {
        return;
    }
    reported_ = true;
    std::fprintf(stderr, "ravik: %s; the progress of this run is kept in memory only\n", detail.c_str());
    speak(learner_texts::NOT_SAVED_SPOKEN);
}
