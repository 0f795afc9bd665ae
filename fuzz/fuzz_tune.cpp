// A tune text of any bytes on the headless beeper: playing ends with the beeper silent, every
// delay is the 16-bit product of some unit count and the tempo in force (or the arpeggio's
// tempo), the virtual clock moves by exactly the delays, and a zero byte ends the text.

#include <numeric>
#include <string>
#include <vector>

#include "devices/headless/headless_beeper.h"
#include "fuzz_support.h"
#include "sound/beep_base.h"

namespace {

/// Passes everything on to the headless beeper and checks each delay as it is asked for.
class CheckingBeeper final : public platform::BeeperDevice {
  public:
    CheckingBeeper(platform::HeadlessLog& log, platform::VirtualClock& clock) : inner_(log, clock) {}

    void toneOn(std::uint16_t frequencyHz) override {
        FUZZ_CHECK(frequencyHz > 0);
        inner_.toneOn(frequencyHz);
    }
    void toneOff() override { inner_.toneOff(); }
    void delayMs(std::uint16_t milliseconds) override {
        FUZZ_CHECK(isProductOf(milliseconds, beep_base::tempo) ||
                   isProductOf(milliseconds, beep_base::ARPEGGIO_TEMPO));
        totalMs += milliseconds;
        inner_.delayMs(milliseconds);
    }
    bool isSounding() const { return inner_.isSounding(); }

    std::uint64_t totalMs = 0;

  private:
    /// Whether units × tempo, kept to 16 bits, can give this value for some 16-bit unit count:
    /// exactly when the value is a multiple of gcd(tempo mod 2^16, 2^16).
    static bool isProductOf(std::uint16_t value, std::int16_t tempo) {
        const std::uint32_t t = static_cast<std::uint16_t>(tempo);
        const std::uint32_t divisor = std::gcd(t, std::uint32_t{0x10000});
        return value % divisor == 0;
    }

    platform::HeadlessBeeper inner_;
};

std::vector<platform::HeadlessEvent> play(std::string_view text, std::int16_t tempo) {
    platform::HeadlessLog log;
    platform::VirtualClock clock;
    CheckingBeeper device(log, clock);
    {
        beep_base player(device, tempo);
        player.play(text);
        FUZZ_CHECK(!device.isSounding());
        FUZZ_CHECK(clock.elapsedMs() == device.totalMs);
    }
    FUZZ_CHECK(!device.isSounding());
    return log.events();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    const auto tempo = static_cast<std::int16_t>(input.word());
    const std::string text(input.rest());
    const auto events = play(text, tempo);
    const auto zero = text.find('\0');
    if (zero != std::string::npos) {
        FUZZ_CHECK(play(text.substr(0, zero), tempo) == events);
    }
    return 0;
}
