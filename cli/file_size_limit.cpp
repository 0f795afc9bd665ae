/*
 * Ignores SIGXFSZ process-wide; programs started through exec inherit this.
 */
#include "cli/file_size_limit.h"

#include <csignal>

namespace cli {

void failWritesPastFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace cli
