#include "programs/report/report_texts.h"

#include <cstdio>

#include "platform/translation.h"

namespace report {

const char* kindTitle(ChallengeKind kind) {
    switch (kind) {
        case KIND_ALPHABET:
            return tr("Alphabet");
        case KIND_KANA:
            return tr("Kana");
        case KIND_OTHER:
            return tr("Other keys");
        case KIND_DRILL:
            return tr("Practice drill");
        case KIND_WORDS:
            return tr("Words");
    }
    return tr("Other keys");
}

const char* outcomeTitle(learners::Outcome outcome) {
    switch (outcome) {
        case learners::Outcome::PASS:
            return tr("passed");
        case learners::Outcome::FAIL:
            return tr("not passed");
        case learners::Outcome::ABORT:
            return tr("stopped");
    }
    return tr("stopped");
}

std::string learnerTitle(const LearnerProgress& learner) {
    return learner.name.empty() ? tr("(no learners)") : learner.name;
}

std::string suggestionText(const Suggestion& next) {
    char text[256];
    std::snprintf(text, sizeof text, next.retry ? tr("%s level %d (%s) again") : tr("%s level %d (%s)"),
                  kindTitle(next.kind), next.level, next.questionFile.c_str());
    std::string sentence = text;
    if (!next.keys.empty()) {
        std::string keys;
        for (const auto& key : next.keys) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        std::snprintf(text, sizeof text, tr("; keys to practise: %s"), keys.c_str());
        sentence += text;
    }
    return sentence;
}

std::string shortTime(std::int64_t time, int utcOffsetMinutes) {
    // "2026-12-20T16:10:05+09:00" → "2026-12-20 16:10".
    std::string local = learners::formatLocalTime(time, utcOffsetMinutes).substr(0, 16);
    local[10] = ' ';
    return local;
}

}  // namespace report
