#pragma once
// The text forms shared by key events, bindings and blocks: fields end in a tab, a line end is
// written as CR LF and flushes the stream, and input is split on white space.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "keyboard/key_data_obj.h"
#include "platform/dos_text.h"

/// The longest word a key-event read takes as a word; a longer one is consumed whole and
/// matches nothing, so a run of junk never shifts the fields that follow it.
constexpr std::size_t KEY_EVENT_WORD_LIMIT = 23;

/// Writes a line end: CR LF, as the MS-DOS file layer writes "\n", then flushes.
void writeLineEnd(std::ostream& out);

/// A key event written: key name (or the decimal scan code when the key-definition table has no
/// name for it, or cannot be loaded), "0x%02X" character code, SHIFT/NO, CTRL/NO, GA/NO, each
/// followed by a tab. The Caps and Kana locks are not written.
std::ostream& operator<<(std::ostream& out, const KeyDataObj& key);

/// Reads the five words of a key event into `key`. The Caps and Kana bits keep their values. A
/// missing or unknown word reads as its empty value (scan code 0, character code 0, bit clear).
/// Returns false when the input ended before all five words were read.
bool readKeyEvent(platform::TextReader& in, KeyDataObj& key);

/// A number as the readers take it: its base follows its prefix (0x hexadecimal, 0 octal, else
/// decimal), digits are read as far as they go, and a word without digits reads as 0.
std::int64_t parseNumberWord(std::string_view word);
