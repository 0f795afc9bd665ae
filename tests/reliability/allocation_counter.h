#pragma once
// Bytes held through the global operator new, when this program counts them (0 otherwise).

#include <cstddef>

std::size_t allocatedBytes();
