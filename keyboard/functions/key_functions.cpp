/*
 * Serves keystrokes through one manager, one macro file name and one result block, all kept for
 * the whole run. nextKeyMessage makes the manager and the block when they are missing, has the
 * manager process a key and copies its block out. It then looks in that copy for the record and
 * playback codes, which it carries out itself and does not pass on to the caller.
 */
#include "keyboard/functions/key_functions.h"

#include "platform/run_state.h"

namespace {

/// The library's state, for one run of the program.
struct KeyFunctionState {
    std::unique_ptr<KeyMessageManager> keyFunctions;
    const char* macroFileName = DEFAULT_MACRO_FILE;
    std::optional<KeyMSG> resultBlock;
};

KeyFunctionState& state() {
    return platform::perRun<KeyFunctionState>();
}

}  // namespace

std::unique_ptr<KeyMessageManager>& keyFunctions() {
    return state().keyFunctions;
}
const char*& macroFileName() {
    return state().macroFileName;
}
std::optional<KeyMSG>& resultBlock() {
    return state().resultBlock;
}

void openKeyFunctions(const char* definitionFileName) {
    keyFunctions() = std::make_unique<KeyMessageManager>(definitionFileName);
}

KeyMSG& nextKeyMessage(platform::KeyBuffer& keys) {
    if (!keyFunctions()) {
        openKeyFunctions(KEYFUNC_DEFINITION_FILE);
    }
    if (!resultBlock()) {
        resultBlock().emplace();
    }
    keyFunctions()->processKey(keys);
    *resultBlock() = keyFunctions()->getBlock();
    // Clearing the block after an action makes the tests below miss, so one keystroke triggers one
    // action at most. A key bound to both 227 and 228 starts a recording and does not stop it at
    // once.
    if (resultBlock()->contains(MSG_RECORD_START)) {
        keyFunctions()->startRecording(macroFileName());
        resultBlock()->clear();
    }
    if (resultBlock()->contains(MSG_RECORD_STOP)) {
        keyFunctions()->stopRecording();
        resultBlock()->clear();
    }
    if (resultBlock()->contains(MSG_PLAYBACK_START)) {
        keyFunctions()->startPlayback(macroFileName());
        resultBlock()->clear();
    }
    return *resultBlock();
}

void setMacroFileName(const char* name) {
    macroFileName() = name;
}

void closeKeyFunctions() {
    keyFunctions().reset();
}

void resetKeyFunctionLibrary() {
    keyFunctions().reset();
    macroFileName() = DEFAULT_MACRO_FILE;
    resultBlock().reset();
}
