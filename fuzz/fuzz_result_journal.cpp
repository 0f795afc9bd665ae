// A result journal of any bytes, left in a learner's folder beside a history and a level file:
// completing it either takes a whole journal's level and record (the record then in the history
// exactly once, after the earlier ones) or, for anything else, changes neither file; the journal
// is gone afterwards either way.

#include <algorithm>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "learners/history.h"
#include "learners/level_file.h"
#include "learners/result_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    fuzz::privateDirectory();
    // The folder is this process's for every input: each starts from one earlier record.
    std::filesystem::remove(learners::HISTORY_FILE_NAME);
    learners::ChallengeRecord earlier;
    earlier.time = 1'797'750'605;
    earlier.items.push_back({"a", {{"s", 0x1E}, {"a", 0x1D}}, 2});
    FUZZ_CHECK(learners::appendRecord(learners::HISTORY_FILE_NAME, earlier).ok());
    fuzz::writeFile("ravika.lvl", "3");
    fuzz::writeFile(learners::RESULT_JOURNAL_NAME, input);

    const auto pending = learners::parseJournal(input);
    const auto recovery = learners::completeJournal(".");
    FUZZ_CHECK(recovery.found && recovery.completed);
    const auto history = learners::readHistory(learners::HISTORY_FILE_NAME);
    FUZZ_CHECK(!history.records.empty() && history.records.front() == earlier);
    const auto alphabet = learners::readLevelFile("ravika.lvl");
    if (!pending) {
        FUZZ_CHECK(history.records.size() == 1);
        FUZZ_CHECK(alphabet.level == 3);
    } else {
        FUZZ_CHECK(std::count(history.records.begin(), history.records.end(), pending->record) == 1);
        const auto written = learners::readLevelFile(pending->levelFile);
        FUZZ_CHECK(written.level == pending->level);
    }
    FUZZ_CHECK(!learners::completeJournal(".").found);
    return 0;
}
