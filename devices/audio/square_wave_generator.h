#pragma once
// The beeper's sound: a square wave band-limited with PolyBLEP so that high notes do not alias
// into harsh undertones, at a level that sounds as loud at every pitch: each pitch is given the
// same A-weighted level, that of the built-in voice at its default volume, so that no tune stands
// out over the speech around it (a high tune at a fixed peak sounds far louder than a low one).

#include <span>

namespace platform {

class SquareWaveGenerator {
  public:
    /// Peak level of the wave at full volume before its loudness gain: −12 dBFS.
    static constexpr float AMPLITUDE = 0.25f;
    /// The A-weighted level every pitch is given at full volume, in dB of full scale (a
    /// full-scale 1 kHz sine: −3 dB): the built-in voice's level at its default volume.
    static constexpr double LEVEL_DBA = -22.0;
    /// A low pitch, whose harmonics carry most of its loudness, is raised at most this much.
    static constexpr double MOST_GAIN_DB = 3.0;
    /// The factor on AMPLITUDE that gives a wave of this pitch LEVEL_DBA.
    static float loudnessGain(double pitchHz);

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

    /// The level a tone of this pitch is drawn at.
    float levelFor(double pitchHz);

    float amplitude_;
    double gainPitchHz_ = 0.0;  // the pitch gain_ was worked out for
    float gain_ = 1.0f;
    double phase_ = 0.0;  // 0 to 1: high for the first half of the period, low for the second
    bool fresh_ = true;   // the next sample begins a tone after silence: no edge before it
};

}  // namespace platform
