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
    /// halves how fast it is heard. espeak-ng's speech takes a little more than proportionally
    /// less time as its words a minute rise (its pauses shrink too), so +100 is 317 words a
    /// minute and −100 is 94, as measured, rather than 350 and 88. The voice always speaks at
    /// its normal amplitude: the volume is applied to its samples (UtteranceRenderer).
    void setRate(int rate);
    /// The words a minute a rate stands for.
    static int wordsPerMinute(int rate);
    /// Speaks UTF-8 text into the sink, blocking until done or stopped; [[ ]] brackets hold
    /// phonemes in the voice's mnemonics. False on an engine error.
    bool synthesize(std::string_view utf8Text, const SampleSink& sink);
    /// The phonemes the voice says for the same input, in its mnemonics, clauses separated by
    /// spaces.
    std::string phonemes(std::string_view utf8Text);
    /// The phonemes the voice says for SSML text with no phoneme brackets: the input of
    /// speech-dispatcher's espeak-ng module, whose phonemes these are.
    std::string ssmlPhonemes(std::string_view ssml);

  private:
    explicit EspeakSynthesizer(int sampleRateHz) : sampleRateHz_(sampleRateHz) {}
    bool synthesizeWith(std::string_view utf8Text, unsigned flags, const SampleSink& sink);
    std::string tracedPhonemes(std::string_view utf8Text, unsigned flags);
    int sampleRateHz_;
};

}  // namespace platform
