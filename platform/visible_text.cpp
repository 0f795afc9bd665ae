/*
 * Copies text byte by byte, testing each as unsigned so that UTF-8 bytes from 0x80 up, negative
 * where char is signed, are not taken for control bytes.
 */
#include "platform/visible_text.h"

#include <cstdio>

namespace platform {

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace platform
