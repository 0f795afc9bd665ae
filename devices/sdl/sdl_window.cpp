#include "devices/sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devices/sdl/sdl_hints.h"
#include "platform/translation.h"

namespace platform {
namespace {

/// Longest sleep between two pumps while waiting: short enough that the window answers at once
/// and a delay ends on time, long enough that waiting costs nothing.
constexpr auto PUMP_SLICE = std::chrono::milliseconds(4);

/// what: the part that could not be had, marked with trLater; SDL's own reason follows it.
Failure<> windowError(const char* what) {
    return fail(
        cli::fillIn(trRavik("cannot open the RAVIK window: %s: %s"), {trRavik(what), SDL_GetError()}));
}

/// SDL's drivers that show nothing. SDL falls back to its offscreen driver when no display can
/// be reached, and the program would then wait for ever for keys no one can press: they are
/// used only when asked for by name (SDL_VIDEODRIVER, as the tests and benchmarks do).
bool showsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool askedForByName(std::string_view driver) {
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (wanted == nullptr) {
        return false;
    }
    // The variable may list several drivers to try, separated by commas.
    for (std::string_view list = wanted; !list.empty();) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == driver) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

/// Where there is no GPU, OpenGL runs on a software rasteriser that costs more than SDL's own
/// software renderer in start-up time and memory (here 240 ms and 125 MB against 55 ms and
/// 36 MB), for a frame that only needs scaling; with a GPU the accelerated renderer is kept. A
/// renderer named in SDL_RENDER_DRIVER is always used.
void chooseRenderer() {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named == nullptr) {
        std::error_code error;
        bool gpu = false;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
            gpu = gpu || entry.path().filename().string().starts_with("renderD");
        }
        if (gpu) {
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    } else if (std::string_view(named) != "software") {
        return;
    }
    // The software renderer draws into the window's own framebuffer (shared memory with the X
    // server), not into a texture of an OpenGL context that SDL would otherwise create only to
    // find out that it is slow.
    if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

}  // namespace

WindowSize startWindowSize(int usableWidth, int usableHeight, bool integerScaling) {
    if (integerScaling) {
        const int scale = std::max(1, std::min(usableWidth / SCREEN_WIDTH, usableHeight / SCREEN_HEIGHT));
        return {SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
    }
    // The full height where the width allows it, else the full width.
    WindowSize size{static_cast<int>(std::lround(usableHeight * 1.6)), usableHeight};
    if (size.width > usableWidth) {
        size = {usableWidth, static_cast<int>(std::lround(usableWidth / 1.6))};
    }
    if (size.width < SCREEN_WIDTH || size.height < SCREEN_HEIGHT) {
        return {SCREEN_WIDTH, SCREEN_HEIGHT};
    }
    return size;
}

struct SdlWindow::SdlResources {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    /// The framebuffer in colour, 640 × 400.
    SDL_Texture* frame = nullptr;
    /// The frame enlarged by a whole factor, for sharp scaling at factors between two integers.
    SDL_Texture* enlarged = nullptr;
    int enlargedScale = 0;
    /// The frame as the painter painted it, at the size it is shown.
    SDL_Texture* painted = nullptr;
    int paintedWidth = 0;
    int paintedHeight = 0;

    ~SdlResources() {
        if (painted != nullptr) {
            SDL_DestroyTexture(painted);
        }
        if (enlarged != nullptr) {
            SDL_DestroyTexture(enlarged);
        }
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

SdlWindow::SdlWindow(SdlWindowOptions options) : options_(options) {}

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(SdlWindowOptions options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow(options));
    if (auto opened = window->openWindow(); !opened) {
        return std::move(opened).failure();
    }
    return window;
}

Result<void> SdlWindow::openWindow() {
    applySdlProcessHints();
    const auto noDisplay = [] {
        return fail(trRavik(
            "cannot open the RAVIK window: no display (DISPLAY and WAYLAND_DISPLAY are not set or cannot "
            "be reached)"));
    };
    // Without any display named, SDL's probes would only print their own complaints before
    // falling back to a driver that shows nothing.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        return noDisplay();
    }
    if (std::getenv("WAYLAND_DISPLAY") == nullptr && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        // Only X is named; a Wayland probe would print its own complaint when X cannot be reached.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return windowError(trLater("no video"));
    }
    auto sdl = std::make_unique<SdlResources>();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (showsNothing(driver) && !askedForByName(driver))) {
        return noDisplay();
    }
    chooseRenderer();
    SDL_Rect usable{0, 0, 2 * SCREEN_WIDTH, 2 * SCREEN_HEIGHT};
    SDL_GetDisplayUsableBounds(0, &usable);
    auto [width, height] = startWindowSize(usable.w, usable.h, options_.integerScaling);
    SDL_DisplayMode desktop{};
    if (options_.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Already the desktop's size, so that the whole screen is covered also where no window
        // manager carries out the fullscreen request (a kiosk session).
        width = desktop.w;
        height = desktop.h;
    }
    sdl->window = SDL_CreateWindow(
        "RAVIK", SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0), width, height,
        SDL_WINDOW_RESIZABLE | (options_.fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0}));
    if (sdl->window == nullptr) {
        return windowError(trLater("no window"));
    }
    SDL_SetWindowMinimumSize(sdl->window, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
    // The window manager's frame takes room of its own: the window shrinks so that the frame
    // fits the usable area too.
    int borderTop = 0;
    int borderLeft = 0;
    int borderBottom = 0;
    int borderRight = 0;
    if (!options_.fullscreen &&
        SDL_GetWindowBordersSize(sdl->window, &borderTop, &borderLeft, &borderBottom, &borderRight) == 0 &&
        borderTop + borderBottom + borderLeft + borderRight > 0) {
        const WindowSize framed =
            startWindowSize(usable.w - borderLeft - borderRight, usable.h - borderTop - borderBottom,
                            options_.integerScaling);
        SDL_SetWindowSize(sdl->window, framed.width, framed.height);
        SDL_SetWindowPosition(sdl->window, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    }
    // A painter paints the whole frame at the window's size itself: where SDL would only copy it
    // in software anyway, it paints straight into the window's own pixels (shared with the X
    // server), which saves a copy and a frame-sized texture (7.5 MB at 1080 lines).
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    paintsWindowSurface_ = options_.painter != nullptr && renderDriver != nullptr &&
                           std::string_view(renderDriver) == "software";
    if (!paintsWindowSurface_) {
        // No vsync: presenting must never hold up the answer to a key.
        sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
        if (sdl->renderer == nullptr) {
            return windowError(trLater("no renderer"));
        }
        sdl->frame = SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       SCREEN_WIDTH, SCREEN_HEIGHT);
        if (sdl->frame == nullptr) {
            return windowError(trLater("no texture"));
        }
        SDL_SetTextureScaleMode(sdl->frame, SDL_ScaleModeNearest);
    } else if (SDL_GetWindowSurface(sdl->window) == nullptr) {
        return windowError(trLater("no renderer"));
    }
    // Characters come from the PC-9801 tables, never from the host's layout or input method.
    SDL_StopTextInput();
    SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
    SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
    sdl_ = std::move(sdl);
    present();
    return {};
}

