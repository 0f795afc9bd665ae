#pragma once

#include <string_view>

/// The text as a C function sees it: up to its first zero byte.
constexpr std::string_view cText(std::string_view text) {
    return text.substr(0, text.find('\0'));
}
