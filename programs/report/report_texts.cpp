/*
 * Turns the values of the report model into the words a reader sees, translated by tr() at each
 * call. The title functions give a short phrase for one enumerator; suggestionText and
 * attentionText set those phrases and the model's numbers into whole sentences. Nothing is kept
 * between calls. The translated sentences serve as printf formats, so a translation has to keep
 * the same placeholders, in the same order and of the same types, as the arguments passed with it.
 */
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
    // Reached only by a value that none of the cases names, so the caller gets a printable title
    // even then.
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
        case learners::Outcome::LEVEL_SET:
            return tr("level set by the teacher");
    }
    return tr("stopped");
}

const char* failedByTitle(FailedBy failedBy) {
    switch (failedBy) {
        case FailedBy::NONE:
            return "";
        case FailedBy::TIME:
            return tr("time");
        case FailedBy::ERRORS:
            return tr("errors");
        case FailedBy::BOTH:
            return tr("time and errors");
    }
    return "";
}

std::string learnerTitle(const LearnerProgress& learner) {
    return learner.name.empty() ? tr("This data folder (no named learners)") : learner.name;
}

std::string suggestionText(const Suggestion& next) {
    // FINISHED is about no single lesson and its question file is empty, so it leaves before a
    // level and a file are put into a sentence.
    if (next.reason == NextReason::FINISHED) {
        return tr("every lesson passed");
    }
    char text[320];
    switch (next.reason) {
        case NextReason::FAILED:
            std::snprintf(text, sizeof text, tr("%s level %d (%s) again: not passed %d times, last on %s"),
                          kindTitle(next.kind), next.level, next.questionFile.c_str(), next.fails,
                          failedByTitle(next.failedBy));
            break;
        case NextReason::NO_LESSON:
            std::snprintf(text, sizeof text,
                          tr("%s level %d names no lesson (%s is missing): see ravik-check"),
                          kindTitle(next.kind), next.level, next.questionFile.c_str());
            // Skips the list of keys below, since there is no lesson to practise them in.
            return text;
        case NextReason::STOPPED:
            std::snprintf(text, sizeof text, tr("%s level %d (%s) again: stopped before the end"),
                          kindTitle(next.kind), next.level, next.questionFile.c_str());
            break;
        default:
            std::snprintf(text, sizeof text, tr("%s level %d (%s)"), kindTitle(next.kind), next.level,
                          next.questionFile.c_str());
    }
    std::string sentence = text;
    if (!next.keys.empty()) {
        std::string keys;
        for (const auto& key : next.keys) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        // The buffer can be written again because sentence already holds a copy of its text. Keys
        // K, J and F arrive here as "K, J, F".
        std::snprintf(text, sizeof text, tr("; keys to practise: %s"), keys.c_str());
        sentence += text;
    }
    return sentence;
}

const char* trendTitle(Trend trend) {
    switch (trend) {
        case Trend::UP:
            return tr("improving");
        case Trend::STEADY:
            return tr("steady");
        case Trend::DOWN:
            return tr("falling");
        case Trend::NONE:
            return "-";
    }
    return "-";
}

std::string attentionText(const Attention& attention) {
    std::string text;
    char part[200];
    if (attention.stuckKind) {
        std::snprintf(part, sizeof part, tr("%s level %d not passed %d times in a row"),
                      kindTitle(*attention.stuckKind), attention.stuckLevel, attention.fails);
        text = part;
    }
    if (attention.daysAway) {
        std::snprintf(part, sizeof part, tr("no practice for %d days"), *attention.daysAway);
        // The separator is written only when a stuck level came first; a long absence alone starts
        // the text without one.
        text += (text.empty() ? "" : "; ") + std::string(part);
    }
    return text;
}

std::string shortTime(std::int64_t time, int utcOffsetMinutes) {
    // "2026-12-20T16:10:05+09:00" → "2026-12-20 16:10".
    std::string local = learners::formatLocalTime(time, utcOffsetMinutes).substr(0, 16);
    // Index 10 is the T behind the ten characters of the date; the cut at 16 has already dropped
    // the seconds and the offset.
    local[10] = ' ';
    return local;
}

}  // namespace report
