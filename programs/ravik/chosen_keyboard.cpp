#include "programs/ravik/chosen_keyboard.h"

#include "platform/sdl/xkb_layout.h"

platform::KeyboardKind chosenKeyboard(settings::KeyboardChoice choice, const char* displayName) {
    switch (choice) {
        case settings::KeyboardChoice::Pc98:
            return platform::KeyboardKind::PC98;
        case settings::KeyboardChoice::Jis:
            return platform::KeyboardKind::JIS;
        case settings::KeyboardChoice::Us:
            return platform::KeyboardKind::US;
        case settings::KeyboardChoice::Auto:
            break;
    }
    return platform::desktopKeyboard(displayName);
}

settings::KeyboardChoice choiceOf(platform::KeyboardKind keyboard) {
    switch (keyboard) {
        case platform::KeyboardKind::PC98:
            return settings::KeyboardChoice::Pc98;
        case platform::KeyboardKind::JIS:
            return settings::KeyboardChoice::Jis;
        case platform::KeyboardKind::US:
            return settings::KeyboardChoice::Us;
    }
    return settings::KeyboardChoice::Pc98;
}
