#pragma once
// A listener for what the panels show, for a runner that has no window to look at (its
// transcript records every text written into a box). Given to the graphics mode when it is
// entered (GRAPHICS, bgi::initgraph) and told until it ends; without one, drawing pays one
// pointer test.

#include <string_view>

#include "display/jb_rect.h"

class DisplayObserver {
  public:
    virtual ~DisplayObserver() = default;
    /// A box's putString was called with this text (Shift JIS, up to its first zero byte).
    virtual void boxText(const JBRect& rect, std::string_view text) = 0;
    /// cleardevice blanked the whole screen.
    virtual void screenCleared() = 0;
    /// A box was destroyed and its rectangle blacked out.
    virtual void boxErased(const JBRect& /*rect*/) {}
};
