# Warnings are errors in the project's own code; third-party headers come in as system headers.
# GCC 12's maybe-uninitialized fires falsely inside std::variant and std::optional of strings.
function(ravik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wconversion
        -Wno-sign-conversion -Wno-maybe-uninitialized -Werror)
endfunction()
