#pragma once
// The step both whole-file writers share: the new content goes to a temporary file beside the
// target, is fsynced and closed (each checked), and only then is it moved into place; whatever
// fails on the way, the temporary file is removed again.

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {

/// Moves the finished temporary file (its name as given to openat on the folder) into place;
/// true on success, with errno set otherwise.
using PlaceTemporary = std::function<bool(const std::string& temporary)>;

/// Writes `bytes` to a new file "BASE.PID.N.tmp" in `folder` (a descriptor, or AT_FDCWD with
/// `base` a path), created exclusively with mode 0666 so that the umask gives it the permissions
/// of any other new file. `replaced`, when given, is the file it replaces: its owner, group and
/// permission bits go to the new one where this process may set them. Then `place` is called; a
/// failure there, or on any earlier step, removes the temporary file.
FileWrite writeThroughTemporary(int folder, std::string_view base, std::string_view bytes,
                                const struct stat* replaced, const PlaceTemporary& place);

}  // namespace platform
