/*
 * Builds the learner's progress as one string: a sentence with the stored levels, then, where
 * there is something to add, one about the last challenge. The levels come from the LevelStore,
 * the result from the record passed in. Both sentences are formatted in the same buffer, so the
 * first is copied into summary before the second overwrites it. The wording lies in the
 * learner_texts formats, which must take their arguments in the order and types given here.
 */
#include "app/progress_summary.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/learner_session.h"
#include "app/level_store.h"
#include "learners_texts.h"
#include "platform/sjis.h"

namespace {

std::string_view kindName(ChallengeKind kind) {
    switch (kind) {
        case KIND_ALPHABET:
            return learner_texts::KIND_ALPHABET_NAME;
        case KIND_KANA:
            return learner_texts::KIND_KANA_NAME;
        case KIND_OTHER:
            return learner_texts::KIND_OTHER_NAME;
        case KIND_DRILL:
            return learner_texts::KIND_DRILL_NAME;
        case KIND_WORDS:
            return learner_texts::KIND_WORDS_NAME;
    }
    // Reached only by a value outside the cases above, which is then told under the name of the
    // other kind.
    return learner_texts::KIND_OTHER_NAME;
}

}  // namespace

std::string progressSummary(const LevelStore& levels, const std::optional<learners::ChallengeRecord>& last,
                            const std::string& learnerName, bool kanaChallenge) {
    std::string who(learner_texts::SUMMARY_YOUR);
    if (!learnerName.empty()) {
        std::array<char, 96> named{};
        // The format goes in as a bare pointer, so it must end in a zero byte, as a string literal
        // does. The name takes at most 95 bytes of the buffer; anything longer is cut.
        std::snprintf(named.data(), named.size(), learner_texts::SUMMARY_NAMED_FORMAT.data(),
                      spokenLearnerName(learnerName).c_str());
        who = named.data();
    }
    std::array<char, 256> text{};
    int length =
        kanaChallenge
            ? std::snprintf(text.data(), text.size(), learner_texts::SUMMARY_LEVELS_FORMAT.data(),
                            who.c_str(), static_cast<int>(levels.storedLevel(KIND_ALPHABET)),
                            static_cast<int>(levels.storedLevel(KIND_KANA)),
                            static_cast<int>(levels.storedLevel(KIND_OTHER)),
                            static_cast<int>(levels.storedLevel(KIND_WORDS)))
            : std::snprintf(text.data(), text.size(), learner_texts::SUMMARY_LEVELS_NO_KANA_FORMAT.data(),
                            who.c_str(), static_cast<int>(levels.storedLevel(KIND_ALPHABET)),
                            static_cast<int>(levels.storedLevel(KIND_OTHER)),
                            static_cast<int>(levels.storedLevel(KIND_WORDS)));
    std::string summary(text.data(), static_cast<std::size_t>(std::max(length, 0)));
    if (!last) {
        return summary + std::string(learner_texts::SUMMARY_NO_RESULT);
    }
    if (last->outcome == learners::Outcome::LEVEL_SET) {
        // The teacher set a level since the last challenge: the levels above already say it.
        return summary;
    }
    const std::string kind(kindName(last->kind));
    // Tested before the outcome, since a drill can be aborted too and its sentences take no level.
    if (!hasLevels(last->kind)) {
        // A drill has no level and no verdict: how it went, or that it was stopped.
        if (last->outcome == learners::Outcome::ABORT) {
            length = std::snprintf(text.data(), text.size(),
                                   learner_texts::SUMMARY_LAST_DRILL_ABORT_FORMAT.data(), kind.c_str());
        } else {
            length = std::snprintf(text.data(), text.size(), learner_texts::SUMMARY_LAST_DRILL_FORMAT.data(),
                                   kind.c_str(), last->rate, last->seconds);
        }
    } else if (last->outcome == learners::Outcome::ABORT) {
        length = std::snprintf(text.data(), text.size(), learner_texts::SUMMARY_LAST_ABORT_FORMAT.data(),
                               kind.c_str(), last->level);
    } else {
        // ABORT and LEVEL_SET have been dealt with above, so whatever is not a PASS here is told
        // as a fail.
        const std::string result(last->outcome == learners::Outcome::PASS ? learner_texts::RESULT_PASS
                                                                          : learner_texts::RESULT_FAIL);
        length = std::snprintf(text.data(), text.size(), learner_texts::SUMMARY_LAST_FORMAT.data(),
                               kind.c_str(), last->level, result.c_str(), last->rate, last->seconds);
    }
    return summary + std::string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}