SdlWindow::~SdlWindow() = default;

std::string SdlWindow::rendererName() const {
    if (paintsWindowSurface_) {
        return "window surface";
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_->renderer, &info) != 0 || info.name == nullptr) {
        return {};
    }
    return info.name;
}

const char* SdlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

std::optional<std::uint32_t> SdlWindow::xWindowId() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl_->window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        // X resource ids are 29-bit values.
        return static_cast<std::uint32_t>(info.info.x11.window);
    }
#endif
    return std::nullopt;
}

void SdlWindow::present() {
    SdlResources& sdl = *sdl_;
    if (options_.painter != nullptr) {
        int outputWidth = 0;
        int outputHeight = 0;
        if (paintsWindowSurface_) {
            SDL_GetWindowSizeInPixels(sdl.window, &outputWidth, &outputHeight);
        } else {
            SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
        }
        const double fitted = std::min(static_cast<double>(outputWidth) / SCREEN_WIDTH,
                                       static_cast<double>(outputHeight) / SCREEN_HEIGHT);
        const double scale = options_.integerScaling && fitted >= 1.0 ? std::floor(fitted) : fitted;
        const int width = std::max(1, static_cast<int>(std::lround(SCREEN_WIDTH * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(SCREEN_HEIGHT * scale)));
        presentPainted({(outputWidth - width) / 2, (outputHeight - height) / 2, width, height});
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl.frame, nullptr, &pixels, &pitch) == 0) {
        const auto source = framebuffer_.pixels();
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const auto* indices = source.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                row[x] = 0xFF000000u | PALETTE_RGB[indices[x] & 7u];
            }
        }
        SDL_UnlockTexture(sdl.frame);
    }
    std::ranges::copy(framebuffer_.pixels(), shown_.pixels().begin());
    needsPresent_ = false;

    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
    const double fitted = std::min(static_cast<double>(outputWidth) / SCREEN_WIDTH,
                                   static_cast<double>(outputHeight) / SCREEN_HEIGHT);
    const double scale = options_.integerScaling && fitted >= 1.0 ? std::floor(fitted) : fitted;
    const int width = static_cast<int>(std::lround(SCREEN_WIDTH * scale));
    const int height = static_cast<int>(std::lround(SCREEN_HEIGHT * scale));
    const SDL_Rect target{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};

    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    const bool wholeScale = std::abs(scale - std::round(scale)) < 1e-9;
    if (wholeScale || scale < 1.0 || SDL_RenderTargetSupported(sdl.renderer) == SDL_FALSE) {
        // Whole factors (and shrinking) are exact with nearest-neighbour sampling.
        SDL_SetTextureScaleMode(sdl.frame, scale < 1.0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopy(sdl.renderer, sdl.frame, nullptr, &target);
    } else {
        // Between two whole factors: enlarge by the next whole factor with nearest-neighbour,
        // then shrink smoothly, so that every pixel keeps the same size and edges stay sharp.
        const int factor = static_cast<int>(std::ceil(scale));
        if (sdl.enlarged == nullptr || sdl.enlargedScale != factor) {
            if (sdl.enlarged != nullptr) {
                SDL_DestroyTexture(sdl.enlarged);
            }
            sdl.enlarged = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor);
            sdl.enlargedScale = factor;
            if (sdl.enlarged != nullptr) {
                SDL_SetTextureScaleMode(sdl.enlarged, SDL_ScaleModeLinear);
            }
        }
        SDL_SetTextureScaleMode(sdl.frame, SDL_ScaleModeNearest);
        if (sdl.enlarged != nullptr && SDL_SetRenderTarget(sdl.renderer, sdl.enlarged) == 0) {
            SDL_RenderCopy(sdl.renderer, sdl.frame, nullptr, nullptr);
            SDL_SetRenderTarget(sdl.renderer, nullptr);
            SDL_RenderCopy(sdl.renderer, sdl.enlarged, nullptr, &target);
        } else {
            SDL_RenderCopy(sdl.renderer, sdl.frame, nullptr, &target);
        }
    }
    SDL_RenderPresent(sdl.renderer);
    ++presentCount_;
}

