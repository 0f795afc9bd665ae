# Warnings are errors in the project's own code; third-party headers come in as system headers.
# GCC 12's maybe-uninitialized fires falsely inside std::variant and std::optional of strings.
# -Wshadow=local is GCC's; clang's nearest is -Wshadow-uncaptured-local.
function(ravik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Werror
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-maybe-uninitialized>
        $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
endfunction()
