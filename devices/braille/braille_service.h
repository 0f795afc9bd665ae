#pragma once
// The braille output the machine feeds: the running BrlAPI server's display, translated with the
// kana readings the speech uses, or nothing when braille is switched off.

#include <memory>

#include "devices/braille/brlapi_braille_output.h"

namespace platform {

/// The kana braille translator with the readings the speech uses (MeCab's dictionary and the
/// shipped reading lexicon); kanji stay unread when the dictionary is missing. Nothing
/// when liblouis' Japanese table is missing.
std::unique_ptr<reading::KanaBrailleTranslator> makeKanaBrailleTranslator();

/// The display of the BrlAPI server named by the options (by default $BRLAPI_HOST or the local
/// one); null when braille is off.
std::unique_ptr<BrlapiBrailleOutput> makeBrailleOutput(bool brailleOn, BrlapiConnectionOptions options = {});

}  // namespace platform
