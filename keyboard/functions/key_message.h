#pragma once
// A key binding: a key with its shift state, bound to a message code of the calling program,
// and the list of all bindings that a key-function definition file holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "keyboard/key_data_obj.h"
#include "platform/dos_text.h"

/// Characters of a binding list's count line and of each binding line that are read.
constexpr std::size_t BINDING_COUNT_LINE_LIMIT = 19;
constexpr std::size_t BINDING_LINE_LIMIT = 126;

class KeyMessage {
  public:
    /// The key is default-constructed; the message code is 0 until set.
    KeyMessage() = default;
    KeyMessage(std::int16_t message, const KeyDataObj& key) : message(message), key(key) {}

    /// Same scan code and the same modifier byte, all eight bits, locks included; unlike key
    /// equality, which leaves the locks out. Message and character codes take no part.
    friend bool operator==(const KeyMessage& a, const KeyMessage& b) {
        return a.key.scanCode == b.key.scanCode && a.key.modifiers == b.key.modifiers;
    }

    std::int16_t message = 0;
    KeyDataObj key;
};

/// A binding line: "0x%04X" message code, tab, the key event, CR LF.
std::ostream& operator<<(std::ostream& out, const KeyMessage& binding);

/// Reads a binding: a number (base by prefix) kept as a 16-bit message code, then a key event.
/// A missing or malformed message code reads as 0. Returns false when the input ended early.
bool readBinding(platform::TextReader& in, KeyMessage& binding);

/// All bindings, in the order appended, owned by the list. Searching goes through the elements
/// whose key matches a search key, in index order.
class KeyMessageArray {
  public:
    /// Room for this many elements at construction; a full list grows by GROWTH_STEP places.
    static constexpr std::size_t INITIAL_CAPACITY = 101;
    static constexpr std::size_t GROWTH_STEP = 10;

    KeyMessageArray() { elements.reserve(INITIAL_CAPACITY); }
    virtual ~KeyMessageArray() = default;
    KeyMessageArray(const KeyMessageArray&) = delete;
    KeyMessageArray& operator=(const KeyMessageArray&) = delete;

    /// Puts the element behind the last one and takes it over.
    void append(std::unique_ptr<KeyMessage> element);
    std::size_t size() const { return elements.size(); }
    std::size_t capacity() const { return elements.capacity(); }
    const KeyMessage& operator[](std::size_t index) const { return *elements[index]; }

    /// Starts a new search for bindings of `key`.
    void setSearchKey(const KeyDataObj& key);
    /// The next element whose key equals the search key by key equality (scan code and keys
    /// held; character code and locks ignored), or nullptr once none is left.
    const KeyMessage* findNext();

  private:
    std::vector<std::unique_ptr<KeyMessage>> elements;
    std::size_t searchPos = 0;
    KeyDataObj searchKey;
};

/// The count as a decimal number and a line end, then each binding line in index order.
std::ostream& operator<<(std::ostream& out, const KeyMessageArray& list);

/// Reads a binding list into `list`: a count line (decimal; no number reads as 0), then at most
/// that many binding lines, stopping at the first empty line or the end of the input. Every
/// non-empty line read adds an element, whatever it holds.
void readBindingList(platform::TextReader& in, KeyMessageArray& list);
