/*
 * Classifies one byte by scanning from index 0 and remembering whether the previous byte was a
 * lead, since lead and trail ranges overlap.
 */
#include "display/attributed/character_type.h"

#include "platform/sjis.h"

namespace {

bool isTrailByte(std::uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace

std::int16_t characterType(const char* text, std::int16_t n) {
    if (text == nullptr || n < 0) {
        return CHAR_INVALID;
    }
    std::int16_t type = CHAR_INVALID;
    bool afterLead = false;
    for (int i = 0; i <= n; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte == 0) {
            return CHAR_INVALID;
        }
        // This test must precede the lead test: in 83 83 41 the second 83 is a trail, so 41 counts
        // as a single.
        if (afterLead) {
            type = isTrailByte(byte) ? CHAR_TRAIL : CHAR_INVALID;
            afterLead = false;
        } else if (platform::isSjisLeadByte(byte)) {
            type = CHAR_LEAD;
            afterLead = true;
        } else {
            type = CHAR_SINGLE;
        }
    }
    return type;
}
