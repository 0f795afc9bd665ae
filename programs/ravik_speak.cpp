// ravik-speak: hear how a text will sound before a learner does, and check its reading.
//   ravik-speak TEXT...               speak each text with the embedded engine, wait until heard
//   ravik-speak --reading TEXT...     print the kana reading of each text, one line each
//   ravik-speak --wav FILE TEXT...    write the speech of the texts to a WAV file (- standard output)
//   ravik-speak --phonemes TEXT...    print the phonemes espeak-ng says for each text
//   ravik-speak --braille TEXT...     print the braille a display shows for each text
//   --sjis (before the texts)         the texts are Shift JIS rather than UTF-8

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/file_size_limit.h"
#include "cli/standard_options.h"
#include "devices/system_audio/system_audio.h"
#include "devices/voice/embedded_speech_engine.h"
#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/atomic_file.h"
#include "platform/audio_output.h"
#include "platform/sjis.h"
#include "platform/stderr_diagnostics.h"
#include "platform/translation.h"
#include "platform/unicode_text.h"
#include "reading/kana_braille_translator.h"
#include "reading/reading_converter.h"
#include "settings/command_line.h"
#include "settings/settings.h"

namespace {

// What the device still holds after the engine's last sample has been taken.
constexpr std::chrono::milliseconds DEVICE_TAIL{150};

cli::Program program() {
    return {"ravik-speak",
            tr("Usage: ravik-speak [--sjis] TEXT...\n"
               "       ravik-speak [--sjis] --reading TEXT...\n"
               "       ravik-speak [--sjis] --wav FILE TEXT...\n"
               "       ravik-speak [--sjis] --phonemes TEXT...\n"
               "       ravik-speak [--sjis] --braille TEXT...\n"
               "Speaks each text the way RAVIK speaks it, prints its kana reading, or writes the\n"
               "speech to a WAV file.\n"
               "\n"
               "  --reading     print the kana reading of each text, one line each\n"
               "  --wav FILE    write the speech of the texts to FILE (16-bit mono WAV; - for\n"
               "                standard output)\n"
               "  --phonemes    print the phonemes the built-in voice says for each text\n"
               "  --braille     print the braille a display shows for each text, one line each\n"
               "  --sjis        the texts are in Shift JIS rather than UTF-8\n"
               "  --speech-rate -100..100|default\n"
               "                the built-in voice's rate, 0 normal (as ravik's option)\n"
               "  --speech-volume 0..100|default\n"
               "                the built-in voice's volume in percent (as ravik's option)\n"
               "  --help        show this help and exit\n"
               "  --version     show the version and exit\n")};
}

// Appends the lowest bytes of the value, least significant first, whatever the byte order of the
// machine: 0x1234 in two bytes gives 34h, 12h. Higher bytes that do not fit the count are dropped.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

/// The samples as a 16-bit mono PCM WAV file, header and all.
std::string wavFile(std::span<const float> samples) {
    // Two bytes per sample. The header states this length twice, so it has to be known before the
    // first sample is written.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format block and
    // 8 of the data block's head make 36, then the samples. With "RIFF" and the field itself the
    // header comes to 44 bytes.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    putLittleEndian(out, 16, 4);  // format block size
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, 1, 2);   // mono
    putLittleEndian(out, platform::AUDIO_SAMPLE_RATE, 4);
    // Bytes per second: one channel of two bytes per sample.
    putLittleEndian(out, platform::AUDIO_SAMPLE_RATE * 2, 4);
    // Bytes per sample frame, then bits per sample. Both, like the byte rate above, must change
    // together if the sample format does.
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.append("data");
    putLittleEndian(out, dataBytes, 4);
    for (const float sample : samples) {
        // Limited first because converting a float outside the range of int16_t is undefined. A
        // sample of 1.5 becomes 1.0 and is written as 32767; -1.0 gives -32767, so -32768 does not
        // occur.
        const float clamped = sample > 1.0f ? 1.0f : sample < -1.0f ? -1.0f : sample;
        // The step through uint16_t keeps the bit pattern of negative samples: -32767 becomes
        // 8001h and is written as 01h, 80h.
        putLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * 32767.0f)), 2);
    }
    return out;
}

