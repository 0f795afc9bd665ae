#include "display/attributed/attr_buff_array.h"

AttrBuffArray::AttrBuffArray() {
    lines.reserve(INITIAL_SLOTS);
}

void AttrBuffArray::add(std::unique_ptr<AttrBuff> line) {
    // Growing by a fixed step rather than the vector's own doubling keeps the array's slot count
    // what its users were promised.
    if (lines.size() == lines.capacity()) {
        lines.reserve(lines.capacity() + GROWTH_SLOTS);
    }
    lines.push_back(std::move(line));
}

std::unique_ptr<AttrBuff> AttrBuffArray::removeLast() {
    if (lines.empty()) {
        return nullptr;
    }
    std::unique_ptr<AttrBuff> line = std::move(lines.back());
    lines.pop_back();
    return line;
}
