#pragma once
// An owning, growing array of attributed lines: it starts with 11 slots and grows by 10 at a
// time; emptying or destroying it destroys the lines it holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/attributed/attr_buff.h"

class AttrBuffArray {
  public:
    static constexpr std::size_t INITIAL_SLOTS = 11;
    static constexpr std::size_t GROWTH_SLOTS = 10;

    AttrBuffArray();

    /// Appends a line, growing by GROWTH_SLOTS when every slot is taken.
    void add(std::unique_ptr<AttrBuff> line);
    /// AttrBuff has no virtual destructor, so a derived buffer may not be owned through it.
    template <typename Derived>
    void add(std::unique_ptr<Derived>) = delete;

    /// The line at index i; throws std::out_of_range past the last one.
    AttrBuff& at(std::size_t i) { return *lines.at(i); }
    const AttrBuff& at(std::size_t i) const { return *lines.at(i); }
    /// The last line, or null when the array is empty.
    AttrBuff* last() { return lines.empty() ? nullptr : lines.back().get(); }
    /// Takes the last line out without destroying it; null when the array is empty.
    std::unique_ptr<AttrBuff> removeLast();
    /// Destroys every line; the slots stay.
    void flush() { lines.clear(); }

    std::size_t count() const { return lines.size(); }
    bool empty() const { return lines.empty(); }
    std::size_t slotCount() const { return lines.capacity(); }

  private:
    std::vector<std::unique_ptr<AttrBuff>> lines;
};
