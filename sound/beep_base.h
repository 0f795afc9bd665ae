#pragma once
// The beeper tune player: a small tune language of lettered notes, rests and tempo changes,
// played note by note on the machine's beeper. Every call blocks until its last tone has ended.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/beeper_device.h"

class beep_base {
  public:
    /// The highest octave, C to B, in Hz: 2240 × 2^(k/12) rounded. Lower octaves halve these.
    static constexpr std::array<std::uint16_t, 12> NOTE_FREQUENCIES{2240, 2373, 2514, 2664, 2822, 2990,
                                                                    3168, 3356, 3556, 3767, 3991, 4229};
    /// Milliseconds per unit inside an arpeggio.
    static constexpr std::int16_t ARPEGGIO_TEMPO = 3;
    /// Milliseconds of one arpeggio cycle: three notes of two units each.
    static constexpr std::int16_t ARPEGGIO_CYCLE = 18;
    /// The pitch the beeper's timer is left at after every tone.
    static constexpr std::uint16_t RESET_FREQUENCY = 2000;

    /// Sets the shared tempo and switches sound on; makes no sound.
    beep_base(platform::BeeperDevice& device, std::int16_t tempo);
    /// Leaves the beeper silent and set to 2000 Hz, whether sound is on or not.
    ~beep_base();
    beep_base(const beep_base&) = delete;
    beep_base& operator=(const beep_base&) = delete;

    /// Plays one tune text to its end (a zero byte also ends it). Does not look at enabled.
    void play(std::string_view text);
    /// Sounds frequencyHz for units × tempo milliseconds.
    void tone(std::uint16_t frequencyHz, std::int16_t units);
    /// Sounds note number noteNumber (12 per octave, a larger number is a higher note).
    void note(std::int16_t noteNumber, std::int16_t units);
    /// Silence for units × tempo milliseconds.
    void rest(std::int16_t units);
    void setTempo(std::int16_t millisecondsPerUnit);

    /// The frequency of a note number, as note() sounds it.
    static std::uint16_t noteFrequencyHz(std::int16_t noteNumber);

    /// Milliseconds per duration unit, shared by every player and kept from one tune to the next.
    static std::int16_t tempo;
    /// 0: sound off (playTune and playEffect do nothing); anything else: sound on.
    std::int16_t enabled;

  private:
    /// units × tempo as the machine computed it: the low 16 bits of the product, unsigned.
    static std::uint16_t durationMs(std::int16_t units);
    void arpeggio(std::int16_t code, std::int16_t units);

    platform::BeeperDevice& device_;
};

/// The program's one player while its service objects live; null otherwise.
extern beep_base* beeper;
