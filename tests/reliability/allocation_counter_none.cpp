// Under AddressSanitizer nothing is counted.

#include "allocation_counter.h"

std::size_t allocatedBytes() {
    return 0;
}
