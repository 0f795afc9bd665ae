#pragma once
// The key-definition table: a short name for each key code, read once from "keydef98.def" in
// the program's directory. The key-event text forms name keys through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// Bytes of an entry's name field, terminator included: names are at most 5 bytes.
constexpr std::size_t KEYDEF_NAME_SIZE = 6;
/// Entries the table holds.
constexpr std::size_t KEYDEF_CAPACITY = 110;
/// Characters of one table line that are read; the rest of a longer line is the next line.
constexpr std::size_t KEYDEF_LINE_LIMIT = 126;
/// Bytes of the path buffer for the table file, terminator included.
constexpr std::size_t KEYDEF_PATH_SIZE = 80;
/// The table's file name, in the program directory.
constexpr std::string_view KEYDEF_FILE_NAME = "keydef98.def";

/// Integers thrown by the table (KEYFILE_OPEN_FAILED also by the key-function manager).
constexpr int KEYFILE_OPEN_FAILED = 288;
constexpr int KEYDEF_TABLE_FULL = 289;
constexpr int KEY_CODE_NOT_FOUND = 290;
constexpr int KEY_NAME_NOT_FOUND = 291;

struct KeyDefEntry {
    std::uint8_t code;
    std::array<char, KEYDEF_NAME_SIZE> name;  ///< NUL-terminated
};

/// The table itself, all zero at program start; entries 0 to keyDefinitionCount() - 1 are read.
std::array<KeyDefEntry, KEYDEF_CAPACITY>& keyDefinitions();
/// Entries read so far; entries read before a failed load stay counted.
std::int16_t& keyDefinitionCount();
/// Set once a load has run to its end.
bool& keyDefinitionsLoaded();

/// Reads the table file into the table. Throws KEYFILE_OPEN_FAILED (288) when the file cannot
/// be opened or its path does not fit KEYDEF_PATH_SIZE, KEYDEF_TABLE_FULL (289), and passes on
/// NO_PROGRAM_DIRECTORY (320). The lookups call it while the table is not loaded.
void loadKeyDefinitions();

/// The name of the first entry with the code (text inside the table, valid for the whole run);
/// throws KEY_CODE_NOT_FOUND (290) and whatever the load throws.
const char* keyNameOf(std::uint8_t code);

/// The code of the first entry whose name equals `name` byte for byte (case counts); throws
/// KEY_NAME_NOT_FOUND (291) and whatever the load throws.
std::uint8_t keyCodeOf(std::string_view name);

/// Puts the table back into its program-start state (empty, not loaded). For tests, which need
/// each case to start from a fresh table; the program itself never calls it.
void resetKeyDefinitions();
