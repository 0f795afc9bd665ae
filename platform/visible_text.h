#pragma once
// Text from a teacher's file shown to a teacher: a control byte (ESC, a bell, a NUL) is written as
// an escape such as \x1B, so that a question holding ESC[2J cannot clear the terminal it is
// printed to, and an HTML page never holds a character it may not.

#include <string>
#include <string_view>

namespace platform {

/// The text with every C0 control byte but none of tab, and DEL, written as \xNN.
std::string visibleText(std::string_view text);

}  // namespace platform
