#pragma once
// A file-size limit (ulimit -f) kills a process that writes past it with SIGXFSZ, without a word
// and with the file cut short. Every program that writes files tells a failed write itself (a
// full disk, a read-only folder), so the limit is made to fail the write the same way.

namespace cli {

/// From now on a write past the file-size limit fails with EFBIG instead of ending the process.
void failWritesPastFileSizeLimit();

}  // namespace cli
