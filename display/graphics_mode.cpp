#include "display/graphics_mode.h"

#include "display/bgi.h"
#include "display/zoom_box.h"

namespace {
// The driver is built in and the font is part of the program, so nothing is ever looked up
// through the search path.
constexpr std::string_view DRIVER_SEARCH_PATH = "";
}  // namespace

GRAPHICS::GRAPHICS(platform::Screen& screen, std::int16_t registerDriver, std::int16_t startMode,
                   DisplayObserver* observer)
    : registerDriver(registerDriver) {
    driver = 0;
    if (registerDriver != 0) {
        bgi::registerfarbgidriver();
    }
    bgi::initgraph(driver, mode, DRIVER_SEARCH_PATH, screen.framebuffer(), observer);
    bgi::setgraphmode(startMode);
    bgi::getviewsettings(viewportSettings());
}

GRAPHICS::~GRAPHICS() {
    bgi::closegraph();
}
