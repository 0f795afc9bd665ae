#pragma once
// espeak-ng's synthesiser with its Japanese voice, producing samples into memory. espeak-ng
// keeps its state in the process, so there is at most one of these at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class EspeakSynthesizer {
  public:
    /// Receives each block of samples; returns false to stop the utterance.
    using SampleSink = std::function<bool(std::span<const std::int16_t>)>;

    /// Initialises espeak-ng and loads the voice; nothing when either fails or another
    /// synthesiser is alive.
    static std::unique_ptr<EspeakSynthesizer> create(std::string_view voiceName = "ja");
    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    int sampleRateHz() const { return sampleRateHz_; }
    /// The speed, −100 … 100 with 0 espeak-ng's normal 175 words a minute: each 100 doubles or
    /// halves it (so −100 is 88, 100 is 350 words a minute).
    void setRate(int rate);
    /// 0 … 100 percent of espeak-ng's normal amplitude (100, which it speaks without clipping).
    void setVolume(int percent);
    /// The words a minute a rate stands for.
    static int wordsPerMinute(int rate);
    /// Speaks UTF-8 text into the sink, blocking until done or stopped; [[ ]] brackets hold
    /// phonemes in the voice's mnemonics. False on an engine error.
    bool synthesize(std::string_view utf8Text, const SampleSink& sink);
    /// The phonemes the voice says for the same input, in its mnemonics, clauses separated by
    /// spaces.
    std::string phonemes(std::string_view utf8Text);

  private:
    explicit EspeakSynthesizer(int sampleRateHz) : sampleRateHz_(sampleRateHz) {}
    int sampleRateHz_;
};

}  // namespace platform
