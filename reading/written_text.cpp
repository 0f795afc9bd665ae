/*
 * Blanks are owed in pendingBlanks_ and written only when a word follows, so a request with
 * nothing after it leaves no blank; phrase() and attach() write them out, mark() replaces them.
 */
#include "reading/written_text.h"

#include <algorithm>

namespace reading {

void WrittenText::wantBlanks(int count) {
    if (!text_.empty()) {
        // The larger request wins, not the sum: with two owed after 。, the one phrase() asks for
        // still makes two.
        pendingBlanks_ = std::max(pendingBlanks_, count);
    }
}

void WrittenText::flushBlanks() {
    text_.append(static_cast<std::size_t>(pendingBlanks_), ' ');
    pendingBlanks_ = 0;
}

void WrittenText::phrase(std::string_view text) {
    if (text.empty()) {
        return;
    }
    wantBlanks(1);
    flushBlanks();
    text_ += text;
}

void WrittenText::attach(std::string_view text) {
    if (text.empty()) {
        return;
    }
    flushBlanks();
    text_ += text;
}

void WrittenText::mark(std::string_view mark, int blanksAfter) {
    if (text_.empty()) {
        return;  // a mark before any word says nothing
    }
    pendingBlanks_ = 0;
    text_ += mark;
    wantBlanks(blanksAfter);
}

}  // namespace reading
