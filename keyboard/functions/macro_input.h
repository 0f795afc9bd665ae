#pragma once
// A macro file opened for playback: the recorded key events, read back one after another. The
// file is read in text mode when it is opened; one that cannot be opened is a stream in its
// failed state, which ends the playback on the next key.

#include <filesystem>
#include <string>

#include "keyboard/key_data_obj.h"
#include "platform/dos_text.h"

class MacroInput {
  public:
    explicit MacroInput(const std::filesystem::path& path);
    MacroInput(const MacroInput&) = delete;
    MacroInput& operator=(const MacroInput&) = delete;

    /// True once a read has met the end of the file, or when the file could not be opened.
    bool endOrError() const { return failed || reader.eof(); }
    /// Reads the next key event into `key`; false when the file ended before a complete event.
    bool readEvent(KeyDataObj& key);

  private:
    bool failed = false;
    std::string text;
    platform::TextReader reader;
};
