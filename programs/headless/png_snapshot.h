#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/framebuffer.h"
#include "platform/result.h"

namespace runner {

/// Writes the screen as a 640 × 400 RGB PNG in the eight full-intensity colours, as a whole
/// (platform::writeFileAtomically: when anything fails the old file stays and nothing half
/// written is left).
platform::Result<void> writePng(const platform::Framebuffer& framebuffer, const std::string& path);

/// The same for a frame painted at another size: width × height pixels of 0xAARRGGBB, row by row.
platform::Result<void> writePng(std::span<const std::uint32_t> pixels, int width, int height,
                                const std::string& path);

}  // namespace runner
