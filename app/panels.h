#pragma once
// The fixed family of screen panels, one slot each. Showing a panel creates its ZoomBox in its
// slot (destroying the one the slot held), draws and usually speaks it; hiding destroys it,
// which blacks out its rectangle. This is the only way the application draws.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/console.h"
#include "display/zoom_box.h"

class Panels {
public:
    explicit Panels(Console& console) : console_(console) {}

    /// Pixels the key panel and its indicators sit to the left: 100 in free practice, 0 in a
    /// challenge. Set by the key announcement.
    std::int16_t keyPanelOffset = 100;

    void showTitle();
    void showMessage(std::string_view text);
    void hideMessage();

    /// Shows and speaks the menu, reads one character, removes the menu and returns it.
    std::uint8_t runMenu();
    /// The closing panel: shown and spoken until ESC.
    void showEnding();
    /// The farewell panel, tune and speech; ends on any key typed after it appeared.
    void sayFarewell();

    /// named: the key was found in the key-name table (wide panel, size 5), else the fallback
    /// text in the narrow size-10 panel. The panel itself speaks nothing.
    void showKeyPanel(std::string_view text, bool named);
    void showShiftPanel();
    void showCtrlPanel();
    void showGrphPanel();
    void showCapsPanel();
    void showKanaPanel();
    /// The key panel, then the Shift, Ctrl, Grph, Caps and Kana panels.
    void hideKeyPanels();

    void showQuestion(std::string_view text);
    void hideQuestion();
    void showHeader(std::string_view text);
    void hideHeader();
    void showStatistics(std::string_view text);
    void hideStatistics();
    void showVerdict(bool passed);
    void hideVerdict();

    Console& console() { return console_; }

private:
    using Slot = std::unique_ptr<ZoomBox>;

    Console& console_;
    Slot titlePanel;
    Slot messagePanel;
    Slot menuPanel;
    Slot endingPanel;
    Slot keyPanel;
    Slot shiftPanel;
    Slot ctrlPanel;
    Slot grphPanel;
    Slot capsPanel;
    Slot kanaPanel;
    Slot questionPanel;
    Slot headerPanel;
    Slot statisticsPanel;
    Slot verdictPanel;
};
