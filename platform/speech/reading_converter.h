#pragma once
// The speech backends take their kana from the reading library; these are its names as the code
// inside platform says them.

#include "reading/reading_converter.h"

namespace platform {

using reading::IPADIC_UTF8_DIRECTORY;
using reading::loadShippedLexicon;
using reading::ReadingConverter;
using reading::ReadingLexicon;

}  // namespace platform
