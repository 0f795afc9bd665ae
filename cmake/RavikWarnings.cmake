# Warnings are errors in the project's own code; third-party headers come in as system headers.
# -Wshadow=local and the maybe-uninitialized switch are GCC's own: clang knows neither and would
# stop at the unknown option under -Werror. Its -Wshadow-uncaptured-local is the nearest check.
# GCC 12's maybe-uninitialized fires falsely inside std::variant and std::optional of strings.
function(ravik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Werror
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-maybe-uninitialized>
        $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
endfunction()
