#include "sound/beep_base.h"

#include "platform/dos_text.h"

#include <algorithm>
#include <optional>

beep_base* beeper = nullptr;
std::int16_t beep_base::tempo = 100;

namespace {

/// At most this many characters between the parentheses are read as the duration.
constexpr std::size_t MAX_DURATION_CHARACTERS = 9;
/// The note number of the highest note; higher numbers sound as this one.
constexpr int TOP_NOTE = 72;
constexpr int NOTES_PER_OCTAVE = 12;
constexpr int ARPEGGIO_OCTAVE = 6;

enum class ItemKind { Note, Rest, Tempo };

struct Item {
    ItemKind kind;
    std::int16_t code;  // the letter's note code; unused for rests and tempo items
};

/// The letters that start an item; a larger code is a lower note within one octave digit.
std::optional<Item> itemFor(char letter) {
    switch (letter) {
        case 'C':
            return Item{ItemKind::Note, 12};
        case 'c':
            return Item{ItemKind::Note, 11};
        case 'D':
            return Item{ItemKind::Note, 10};
        case 'd':
            return Item{ItemKind::Note, 9};
        case 'E':
            return Item{ItemKind::Note, 8};
        case 'e':
            return Item{ItemKind::Note, 7};
        case 'F':
            return Item{ItemKind::Note, 7};
        case 'f':
            return Item{ItemKind::Note, 6};
        case 'G':
            return Item{ItemKind::Note, 5};
        case 'g':
            return Item{ItemKind::Note, 4};
        case 'A':
            return Item{ItemKind::Note, 3};
        case 'a':
            return Item{ItemKind::Note, 2};
        case 'B':
            return Item{ItemKind::Note, 1};
        case 'b':
            return Item{ItemKind::Note, 0};
        case 'R':
            return Item{ItemKind::Rest, 0};
        case 'T':
            return Item{ItemKind::Tempo, 0};
        default:
            return std::nullopt;
    }
}

/// Reads a number the way atol does (leading white space, an optional sign, digits up to the
/// first non-digit, none giving 0) and keeps the low 16 bits as a signed value. The text is
/// at most 9 characters, so the wide value cannot overflow.
std::int16_t parseDuration(std::string_view text) {
    const auto parsed = platform::parseCInteger(text, 10);
    return platform::low16(parsed ? parsed->value : 0);
}

}  // namespace

beep_base::beep_base(platform::BeeperDevice& device, std::int16_t initialTempo)
    : enabled(1), device_(device) {
    tempo = initialTempo;
}

beep_base::~beep_base() {
    device_.toneOn(RESET_FREQUENCY);
    device_.toneOff();
}

void beep_base::play(std::string_view text) {
    // A zero byte ends the text, as it ends the C string the tunes were written as.
    text = text.substr(0, text.find('\0'));
    std::size_t position = 0;
    while (position < text.size()) {
        const auto item = itemFor(text[position]);
        if (!item) {
            ++position;
            continue;
        }
        const std::size_t afterLetter = position + 1;
        int octave = 0;
        if (afterLetter < text.size() && text[afterLetter] >= '0' && text[afterLetter] <= '6') {
            octave = text[afterLetter] - '0';
        }
        // Everything between the letter and '(' is ignored, other letters included. An item
        // that never reaches its '(' and ')' is not an item: the text ends there.
        const std::size_t open = text.find('(', afterLetter);
        if (open == std::string_view::npos) {
            return;
        }
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        // Only the first 9 characters count; the rest up to ')' is skipped with them, so that
        // nothing inside the parentheses is ever read as an item.
        const std::int16_t value =
            parseDuration(text.substr(open + 1, std::min(close - open - 1, MAX_DURATION_CHARACTERS)));
        switch (item->kind) {
            case ItemKind::Tempo:
                tempo = value;
                break;
            case ItemKind::Rest:
                rest(value);
                break;
            case ItemKind::Note:
                if (octave == ARPEGGIO_OCTAVE) {
                    arpeggio(item->code, value);
                } else {
                    note(static_cast<std::int16_t>(item->code + NOTES_PER_OCTAVE * octave), value);
                }
                break;
        }
        // Reading goes on at the ')', which is then skipped as an ordinary character.
        position = close;
    }
}

void beep_base::tone(std::uint16_t frequencyHz, std::int16_t units) {
    device_.toneOn(frequencyHz);
    device_.delayMs(durationMs(units));
    device_.toneOff();
}

void beep_base::note(std::int16_t noteNumber, std::int16_t units) {
    tone(noteFrequencyHz(noteNumber), units);
}

void beep_base::rest(std::int16_t units) {
    device_.delayMs(durationMs(units));
}

void beep_base::setTempo(std::int16_t millisecondsPerUnit) {
    tempo = millisecondsPerUnit;
}

std::uint16_t beep_base::noteFrequencyHz(std::int16_t noteNumber) {
    const int stepsDown = std::max(0, TOP_NOTE - noteNumber);
    std::uint16_t frequency = NOTE_FREQUENCIES[static_cast<std::size_t>(stepsDown % NOTES_PER_OCTAVE)];
    for (int octaves = stepsDown / NOTES_PER_OCTAVE; octaves > 0 && frequency != 0; --octaves) {
        frequency = static_cast<std::uint16_t>(frequency / 2);
    }
    return frequency;
}

std::uint16_t beep_base::durationMs(std::int16_t units) {
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(units) * tempo);
}

void beep_base::arpeggio(std::int16_t code, std::int16_t units) {
    const std::int16_t saved = tempo;
    // Put the tempo back even if the wait is cut short (the window closed mid-tune).
    struct TempoRestorer {
        std::int16_t saved;
        ~TempoRestorer() { tempo = saved; }
    } restorer{saved};
    tempo = ARPEGGIO_TEMPO;
    const auto product =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(saved) * units));
    const int cycles = product / ARPEGGIO_CYCLE;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        note(static_cast<std::int16_t>(code + 12), 2);
        note(static_cast<std::int16_t>(code + 15), 2);
        note(static_cast<std::int16_t>(code + 19), 2);
    }
}
