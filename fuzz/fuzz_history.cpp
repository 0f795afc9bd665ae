// A learner's history file of any bytes: reading it never takes more records than complete
// lines, a record read back from its own line is the same record, reading from the end finds the
// same last record, and the next append cuts off a torn last line and adds exactly one record
// without losing any before it.

#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "learners/history.h"
#include "learners/written_record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    fuzz::privateDirectory();
    fuzz::writeFile(learners::HISTORY_FILE_NAME, input);

    const learners::History history = learners::readHistory(learners::HISTORY_FILE_NAME);
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    FUZZ_CHECK(history.records.size() + static_cast<std::size_t>(history.skippedLines) <= lines);
    FUZZ_CHECK(history.tornTail == (!input.empty() && input.back() != '\n'));
    for (const auto& record : history.records) {
        const std::string line = learners::toJsonLine(record);
        FUZZ_CHECK(line.back() == '\n' && line.find('\n') == line.size() - 1);
        const auto again = learners::parseJsonLine(std::string_view(line).substr(0, line.size() - 1));
        FUZZ_CHECK(again && *again == record);
    }

    // Every line the fast reader takes is read alike by the JSON parser.
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        if (const auto fast = learners::readWrittenRecord(line)) {
            const auto general = learners::parseJsonLineGenerally(line);
            FUZZ_CHECK(general && *general == *fast);
        }
        start = end + 1;
    }

    // Read from the end, the last record is the one the whole reading ends with.
    const auto last = learners::readLastRecord(learners::HISTORY_FILE_NAME);
    FUZZ_CHECK(last.has_value() == !history.records.empty());
    FUZZ_CHECK(!last || *last == history.records.back());

    learners::ChallengeRecord added;
    added.time = 1'797'750'605;
    added.items.push_back({"ｴｽｹｰﾌﾟ", {{"ﾘﾀｰﾝ", 0x1C}}, 3});
    FUZZ_CHECK(learners::appendRecord(learners::HISTORY_FILE_NAME, added).ok());
    const learners::History after = learners::readHistory(learners::HISTORY_FILE_NAME);
    FUZZ_CHECK(!after.tornTail);
    FUZZ_CHECK(after.records.size() == history.records.size() + 1);
    FUZZ_CHECK(after.skippedLines == history.skippedLines);
    FUZZ_CHECK(after.records.back() == added);
    return 0;
}