void SdlWindow::presentPainted(const SDL_Rect& target) {
    SdlResources& sdl = *sdl_;
    if (paintsWindowSurface_) {
        paintWindowSurface(target);
        return;
    }
    if (sdl.painted == nullptr || sdl.paintedWidth != target.w || sdl.paintedHeight != target.h) {
        if (sdl.painted != nullptr) {
            SDL_DestroyTexture(sdl.painted);
        }
        sdl.painted = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        target.w, target.h);
        sdl.paintedWidth = target.w;
        sdl.paintedHeight = target.h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl.painted != nullptr && SDL_LockTexture(sdl.painted, nullptr, &pixels, &pitch) == 0) {
        const int pitchPixels = pitch / static_cast<int>(sizeof(std::uint32_t));
        const std::span<std::uint32_t> rows(
            static_cast<std::uint32_t*>(pixels),
            static_cast<std::size_t>(pitchPixels) * static_cast<std::size_t>(target.h));
        options_.painter->paint(framebuffer_, {rows, target.w, target.h, pitchPixels});
        SDL_UnlockTexture(sdl.painted);
    }
    std::ranges::copy(framebuffer_.pixels(), shown_.pixels().begin());
    shownGeneration_ = options_.painter->generation();
    needsPresent_ = false;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    if (sdl.painted != nullptr) {
        SDL_RenderCopy(sdl.renderer, sdl.painted, nullptr, &target);
    }
    SDL_RenderPresent(sdl.renderer);
    ++presentCount_;
}

