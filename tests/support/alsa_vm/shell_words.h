#pragma once
// Words written into the files the tests' virtual machine reads: quoted for a POSIX shell, and
// escaped for a value in QEMU's comma-separated options.

#include <string>
#include <string_view>

namespace test_support::vm {

/// One word for sh, whatever bytes it holds: 'it'\''s'.
inline std::string shellQuoted(std::string_view word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

/// A value inside one of QEMU's option lists (path=...,id=...), where a comma is written twice.
inline std::string qemuOptionValue(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        escaped += c;
        if (c == ',') {
            escaped += ',';
        }
    }
    return escaped;
}

}  // namespace test_support::vm
