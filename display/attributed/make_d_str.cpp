#include "display/attributed/make_d_str.h"

#include "display/attributed/character_type.h"

namespace {

constexpr char TAB = '\t';

}  // namespace

void MakeDStr::setTarget(AttrBuff* buffer) {
    target = buffer;
    windowWidth = buffer != nullptr ? buffer->getSize() : std::int16_t{0};
}

char MakeDStr::sourceByte(int s) const {
    const auto text = source->text();
    return s >= 0 && static_cast<std::size_t>(s) < text.size() ? text[static_cast<std::size_t>(s)] : '\0';
}

std::int16_t MakeDStr::tabFill(std::int16_t index) const {
    // A tab width below 1 would divide by zero; such a tab fills a single cell.
    const int width = tabWidth < 1 ? 1 : tabWidth;
    int sinceTab = 0;
    for (int k = index - 1; k >= 0 && sourceByte(k) != TAB; --k) {
        ++sinceTab;
    }
    return static_cast<std::int16_t>(width - sinceTab % width);
}

std::int16_t MakeDStr::buildLine(std::int16_t caret) {
    if (source == nullptr || target == nullptr) {
        return 0;
    }
    consumed = 0;
    int s = start;  // always start + consumed: the next source byte
    int o = 0;      // the next cell of the target
    target->clear();
    const auto targetText = target->text();
    const auto targetAttributes = target->attributes();
    auto cellOf = [](int cell) { return static_cast<std::size_t>(cell); };
    auto countTaken = [this] { consumed = static_cast<std::int16_t>(consumed + 1); };

    while (o < windowWidth) {
        const char c = sourceByte(s);
        if (s == caret) {
            target->markCaret(static_cast<std::int16_t>(o));
        }
        if (c == '\0') {
            countTaken();
            target->markEnd(static_cast<std::int16_t>(o));
            return 0;
        }
        if (c == TAB) {
            const int end = o + tabFill(static_cast<std::int16_t>(s));
            bool windowFull = false;
            do {
                targetText[cellOf(o)] = ' ';
                targetAttributes[cellOf(o)] |= ATTR_TAB;
                ++o;
                windowFull = o >= windowWidth;
            } while (!windowFull && o < end);
            countTaken();
            ++s;
            if (windowFull) {
                break;
            }
            continue;
        }
        targetText[cellOf(o)] = c;
        ++o;
        ++s;
        countTaken();
    }

    // The window is full. A lead byte in its last cell would be half a character: it is taken
    // back and left for the next window.
    if (consumed > 0 &&
        characterType(source->text().data(), static_cast<std::int16_t>(start + consumed - 1)) == CHAR_LEAD) {
        --o;
        consumed = static_cast<std::int16_t>(consumed - 1);
    }
    target->markCut(static_cast<std::int16_t>(o));
    return 1;
}

std::int16_t MakeDStr::make(std::int16_t caret) {
    if (source == nullptr || target == nullptr) {
        return 0;
    }
    const int textEnd = source->length();
    // Only bytes of the text itself can be trail bytes; this also keeps every look within it.
    auto isTrailAt = [this, textEnd](int index) {
        return index > 0 && index < textEnd &&
               characterType(source->text().data(), static_cast<std::int16_t>(index)) == CHAR_TRAIL;
    };
    int lastMove = 0;  // +1 forward, -1 back, 0 none yet
    for (;;) {
        const std::int16_t result = buildLine(caret);
        target->spreadAttributes();

        int next = start;
        int move = 0;
        if (caret < start) {
            next = start - scrollStep;
            if (isTrailAt(next)) {
                --next;
            }
            if (next < 0) {
                next = 0;
            }
            move = -1;
        } else if (caret >= start + consumed && result == 1) {
            next = start + scrollStep;
            if (isTrailAt(next)) {
                --next;
            }
            move = 1;
        } else {
            return result;
        }
        // With a window narrower than the scroll step, or a step below 2, the caret can lie in
        // no window the steps reach: the window would swing back and forth or stand still.
        // A caret beyond the text's end would pull the window past it, so the window stops at
        // the first one that holds the end of the text. Each of these ends here.
        const bool noProgress = move > 0 ? next <= start : next >= start;
        const bool turnsBack = lastMove != 0 && move != lastMove;
        if (noProgress || turnsBack || next > textEnd) {
            return result;
        }
        lastMove = move;
        start = static_cast<std::int16_t>(next);
    }
}
