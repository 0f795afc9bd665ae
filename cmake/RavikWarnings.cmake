# The project's warnings on its own code; third-party headers come in as system headers.
# GCC 12's maybe-uninitialized fires falsely inside std::variant and std::optional of strings.
# -Wshadow=local is GCC's; clang's nearest is -Wshadow-uncaptured-local.
# Warnings are errors only where RAVIK_WERROR is on (test.sh, CI, the fuzz build): a user's or a
# packager's compiler may be newer and warn where ours did not, which must not stop their build.
option(RAVIK_WERROR "Treat the project's warnings as errors (the project's own builds)" OFF)
function(ravik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion
        $<$<BOOL:${RAVIK_WERROR}>:-Werror>
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-maybe-uninitialized>
        $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
endfunction()
