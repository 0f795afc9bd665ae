/*
 * Writes and reads key bindings as text and finds the bindings of a key. A list is a count line
 * followed by one line for each binding; reading cuts out a whole line first and gives it a reader
 * of its own, so a short line cannot take words from the next one. A search begins with
 * setSearchKey and goes on with repeated findNext calls, which share the search key and position
 * kept in the list.
 */
#include "keyboard/functions/key_message.h"

#include <array>
#include <cstdio>
#include <string>

#include "keyboard/functions/key_text_forms.h"

std::ostream& operator<<(std::ostream& out, const KeyMessage& binding) {
    std::array<char, 8> code{};
    // The cast to 16 bits stops sign extension: a message of -1 is written as 0xFFFF, not
    // 0xFFFFFFFF, and so fits the 8 bytes.
    std::snprintf(code.data(), code.size(), "0x%04X",
                  static_cast<unsigned>(static_cast<std::uint16_t>(binding.message)));
    out << code.data() << '\t' << binding.key;
    writeLineEnd(out);
    return out;
}

bool readBinding(platform::TextReader& in, KeyMessage& binding) {
    const auto word = in.readToken();
    binding.message = word ? platform::low16(parseNumberWord(*word)) : std::int16_t{0};
    const bool complete = readKeyEvent(in, binding.key);
    return word.has_value() && complete;
}

void KeyMessageArray::append(std::unique_ptr<KeyMessage> element) {
    if (elements.size() == elements.capacity()) {
        elements.reserve(elements.capacity() + GROWTH_STEP);
    }
    elements.push_back(std::move(element));
}

void KeyMessageArray::setSearchKey(const KeyDataObj& key) {
    searchKey = key;
    searchPos = 0;
}

const KeyMessage* KeyMessageArray::findNext() {
    for (std::size_t index = searchPos; index < elements.size(); ++index) {
        if (elements[index]->key == searchKey) {
            // The next call goes on behind this hit, so several bindings of one key come out one
            // by one.
            searchPos = index + 1;
            return elements[index].get();
        }
    }
    return nullptr;
}

std::ostream& operator<<(std::ostream& out, const KeyMessageArray& list) {
    out << list.size();
    writeLineEnd(out);
    for (std::size_t i = 0; i < list.size(); ++i) {
        out << list[i];
    }
    return out;
}

void readBindingList(platform::TextReader& in, KeyMessageArray& list) {
    const std::string countLine = in.readLine(BINDING_COUNT_LINE_LIMIT);
    const auto count = platform::parseCInteger(countLine, 10);
    const std::int64_t wanted = count ? count->value : 0;
    for (std::int64_t i = 0; i < wanted; ++i) {
        const std::string line = in.readLine(BINDING_LINE_LIMIT);
        if (line.empty()) {
            break;
        }
        auto element = std::make_unique<KeyMessage>();
        platform::TextReader lineReader(line);
        readBinding(lineReader, *element);
        list.append(std::move(element));
    }
}
