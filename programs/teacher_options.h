#pragma once
// What the teacher's programs (ravik-check, ravik-level, ravik-report) share of their options: the
// data folder RAVIK uses when none is given, and the challenge kinds a teacher names, listed from
// the kinds themselves so that a message never leaves one out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "learners/challenge_kind.h"

namespace teacher_options {

/// The data-folder setting of the user's ravik.conf, else $XDG_DATA_HOME/ravik, else
/// ~/.local/share/ravik, as the launcher finds it; "." when no home is known either.
std::filesystem::path defaultDataFolder(const char* argv0);

/// The kind of that keyword among the kinds with levels (and question files); nothing for the
/// drill or a word that names no kind.
std::optional<ChallengeKind> levelledKindNamed(std::string_view keyword);

/// "alphabet, kana, other, words": the keywords of the kinds with levels, in the order the
/// programs list them.
std::string levelledKindKeywords();

}  // namespace teacher_options
