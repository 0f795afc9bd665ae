// A binding list of any bytes, read as text with the shipped key-definition table: no more
// elements than the count line asks for or the text has lines, and the list written out and
// read back is the same list (messages, keys, keys held).

#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/key_message.h"
#include "shipped_data.h"

namespace {

void readList(std::string_view text, KeyMessageArray& list) {
    platform::TextReader reader(text);
    readBindingList(reader, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(fuzz::loadShippedKeyDefinitions());

    const std::string_view text = fuzz::asText(data, size);
    KeyMessageArray list;
    readList(text, list);

    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    // Each element takes at least one line, counting the parts of an over-long line as lines
    // of their own: at most one element per BINDING_LINE_LIMIT bytes more.
    FUZZ_CHECK(list.size() <= lines + size / BINDING_LINE_LIMIT);
    platform::TextReader countReader(text);
    const auto count = platform::parseCInteger(countReader.readLine(BINDING_COUNT_LINE_LIMIT), 10);
    FUZZ_CHECK(static_cast<std::int64_t>(list.size()) <=
               (count ? std::max<std::int64_t>(count->value, 0) : 0));

    std::ostringstream written;
    written << list;
    KeyMessageArray again;
    readList(written.str(), again);
    FUZZ_CHECK(again.size() == list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(again[i].message == list[i].message);
        FUZZ_CHECK(again[i].key == list[i].key);
        FUZZ_CHECK(again[i].key.charCode == list[i].key.charCode);
    }
    return 0;
}
