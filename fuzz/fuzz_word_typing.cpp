// A word question line and keys typed for it, from any bytes: the first line is the question
// (Shift JIS), every byte after it a key, in romaji or (a byte of A1–DF) in kana input. Whatever
// comes, the kana typed are always the start of the reading, grow by exactly the kana each key
// says it completed, a refused key changes nothing, and a reading the table can spell is typed
// to its end by the spellings the learner is told. The romaji table itself is read from the
// same input when it starts with a table line, else the shipped one is used.

#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace {

const reading::RomajiTable& shippedTable() {
    static const reading::RomajiTable table = [] {
        const char* folder = std::getenv("RAVIK_DATA_DIR");
        auto loaded = reading::RomajiTable::load(std::filesystem::path(folder != nullptr ? folder : ".") /
                                                 reading::ROMAJI_TABLE_FILE_NAME);
        return loaded ? *loaded : reading::RomajiTable{};
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::asText(data, size);
    // "#table" as the first line: the rest up to a line "#end" is a romaji table of its own.
    std::optional<reading::RomajiTable> ownTable;
    if (text.starts_with("#table\n")) {
        const std::size_t end = text.find("\n#end\n");
        const std::string_view tableText = text.substr(7, end == std::string_view::npos ? 0 : end - 7);
        std::vector<std::string> problems;
        ownTable = reading::RomajiTable::parse(tableText, &problems);
        for (const auto& row : ownTable->spellings()) {
            FUZZ_CHECK(!row.spelling.empty() && !row.kana.empty());
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 6);
    }
    const reading::RomajiTable& table = ownTable ? *ownTable : shippedTable();

    const std::size_t lineEnd = std::min(text.find('\n'), text.size());
    const auto question = reading::parseWordQuestion(text.substr(0, lineEnd));
    if (!question) {
        return 0;
    }
    FUZZ_CHECK(!question->reading.empty());
    for (const char32_t kana : question->reading) {
        FUZZ_CHECK(reading::isTypedKana(kana));
    }
    const std::string_view keys = text.substr(std::min(lineEnd + 1, text.size()));

    reading::KanaTyping typing(table, question->reading);
    for (const char key : keys) {
        const std::u32string before(typing.typedKana());
        const std::string pendingBefore(typing.pendingRomaji());
        const auto byte = static_cast<unsigned char>(key);
        const reading::TypingStep step =
            byte >= 0xA1 && byte <= 0xDF ? typing.typeKana(0xFF61 + (byte - 0xA1)) : typing.typeRomaji(key);
        const std::u32string after(typing.typedKana());
        FUZZ_CHECK(typing.reading().starts_with(after));
        if (!step.accepted) {
            FUZZ_CHECK(after == before && typing.pendingRomaji() == pendingBefore);
            FUZZ_CHECK(step.completed.empty());
            continue;
        }
        std::u32string completed = before;
        for (const auto& unit : step.completed) {
            FUZZ_CHECK(!unit.empty());
            completed += unit;
        }
        FUZZ_CHECK(completed == after);
        FUZZ_CHECK(typing.pendingRomaji().size() <= 8);
    }
    if (&table == &shippedTable() && !shippedTable().empty()) {
        // Typed by what the learner is told, a reading the table spells always ends.
        if (reading::typableInRomaji(table, question->reading)) {
            reading::KanaTyping told(table, question->reading);
            for (int guard = 0; !told.finished() && guard < 2000; ++guard) {
                const std::string spelling = told.nextRomaji();
                const std::string_view pending = told.pendingRomaji();
                FUZZ_CHECK(spelling.size() > pending.size() && spelling.starts_with(pending));
                for (const char key : spelling.substr(pending.size())) {
                    FUZZ_CHECK(told.typeRomaji(key).accepted);
                }
            }
            FUZZ_CHECK(told.finished());
        }
    }
    return 0;
}
