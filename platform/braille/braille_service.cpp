/*
 * Builds the kana braille translator and the output that uses it. A translator factory supplied by
 * the caller is kept; otherwise the default one here is filled in.
 */
#include "platform/braille/braille_service.h"

#include "platform/speech/espeak_kana_voice.h"
#include "platform/speech/reading_converter.h"

namespace platform {

std::unique_ptr<KanaBrailleTranslator> makeKanaBrailleTranslator() {
    std::shared_ptr<ReadingConverter> converter =
        ReadingConverter::create(IPADIC_UTF8_DIRECTORY, loadShippedLexicon());
    KanjiReader reader;
    if (converter) {
        // The lambda shares ownership of the converter, keeping it alive for as long as the reader
        // exists.
        reader = [converter](std::string_view utf8Run) { return converter->toKana(utf8Run); };
    }
    return KanaBrailleTranslator::create(std::string(JAPANESE_BRAILLE_TABLE), std::move(reader));
}

std::unique_ptr<BrlapiBrailleOutput> makeBrailleOutput(bool brailleOn, BrlapiConnectionOptions options) {
    if (!brailleOn) {
        return nullptr;
    }
    if (!options.makeTranslator) {
        options.makeTranslator = makeKanaBrailleTranslator;
    }
    return std::make_unique<BrlapiBrailleOutput>(std::move(options));
}

}  // namespace platform
