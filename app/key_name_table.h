#pragma once
// The spoken key names, from "ravik.dat" in the current directory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/teacher_text.h"

constexpr std::size_t KEY_NAME_CAPACITY = 50;
/// A name holds at most 9 bytes and its terminator.
constexpr std::size_t KEY_NAME_SIZE = 10;

/// "ｴｽｹｰﾌﾟ": the name that, with Shift, stops practice and challenges.
constexpr std::string_view ESCAPE_KEY_NAME{"\xB4\xBD\xB9\xB0\xCC\xDF"};

struct KeyNameEntry {
    std::int16_t scanCode = 0;
    std::array<char, KEY_NAME_SIZE> name{};
    std::string_view text() const;
};

/// Why loading ended before the end of the file.
enum class KeyNameStopReason {
    NOT_A_NUMBER,       ///< the first token of a record is not wholly a number
    INCOMPLETE_RECORD,  ///< the file ends within a record
    TABLE_FULL,         ///< records are left after the 50th
};

struct KeyNameStop {
    KeyNameStopReason reason;
    std::size_t line;        ///< where the record that was not loaded starts (from 1)
    std::string firstToken;  ///< its first token, as written
};

/// What loading found besides the table itself, for the messages of the start-up check and of
/// the lesson checker.
struct KeyNameLoadReport {
    platform::FileReadStatus status = platform::FileReadStatus::CANNOT_OPEN;
    platform::TeacherText file;  ///< encoding and conversion notes (its text is left empty)
    struct Record {
        std::size_t line;
        std::string fullName;  ///< the name token before it was fitted into its field
        std::string label;     ///< the second token, by custom the label on the key top (ESC, f1)
    };
    std::vector<Record> records;  ///< one per entry, in table order
    std::optional<KeyNameStop> stop;
};

/// Whether a token is wholly an integer of the scan-code form (sign, then 0x/0X hexadecimal, 0
/// octal or decimal digits); its value when it is. "08" and "0x2Dz" are not numbers.
std::optional<std::int64_t> parseScanCode(std::string_view token);

class KeyNameTable {
  public:
    /// 0 when the file was read, −1 when it could not be opened (the table stays empty).
    /// Records past the 50th are left out; a longer name keeps its first 9 bytes (never half
    /// a two-byte character); a longer discarded token is simply discarded. The file may be
    /// Shift JIS or UTF-8 (see platform/teacher_text.h). Where loading stopped and why is in
    /// loadReport.
    std::int16_t loadKeyNames(const char* fileName = "ravik.dat");
    /// The name of the last entry with this scan code, or none.
    std::optional<std::string_view> find(std::uint8_t scanCode) const;
    /// Whether some entry carries this name.
    bool hasName(std::string_view name) const;

    std::array<KeyNameEntry, KEY_NAME_CAPACITY> keyNames{};
    std::int16_t keyNameCount = 0;
    /// Filled by loadKeyNames.
    KeyNameLoadReport loadReport;
};
