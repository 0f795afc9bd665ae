/*
 * Puts together the braille output and the factory it falls back on for its translator when the
 * caller's options bring none.
 */
#include "devices/braille/braille_service.h"

#include "reading/reading_converter.h"

namespace platform {

std::unique_ptr<reading::KanaBrailleTranslator> makeKanaBrailleTranslator() {
    // A converter of its own: the speech's one belongs to the speech thread.
    std::shared_ptr<reading::ReadingConverter> converter = reading::loadShippedConverter();
    reading::BrailleReader reader;
    if (converter) {
        // The lambda holds its own share of the converter, which keeps it alive after this
        // function returns. With no converter the reader stays an empty function.
        reader = [converter](std::string_view utf8Text) { return converter->read(utf8Text).written; };
    }
    return reading::KanaBrailleTranslator::create(std::string(reading::JAPANESE_BRAILLE_TABLE),
                                                  std::move(reader));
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
