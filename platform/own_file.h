#pragma once
// The files the program keeps for a learner (level files, the result journal, the history, the
// lock): written only where they belong. The folder is opened one component at a time without
// following a symbolic link, and the file is then made, replaced or opened relative to that
// folder's descriptor, so no link (of the file or of a folder on the way) can send a write
// elsewhere: in a folder several accounts share, a planted link would otherwise let a learner's
// level replace another user's file.

#include <filesystem>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {

/// The folder opened (O_DIRECTORY, O_PATH-free, close-on-exec) through components none of which
/// is a symbolic link; ".." is refused. -1 with errno set (ELOOP for a link, ENOTDIR).
int openFolderNoFollow(const std::filesystem::path& folder);

/// What replaceOwnFile found standing where the file should be.
enum class Intruder { NONE, SYMBOLIC_LINK, FIFO, DEVICE, SOCKET };

/// Written, with what stood there (NONE, or what was not a regular file and was replaced by the
/// new file, never opened); or the failure, as FileWrite's.
using OwnFileWrite = Result<Intruder>;

/// Writes `bytes` as the whole new content of folder/name, as writeFileAtomically does for a
/// regular file (temporary, fsync, rename, folder synced; permission bits kept). A symbolic
/// link, a FIFO, a device or a socket in its place is replaced by the new file (the rename takes
/// its name; it is never opened, so nothing blocks and no target is written) and said in the
/// value. A folder there: EISDIR. `move`, when given, does the rename (a test's).
OwnFileWrite replaceOwnFile(const std::filesystem::path& folder, std::string_view name,
                            std::string_view bytes, const MoveFile* move = nullptr);

/// Makes folder/name with `bytes` as a whole (temporary, fsync, then a rename that never
/// replaces): a file that stands there already, or is made meanwhile, is kept, and the result is
/// EEXIST. A killed writer leaves no part of a file under the name.
FileWrite createOwnFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace platform
