/*
 * Loads a whole macro file into memory on construction, then hands out its key events one by one,
 * refusing reads once loading has failed.
 */
#include "keyboard/functions/macro_input.h"

#include "keyboard/functions/key_text_forms.h"

MacroInput::MacroInput(const std::filesystem::path& path) : reader(text) {
    platform::FileRead<std::string> content = platform::readDosTextFile(path);
    if (!content) {
        failed = true;
        return;
    }
    text = std::move(*content);
    reader = platform::TextReader(text);
}

bool MacroInput::readEvent(KeyDataObj& key) {
    if (failed) {
        return false;
    }
    return readKeyEvent(reader, key);
}
