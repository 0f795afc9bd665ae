#pragma once
// How a learner's name is read, where a teacher has written it down: the first line of
// reading.txt in the learner's folder, in kana (UTF-8), e.g. "たろう" for a learner named
// "taro" or "太郎". A name without one is read from its letters.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace learners {

inline constexpr std::string_view NAME_READING_FILE_NAME = "reading.txt";
/// Code points a reading may have: a long name and family name in kana.
inline constexpr std::size_t NAME_READING_MAX_CHARACTERS = 40;

/// The reading a teacher gave the learner whose folder this is; nothing when there is none, or
/// when it is not a line of at most NAME_READING_MAX_CHARACTERS characters Shift JIS can hold,
/// without control characters.
std::optional<std::string> givenNameReading(const std::filesystem::path& learnerFolder);

}  // namespace learners
