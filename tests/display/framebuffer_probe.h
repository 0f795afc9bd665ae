#pragma once
// Looking at what was drawn: colour counts and ink bounds over screen areas, and a graphics
// session on a fresh headless screen.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "devices/headless/headless_screen.h"
#include "display/graphics_mode.h"
#include "display/jb_rect.h"
#include "platform/framebuffer.h"

#include <ostream>

inline bool operator==(const JBRect& a, const JBRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const JBRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace display_test {

inline JBRect wholeScreen() {
    return {0, 0, platform::SCREEN_WIDTH - 1, platform::SCREEN_HEIGHT - 1};
}

inline int countColour(const platform::Framebuffer& fb, std::uint8_t colour, const JBRect& area) {
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            count += fb.at(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

inline bool allColour(const platform::Framebuffer& fb, std::uint8_t colour, const JBRect& area) {
    return countColour(fb, colour, area) == area.width() * area.height();
}

/// The smallest rectangle holding every pixel of this colour inside the area.
inline std::optional<JBRect> inkBounds(const platform::Framebuffer& fb, std::uint8_t colour,
                                       const JBRect& area) {
    std::optional<JBRect> bounds;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (fb.at(x, y) != colour)
                continue;
            const auto sx = static_cast<std::int16_t>(x);
            const auto sy = static_cast<std::int16_t>(y);
            if (!bounds) {
                bounds = JBRect(sx, sy, sx, sy);
                continue;
            }
            bounds->left = std::min(bounds->left, sx);
            bounds->top = std::min(bounds->top, sy);
            bounds->right = std::max(bounds->right, sx);
            bounds->bottom = std::max(bounds->bottom, sy);
        }
    }
    return bounds;
}

inline bool sameArea(const platform::Framebuffer& a, const platform::Framebuffer& b, const JBRect& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (a.at(x, y) != b.at(x, y))
                return false;
        }
    }
    return true;
}

/// A headless screen in graphics mode for the life of the object, as the program's global
/// graphics object provides it.
struct GraphicsSession {
    std::unique_ptr<platform::HeadlessScreen> screen = std::make_unique<platform::HeadlessScreen>();
    GRAPHICS graphics{*screen, 1, 0};

    platform::Framebuffer& fb() { return screen->framebuffer(); }
    /// A copy of the framebuffer as it stands.
    std::unique_ptr<platform::Framebuffer> snapshot() {
        return std::make_unique<platform::Framebuffer>(fb());
    }
};

}  // namespace display_test
