#pragma once
// The key-function manager: reads the bindings of a definition file, turns each keystroke into
// the block of message codes bound to it, and can record keystrokes to a macro file and play
// such a file back in place of the keyboard.

#include <cstdint>
#include <fstream>
#include <memory>

#include "keyboard/functions/key_message.h"
#include "keyboard/functions/key_msg.h"
#include "keyboard/functions/macro_input.h"
#include "platform/key_buffer.h"

/// Where keys come from.
constexpr std::int16_t KEYMODE_LIVE = 0;      ///< the keyboard
constexpr std::int16_t KEYMODE_RECORD = 1;    ///< the keyboard, each key also written to the macro file
constexpr std::int16_t KEYMODE_PLAYBACK = 2;  ///< the macro file

/// Message codes that the library acts on itself.
constexpr std::int16_t MSG_RECORD_START = 227;
constexpr std::int16_t MSG_RECORD_STOP = 228;
constexpr std::int16_t MSG_PLAYBACK_START = 229;

/// Result of a start that was refused because a recording or playback runs; 0 means started.
constexpr int KEYFUNC_BUSY = 255;

class KeyMessageManager {
  public:
    /// Reads the bindings from the definition file (opened as given, in the current directory
    /// unless the name holds a directory). Throws KEYFILE_OPEN_FAILED (288) when it cannot be
    /// opened.
    explicit KeyMessageManager(const char* definitionFileName);
    /// Closes a running recording (which writes the macro file out), then a playback.
    virtual ~KeyMessageManager();
    KeyMessageManager(const KeyMessageManager&) = delete;
    KeyMessageManager& operator=(const KeyMessageManager&) = delete;

    const KeyMSG& getBlock() const { return block; }
    std::int16_t getKeyMode() const { return keyMode; }
    const KeyMessageArray& getBindings() const { return *bindings; }
    bool hasRecordStream() const { return recordStream != nullptr; }
    bool hasPlayStream() const { return playStream != nullptr; }

    /// Takes one key event as keyMode says (keyboard, keyboard and macro file, or macro file)
    /// and fills the block with the character code and the message codes bound to the key.
    /// Throws KEY_MESSAGES_FULL (292) when more than 20 bindings match.
    void processKey(platform::KeyBuffer& keys);

    /// Returns KEYFUNC_BUSY unless live; otherwise creates or empties the file and records.
    int startRecording(const char* fileName);
    void stopRecording();
    /// Returns KEYFUNC_BUSY unless live; otherwise plays the file back.
    int startPlayback(const char* fileName);
    void endPlayback();

  private:
    std::int16_t keyMode = KEYMODE_LIVE;
    KeyMSG block;
    std::unique_ptr<KeyMessageArray> bindings;
    std::unique_ptr<std::ofstream> recordStream;
    std::unique_ptr<MacroInput> playStream;
};
