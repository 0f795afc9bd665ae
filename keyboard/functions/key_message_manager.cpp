#include "keyboard/functions/key_message_manager.h"

#include <optional>
#include <string>

#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/key_text_forms.h"
#include "keyboard/read_key.h"
#include "platform/dos_text.h"
#include "platform/teacher_text.h"

KeyMessageManager::KeyMessageManager(const char* definitionFileName)
    : bindings(std::make_unique<KeyMessageArray>()) {
    const platform::FileRead<std::string> text = platform::readTeacherTextFile(definitionFileName);
    if (!text) {
        throw KEYFILE_OPEN_FAILED;
    }
    platform::TextReader reader(*text);
    readBindingList(reader, *bindings);
    keyMode = KEYMODE_LIVE;
}

KeyMessageManager::~KeyMessageManager() {
    recordStream.reset();
    playStream.reset();
}

void KeyMessageManager::processKey(platform::KeyBuffer& keys) {
    block.clear();
    KeyDataObj key;
    bool haveKey = true;
    switch (keyMode) {
        case KEYMODE_RECORD:
            key = readKey(keys);
            if (recordStream) {
                *recordStream << key;
            }
            break;
        case KEYMODE_PLAYBACK:
            // The call that finds the file at its end only ends the playback; a read that meets the
            // end without a whole key event gives no key either. Both leave the block empty rather
            // than look up a key that was never pressed.
            if (!playStream || playStream->endOrError()) {
                endPlayback();
                haveKey = false;
            } else {
                haveKey = playStream->readEvent(key);
            }
            break;
        default:
            key = readKey(keys);
            break;
    }
    if (!haveKey) {
        return;
    }
    block.setCode(key.charCode);
    bindings->setSearchKey(key);
    while (const KeyMessage* binding = bindings->findNext()) {
        block.add(binding->message);
    }
}

int KeyMessageManager::startRecording(const char* fileName) {
    if (keyMode != KEYMODE_LIVE) {
        return KEYFUNC_BUSY;
    }
    // Binary, so that nothing is translated; an open that fails leaves a stream that writes
    // nothing, and the recording goes on without a file.
    recordStream =
        std::make_unique<std::ofstream>(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    keyMode = KEYMODE_RECORD;
    return 0;
}

void KeyMessageManager::stopRecording() {
    recordStream.reset();
    // A stop code played back from a macro ends that playback too: live mode never keeps a
    // playback stream open behind it.
    playStream.reset();
    keyMode = KEYMODE_LIVE;
}

int KeyMessageManager::startPlayback(const char* fileName) {
    if (keyMode != KEYMODE_LIVE) {
        return KEYFUNC_BUSY;
    }
    playStream = std::make_unique<MacroInput>(fileName);
    keyMode = KEYMODE_PLAYBACK;
    return 0;
}

void KeyMessageManager::endPlayback() {
    playStream.reset();
    keyMode = KEYMODE_LIVE;
}
