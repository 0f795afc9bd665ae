/*
 * Collects the message codes of one keystroke in a fixed array: add fills it from the front and
 * next hands the codes out in the same order. Nelem bounds each search, read and print, so slots
 * behind it may keep codes of an earlier keystroke after clear.
 */
#include "keyboard/functions/key_msg.h"

#include "keyboard/functions/key_text_forms.h"

void KeyMSG::clear() {
    Nelem = 0;
    readIndex = 0;
    Code = 0;
    Message[0] = 0;
}

void KeyMSG::add(std::int16_t message) {
    if (Nelem >= static_cast<std::int16_t>(KEY_MSG_CAPACITY)) {
        throw KEY_MESSAGES_FULL;
    }
    Message[static_cast<std::size_t>(Nelem)] = message;
    ++Nelem;
}

std::int16_t KeyMSG::next() {
    if (readIndex >= Nelem) {
        return NO_MORE_MESSAGES;
    }
    // The index stops at Nelem, so a code added after NO_MORE_MESSAGES was returned is still
    // handed out.
    return Message[static_cast<std::size_t>(readIndex++)];
}

bool KeyMSG::contains(std::int16_t message) const {
    for (std::int16_t i = 0; i < Nelem; ++i) {
        if (Message[static_cast<std::size_t>(i)] == message) {
            return true;
        }
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const KeyMSG& block) {
    out << "Code [" << block.Code << "]";
    writeLineEnd(out);
    out << "Nelem[" << block.Nelem << "]";
    writeLineEnd(out);
    out << "Message";
    for (std::int16_t i = 0; i < block.Nelem; ++i) {
        out << ':' << block.Message[static_cast<std::size_t>(i)];
    }
    writeLineEnd(out);
    return out;
}
