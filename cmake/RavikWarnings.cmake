# Warnings are errors in the project's own code; third-party headers come in as system headers.
function(ravik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wconversion
        -Wno-sign-conversion -Werror)
endfunction()
