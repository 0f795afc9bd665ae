#pragma once
// The block of message codes that one keystroke yields, with the keystroke's character code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>

/// Message codes one block holds, and the integer thrown when one more is added.
constexpr std::size_t KEY_MSG_CAPACITY = 20;
constexpr int KEY_MESSAGES_FULL = 292;
/// What `next` returns once every code was handed out.
constexpr std::int16_t NO_MORE_MESSAGES = -1;

class KeyMSG {
  public:
    KeyMSG() { clear(); }

    /// Empties the block: no codes, reading from the first, character code 0.
    void clear();
    /// Appends a code; throws KEY_MESSAGES_FULL (292) and changes nothing when 20 are held.
    void add(std::int16_t message);
    void setCode(std::int16_t code) { Code = code; }
    std::int16_t getCode() const { return Code; }
    /// Number of codes held.
    std::int16_t getNelem() const { return Nelem; }
    void rewind() { readIndex = 0; }
    /// The next code in the order added, or NO_MORE_MESSAGES.
    std::int16_t next();
    /// True when one of the codes held equals `message`.
    bool contains(std::int16_t message) const;

    friend std::ostream& operator<<(std::ostream& out, const KeyMSG& block);

  private:
    std::int16_t Nelem = 0;
    std::int16_t readIndex = 0;
    std::array<std::int16_t, KEY_MSG_CAPACITY> Message{};
    std::int16_t Code = 0;
};

/// "Code [c]", "Nelem[n]" and "Message" followed by ":code" for each code, each line ending in
/// CR LF.
std::ostream& operator<<(std::ostream& out, const KeyMSG& block);