/// The file as a whole, or nothing of it and the old file kept; "-" is standard output.
bool writeWav(const std::string& path, std::span<const float> samples) {
    const platform::FileWrite written =
        platform::writeFileAtomically(path == "-" ? "/dev/stdout" : path, wavFile(samples));
    if (!written) {
        std::fputs(cli::fillIn(tr("ravik-speak: cannot write %s: %s\n"),
                               {path == "-" ? tr("standard output") : path,
                                platform::describeFailure(written, tr("unknown error"))})
                       .c_str(),
                   stderr);
    }
    return static_cast<bool>(written);
}

// The dictionary is loaded once for all the texts. If that fails, nothing goes to standard output
// and the result, which main returns as the exit status, is 1.
int printReadings(const std::vector<std::string>& texts) {
    auto converter = reading::loadShippedConverter();
    if (converter == nullptr) {
        std::fprintf(stderr, tr("ravik-speak: cannot load the dictionary %s\n"),
                     reading::IPADIC_UTF8_DIRECTORY.c_str());
        return 1;
    }
    for (const auto& text : texts) {
        std::printf("%s\n", converter->toKana(text).c_str());
    }
    return 0;
}

/// Each text's cells as Unicode braille patterns (U+2800 and the dots' bits, dot 1 the lowest),
/// a blank cell as U+2800: what a braille display shows for it.
int printBraille(const std::vector<std::string>& texts) {
    std::shared_ptr<reading::ReadingConverter> converter = reading::loadShippedConverter();
    if (converter == nullptr) {
        std::fprintf(stderr, tr("ravik-speak: cannot load the dictionary %s\n"),
                     reading::IPADIC_UTF8_DIRECTORY.c_str());
        return 1;
    }
    auto translator = reading::KanaBrailleTranslator::create(
        std::string(reading::JAPANESE_BRAILLE_TABLE),
        [converter](std::string_view utf8Text) { return converter->read(utf8Text).written; });
    if (translator == nullptr) {
        std::fputs(cli::fillIn(tr("ravik-speak: cannot load the braille table %s\n"),
                               {std::string(reading::JAPANESE_BRAILLE_TABLE)})
                       .c_str(),
                   stderr);
        return 1;
    }
    for (const auto& text : texts) {
        std::string line;
        for (const std::uint8_t cell : translator->translate(text)) {
            platform::appendUtf8(line, 0x2800 + cell);
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

/// --speech-rate and --speech-volume, taken as ravik takes them ("--option VALUE" or
/// "--option=VALUE"), so a teacher hears a text at the learner's rate.
bool isVoiceOption(std::string_view argument) {
    // The name must be followed by nothing or by "=", so "--speech-rates" is not taken for
    // "--speech-rate" and ends up as an unknown option. The size test comes before the index that
    // relies on it.
    for (const std::string_view name : {"--speech-rate", "--speech-volume"}) {
        if (argument == name ||
            (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<platform::EspeakKanaVoice> loadVoice(const settings::Settings& chosen) {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        std::fputs(tr("ravik-speak: the Japanese voice or the dictionary cannot be loaded\n"), stderr);
        return voice;
    }
    voice->synthesizer().setRate(chosen.speechRate.value_or(0));
    return voice;
}

int printPhonemes(const std::vector<std::string>& texts) {
    // Default settings are used here: a rate or volume given on the command line is accepted but
    // has no influence on the phonemes printed.
    auto voice = loadVoice({});
    if (voice == nullptr) {
        return 1;
    }
    for (const auto& text : texts) {
        std::printf("%s\n", voice->synthesizer().phonemes(voice->synthesisInput(text)).c_str());
    }
    return 0;
}

int writeSpeech(const std::string& path, const std::vector<std::string>& texts,
                const settings::Settings& chosen) {
    auto voice = loadVoice(chosen);
    if (voice == nullptr) {
        return 1;
    }
    auto renderer = platform::UtteranceRenderer::create(*voice);
    if (renderer == nullptr) {
        return 1;
    }
    renderer->setVolume(chosen.speechVolume.value_or(100));
    std::vector<float> samples;
    for (const auto& text : texts) {
        const std::vector<float> part = renderer->renderToMemory(text);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return writeWav(path, samples) ? 0 : 1;
}

int speakAloud(const std::vector<std::string>& texts, const settings::Settings& chosen) {
    // What the audio device and the engine report on the way, from their own threads; declared
    // first, so that it outlives both.
    platform::StderrDiagnostics diagnostics;
    platform::SystemAudio sound = platform::openSystemAudio(diagnostics, chosen.audioDevice);
    platform::AudioOutput& output = *sound.output;
    if (!output.isOpen()) {
        std::fprintf(stderr, tr("ravik-speak: no sound: %s\n"), sound.failure.c_str());
        return 1;
    }
    auto voice = loadVoice(chosen);
    if (voice == nullptr) {
        return 1;
    }
    auto engine = platform::EmbeddedSpeechEngine::create(diagnostics, std::move(voice));
    if (engine == nullptr) {
        return 1;
    }
    output.addSource(engine->audio());
    for (const auto& text : texts) {
        engine->speak(text, platform::TextEncoding::Utf8);
    }
    engine->waitUntilHeard();
    std::this_thread::sleep_for(DEVICE_TAIL);
    output.removeSource(engine->audio());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik-speak", argv[0]);
    cli::failWritesPastFileSizeLimit();
    // What the speech engine and the audio device say on the way is RAVIK's own.
    cli::bindMessageDomain(cli::RAVIK_TEXT_DOMAIN, argv[0]);
    if (const auto done = cli::answerHelpOrVersion(program(), argc, argv)) {
        return *done;
    }
    enum class Action { Speak, Reading, Phonemes, Braille, Wav } action = Action::Speak;
    bool sjis = false;
    std::string wavPath;
    std::vector<std::string> texts;
    settings::Settings chosen;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--sjis") {
            sjis = true;
        } else if (argument == "--reading") {
            action = Action::Reading;
        } else if (argument == "--phonemes") {
            action = Action::Phonemes;
        } else if (argument == "--braille") {
            action = Action::Braille;
        } else if (argument == "--wav") {
            if (i + 1 >= argc) {
                return cli::usageError(program(), tr("--wav needs a file name"));
            }
            action = Action::Wav;
            wavPath = argv[++i];
        } else if (isVoiceOption(argument)) {
            std::vector<const char*> option{argv[i]};
            if (argument.find('=') == std::string_view::npos && i + 1 < argc) {
                option.push_back(argv[++i]);
            }
            const auto parsed = settings::parseCommandLine(option);
            if (!parsed.error.empty()) {
                return cli::usageError(program(), parsed.error);
            }
            parsed.applyTo(chosen);
        } else if (argument == "--") {
            ++i;
            break;
        } else if (argument.starts_with("--")) {
            return cli::unknownOption(program(), argument);
        } else {
            break;
        }
    }
    for (; i < argc; ++i) {
        // A Shift JIS text taken as UTF-8 reads as nonsense without a word of warning.
        if (!sjis && !platform::isValidUtf8(argv[i])) {
            return cli::usageError(program(), tr("a text is not UTF-8 (give --sjis before Shift JIS texts)"));
        }
        texts.emplace_back(sjis ? platform::sjisToUtf8(argv[i]) : std::string(argv[i]));
    }
    if (texts.empty()) {
        return cli::usageError(program(), tr("no text given"));
    }
    switch (action) {
        case Action::Reading:
            return printReadings(texts);
        case Action::Phonemes:
            return printPhonemes(texts);
        case Action::Braille:
            return printBraille(texts);
        case Action::Wav:
            return writeSpeech(wavPath, texts, chosen);
        case Action::Speak:
            return speakAloud(texts, chosen);
    }
    return 0;
}