void SdlWindow::paintWindowSurface(const SDL_Rect& target) {
    SdlResources& sdl = *sdl_;
    // Made again by SDL after the window's size changed.
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface != nullptr) {
        const SDL_Rect inside{std::max(target.x, 0), std::max(target.y, 0), std::min(target.w, surface->w),
                              std::min(target.h, surface->h)};
        // Only the border is black: the frame covers the rest.
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect border[] = {
            {0, 0, surface->w, inside.y},
            {0, inside.y + inside.h, surface->w, surface->h - inside.y - inside.h},
            {0, inside.y, inside.x, inside.h},
            {inside.x + inside.w, inside.y, surface->w - inside.x - inside.w, inside.h}};
        for (const SDL_Rect& part : border) {
            if (part.w > 0 && part.h > 0) {
                SDL_FillRect(surface, &part, black);
            }
        }
        const bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (SDL_LockSurface(surface) == 0) {
            const int pitchPixels = surface->pitch / static_cast<int>(sizeof(std::uint32_t));
            if (xrgb) {
                auto* first =
                    static_cast<std::uint32_t*>(surface->pixels) + inside.y * pitchPixels + inside.x;
                const std::size_t length =
                    static_cast<std::size_t>(pitchPixels) * static_cast<std::size_t>(inside.h - 1) +
                    static_cast<std::size_t>(inside.w);
                options_.painter->paint(framebuffer_, {{first, length}, inside.w, inside.h, pitchPixels});
            } else {
                // Another pixel format: painted apart and converted (not met on X or Wayland).
                std::vector<std::uint32_t> painted(static_cast<std::size_t>(inside.w) *
                                                   static_cast<std::size_t>(inside.h));
                options_.painter->paint(framebuffer_, {painted, inside.w, inside.h, inside.w});
                auto* first = static_cast<std::uint8_t*>(surface->pixels) + inside.y * surface->pitch +
                              inside.x * surface->format->BytesPerPixel;
                SDL_ConvertPixels(inside.w, inside.h, SDL_PIXELFORMAT_ARGB8888, painted.data(),
                                  inside.w * static_cast<int>(sizeof(std::uint32_t)), surface->format->format,
                                  first, surface->pitch);
            }
            SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurface(sdl.window);
    }
    std::ranges::copy(framebuffer_.pixels(), shown_.pixels().begin());
    shownGeneration_ = options_.painter->generation();
    needsPresent_ = false;
    ++presentCount_;
}

void SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                    needsPresent_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (keyboardSink_ != nullptr) {
                        keyboardSink_->onFocusChanged(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            needsPresent_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (keyboardSink_ != nullptr) {
                keyboardSink_->onKeyEvent(event.key);
            }
            break;
        default:
            break;
    }
}

void SdlWindow::pump() {
    if (closed_) {
        throw PowerOff{};
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    if (closed_) {
        throw PowerOff{};
    }
    const auto now = framebuffer_.pixels();
    const bool painterChanged =
        options_.painter != nullptr && options_.painter->generation() != shownGeneration_;
    if (needsPresent_ || painterChanged || std::memcmp(now.data(), shown_.pixels().data(), now.size()) != 0) {
        present();
    }
}

void SdlWindow::waitFor(std::chrono::microseconds duration) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + duration;
    pump();
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, PUMP_SLICE));
        pump();
    }
}

void SdlWindow::waitForEvent(std::chrono::milliseconds atMost) {
    // No pump before the wait: a pump would take an event that is already there out of SDL's
    // queue, and the wait would then sleep for the whole time with the key in the buffer.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(atMost.count()));
    pump();
}

}  // namespace platform
