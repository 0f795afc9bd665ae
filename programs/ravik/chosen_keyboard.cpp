/*
 * Converts between keyboard settings and concrete keyboards; the display name is used only for
 * Auto, so an explicit choice works with a null one.
 */
#include "programs/ravik/chosen_keyboard.h"

#include "devices/sdl/xkb_layout.h"
#include "keyboard/keyboard_profile.h"

platform::KeyboardKind chosenKeyboard(settings::KeyboardChoice choice, const char* displayName) {
    if (choice != settings::KeyboardChoice::Auto) {
        return keyboard::keyboardNamedBy(choice);
    }
    return platform::desktopKeyboard(displayName);
}

settings::KeyboardChoice choiceOf(platform::KeyboardKind keyboard) {
    return keyboard::settingNaming(keyboard);
}
