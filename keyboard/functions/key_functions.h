#pragma once
// The key-function library as a caller uses it: one manager held by the library, opened from
// "KEYFUNC.def" on first use, and one result block handed back for every keystroke.

#include <memory>
#include <optional>

#include "keyboard/functions/key_message_manager.h"
#include "keyboard/functions/key_msg.h"
#include "platform/key_buffer.h"

/// The definition file that nextKeyMessage opens, and the macro file used unless another is set.
constexpr const char* KEYFUNC_DEFINITION_FILE = "KEYFUNC.def";
constexpr const char* DEFAULT_MACRO_FILE = "MACOR.KMR";

/// The library's manager; none until the first open.
std::unique_ptr<KeyMessageManager>& keyFunctions();
/// The macro file's name. The text is referred to, not copied, and must stay valid while used.
const char*& macroFileName();
/// The block nextKeyMessage returns; constructed on its first call.
std::optional<KeyMSG>& resultBlock();

/// Makes a manager from the definition file the library's manager (replacing one that exists).
/// Passes on KEYFILE_OPEN_FAILED (288), leaving the library's manager as it was.
void openKeyFunctions(const char* definitionFileName);

/// Processes one keystroke from `keys` (or from the macro file while playing back) and returns
/// the result block. Opens "KEYFUNC.def" while no manager exists, so a call after
/// closeKeyFunctions starts a new manager. Acts on the first of the codes 227, 228, 229 in the
/// block (record start, record stop, playback start) and then hands back an empty block.
/// Passes on 288 and 292; after 292 the result block holds the previous keystroke's codes.
KeyMSG& nextKeyMessage(platform::KeyBuffer& keys);

/// The macro file's name from now on; the text must stay valid while it is used.
void setMacroFileName(const char* name);

/// Destroys the library's manager, which writes out a running recording.
void closeKeyFunctions();

/// Puts the library back into its program-start state: no manager, the default macro file name,
/// no result block. For tests, which need each case to start afresh.
void resetKeyFunctionLibrary();
