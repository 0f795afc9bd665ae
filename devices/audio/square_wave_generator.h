#pragma once
// The beeper's sound: a square wave at a comfortable level (peak −12 dBFS), band-limited with
// PolyBLEP so that high notes do not alias into harsh undertones.

#include <span>

namespace platform {

class SquareWaveGenerator {
  public:
    /// Peak level of the wave at full volume: a quarter of full scale, −12 dBFS.
    static constexpr float AMPLITUDE = 0.25f;

    /// volume: 0 to 1, the share of AMPLITUDE the wave peaks at (the user's sound volume).
    explicit SquareWaveGenerator(float volume = 1.0f) : amplitude_(AMPLITUDE * volume) {}
    /// Pitches at or above this are inaudible and are rendered as silence (it also keeps the
    /// band-limiting correction, which needs under half a period per sample, valid).
    static constexpr double HIGHEST_AUDIBLE_HZ = 20'000.0;

    /// Adds out.size() samples of a square wave at pitchHz into out. The phase carries on from
    /// the previous call, so consecutive tones join without a jump of their own. toneContinues
    /// says whether the wave goes on after the last sample (another tone follows at once); when
    /// it does not, no edge is anticipated at the very end.
    void renderTone(double pitchHz, std::span<float> out, bool toneContinues);
    /// Silence is rendered by adding nothing; the next tone then starts afresh at phase 0.
    void renderSilence();

  private:
    /// One sample where a step is near: the ideal wave plus the band-limiting corrections.
    double sampleNearStep(double phase, double dt, bool mayAnticipate);

    float amplitude_;
    double phase_ = 0.0;  // 0 to 1: high for the first half of the period, low for the second
    bool fresh_ = true;   // the next sample begins a tone after silence: no edge before it
};

}  // namespace platform
