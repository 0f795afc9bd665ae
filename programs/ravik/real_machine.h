#pragma once
// The real machine: the SDL window and keyboard, one audio output (the sound server's stream, or
// an SDL audio device) for the beeper and speech,
// the chosen speech driver, the system clock. A key cuts speech that is still sounding or
// queued, the way a screen reader stops talking when a key is pressed, and a tone waits for the
// speech queued before it, so that what is heard keeps the order of the program's calls.

#include <cstdio>
#include <future>
#include <memory>
#include <optional>

#include "devices/audio/timeline_beeper.h"
#include "devices/braille/braille_service.h"
#include "devices/braille/braille_wiring.h"
#include "devices/sdl/sdl_key_buffer.h"
#include "devices/sdl/sdl_window.h"
#include "devices/system_audio/system_audio.h"
#include "devices/voice/speech_service.h"
#include "display/bgi.h"
#include "display/outline/outline_font.h"
#include "display/outline/outline_frame_painter.h"
#include "display/outline/text_layer.h"
#include "display/sharp_frame_painter.h"
#include "keyboard/keyboard_profile.h"
#include "platform/calendar_clock.h"
#include "platform/machine.h"
#include "platform/translation.h"
#include "settings/settings.h"

class RealMachine {
  public:
    /// Built as the user set it; a failure with a one-line message when the window cannot
    /// open. The speech driver (the dictionary, the voice, the connection to a speech server) is
    /// made while the window opens, and is ready when this returns.
    static platform::Result<std::unique_ptr<RealMachine>> open(const settings::Settings& chosen = {}) {
        std::unique_ptr<RealMachine> hardware(new RealMachine(chosen));
        auto window = platform::SdlWindow::open(windowOptions(chosen, hardware->painter.get()));
        if (!window) {
            return std::move(window).failure();
        }
        hardware->useWindow(std::move(window).value());
        return hardware;
    }
    RealMachine(const RealMachine&) = delete;
    RealMachine& operator=(const RealMachine&) = delete;

    platform::Machine machine() { return machine(speech->driver()); }
    /// The machine with another speech driver in front of the real one.
    platform::Machine machine(platform::SpeechDriver& speechDriver) {
        return brailleWiring.machine(
            platform::Machine{*window, *window, *keys, *beeperDevice, speechDriver, clock}, braille.get());
    }

  private:
    /// What comes before the window: the sound, the speech driver starting, the font.
    explicit RealMachine(const settings::Settings& chosen)
        : userSettings(chosen),
          sound(platform::openSystemAudio(chosen.audioDevice)),
          audio(*sound.output),
          speechStarting(std::async(std::launch::async,
                                    [this] { return platform::makeSpeechService(audio, userSettings); })),
          outlineFont(openOutlineFont(chosen)),
          painter(makePainter(outlineFont.get(), textLayer)) {}

    /// What the window is needed for: the keys, the beeper's pace, the braille display's window.
    void useWindow(std::unique_ptr<platform::SdlWindow> opened) {
        window = std::move(opened);
        keys.emplace(*window, keyboard::keyboardNamedBy(userSettings.keyboard));
        beeperDevice.emplace(*window, audio, static_cast<float>(userSettings.soundVolume) / 100.0f);
        speech = speechStarting.get();
        braille = platform::makeBrailleOutput(userSettings.braille, brailleOptions(*window));
        // Both only flag and look: neither waits for a speech server.
        keys->setKeyPressListener([this](const platform::KeyPress&) { speech->cancel(); });
        beeperDevice->followSpeech([this] { return speech->allHeard(); });
        // Text goes to the outline font's layer for the whole run of the program.
        bgi::settextlayer(outlineFont ? &textLayer : nullptr);
        // Told only once the window is open: without a display that is the one line printed.
        if (!audio.isOpen()) {
            const std::string told = cli::fillIn(trRavik("no sound: %s"), {sound.failure});
            std::fprintf(stderr, "ravik: %s\n", told.c_str());
        }
    }

  public:
    /// Under X the braille display follows the window: its id goes to BrlAPI.
    static platform::BrlapiConnectionOptions brailleOptions(const platform::SdlWindow& shownIn) {
        platform::BrlapiConnectionOptions options;
        options.xWindowId = shownIn.xWindowId();
        return options;
    }

    static platform::SdlWindowOptions windowOptions(const settings::Settings& chosen,
                                                    platform::FramePainter* painter) {
        return {.fullscreen = chosen.window == settings::WindowMode::Fullscreen,
                .integerScaling = chosen.integerScaling,
                .painter = painter};
    }

    /// The outline glyphs' painter, or the framebuffer enlarged with sharp edges for the bitmap font.
    static std::unique_ptr<platform::FramePainter> makePainter(display::OutlineFont* font,
                                                               const display::TextLayer& layer) {
        if (font != nullptr) {
            return std::make_unique<display::OutlineFramePainter>(*font, layer);
        }
        return std::make_unique<display::SharpFramePainter>();
    }

    /// The outline font when it was chosen; without its files the bitmap font is used, and said.
    static std::unique_ptr<display::OutlineFont> openOutlineFont(const settings::Settings& chosen) {
        if (chosen.glyphs != settings::Glyphs::Outline) {
            return nullptr;
        }
        auto font = display::OutlineFont::open(display::defaultOutlineFontFiles());
        if (!font) {
            const std::string told = cli::fillIn(trRavik("no outline font, the bitmap font is used: %s"),
                                                 {font.failure().message});
            std::fprintf(stderr, "ravik: %s\n", told.c_str());
            return nullptr;
        }
        return std::move(font).value();
    }

    // Declared in the order they must be built; the window outlives everything that uses it.
    /// What the user set, for whoever builds on this machine.
    const settings::Settings userSettings;
    // The audio device opens first, so that the speech driver can be made on a thread of its
    // own while the window opens; should the window fail, the future waits for that thread.
    platform::SystemAudio sound;
    platform::AudioOutput& audio;
    std::future<std::unique_ptr<platform::SpeechService>> speechStarting;
    /// With outline glyphs: the font and the characters on the screen; what paints the frame.
    std::unique_ptr<display::OutlineFont> outlineFont;
    display::TextLayer textLayer;
    std::unique_ptr<platform::FramePainter> painter;
    std::unique_ptr<platform::SdlWindow> window;
    std::optional<platform::SdlKeyBuffer> keys;
    std::optional<platform::TimelineBeeper> beeperDevice;
    std::unique_ptr<platform::SpeechService> speech;
    platform::SystemCalendarClock clock;
    /// Null when braille is off; the wiring feeds it what is said and the keys taken.
    std::unique_ptr<platform::BrlapiBrailleOutput> braille;
    platform::BrailleWiring brailleWiring;
};
