#pragma once
// RAVIK_UNDER_ASAN is 1 in a build with AddressSanitizer (GCC or clang): memory figures there
// count the sanitizer's shadow and quarantine, and timings its checks.

#if defined(__SANITIZE_ADDRESS__)
#define RAVIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVIK_UNDER_ASAN 1
#endif
#endif
