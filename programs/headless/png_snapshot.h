#pragma once

#include <string>

#include "platform/framebuffer.h"

namespace runner {

/// Writes the screen as a 640 × 400 RGB PNG in the eight full-intensity colours; false (and
/// nothing half written left behind) when the file cannot be written.
bool writePng(const platform::Framebuffer& framebuffer, const std::string& path);

}  // namespace runner
