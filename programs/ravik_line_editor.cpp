// ravik-line-editor: one line of text typed into a large panel, with the caret bar under the
// cell where the next character goes. The line holds more than the panel's 80 cells; the window
// scrolls sideways to keep the caret in view.
//   ravik-line-editor [TEXT]     TEXT (UTF-8) is the line to start with
// Character keys insert at the caret (カナ lock on: half-width katakana), TAB inserts a tab,
// BS deletes before the caret, DEL at it, ← → move, HOME/CLR goes to the start, ESC quits.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "devices/sdl/sdl_key_buffer.h"
#include "devices/sdl/sdl_window.h"
#include "display/attributed/character_type.h"
#include "display/attributed/edit_attr_buff.h"
#include "display/attributed/zoom_attr_buff.h"
#include "display/graphics_mode.h"
#include "display/zoom_box.h"
#include "keyboard/read_key.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"

namespace {

namespace pc98 = platform::pc98;

/// The line's capacity in bytes; insertion keeps one byte of it free.
constexpr std::int16_t LINE_BYTES = 240;
constexpr char TAB = '\t';

std::string sjis(std::string_view utf8) {
    return platform::utf8ToSjis(utf8).value_or("?");
}

/// A byte the keyboard gives for a character key: printable ASCII, the ¥ sign's 5Ch, half-width
/// katakana, or a tab. Control codes (CTRL held) and keys without a character give none.
bool isTypedCharacter(std::uint8_t code) {
    return code == TAB || (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

/// Editing at the caret. The buffer leaves its position where it was after an edit; these put
/// it where the caret belongs, which also marks it for drawing.
class LineEditing {
  public:
    explicit LineEditing(EditAttrBuff& line) : line(line) {}

    /// False when the line has no room.
    bool type(char c) {
        if (line.insertChar(c) != 0) {
            return false;
        }
        line.setPosition(static_cast<std::int16_t>(line.getPosition() + 1));
        return true;
    }
    void deleteBefore() {
        const std::int16_t p = line.getPosition();
        if (p == 0) {
            return;
        }
        const std::int16_t bytes =
            characterType(line.text().data(), static_cast<std::int16_t>(p - 1)) == CHAR_TRAIL ? 2 : 1;
        line.deleteBefore();
        line.setPosition(static_cast<std::int16_t>(p - bytes));
    }
    void deleteAt() { line.deleteCharAt(line.getPosition()); }
    void left() {
        const std::int16_t p = line.getPosition();
        if (p > 0) {
            const int bytes =
                characterType(line.text().data(), static_cast<std::int16_t>(p - 1)) == CHAR_TRAIL ? 2 : 1;
            line.setPosition(static_cast<std::int16_t>(p - bytes));
        }
    }
    void right() {
        const std::int16_t p = line.getPosition();
        if (p < line.length()) {
            const int bytes = characterType(line.text().data(), p) == CHAR_LEAD ? 2 : 1;
            line.setPosition(static_cast<std::int16_t>(std::min<int>(p + bytes, line.length())));
        }
    }
    void home() { line.setPosition(0); }

  private:
    EditAttrBuff& line;
};

void showHelp(ZoomBox& help) {
    help.putString(sjis("ライン エディタ   ESC で終わります"));
    help.newLine();
    help.putString(sjis("文字キー: カーソルの位置に入れる   TAB: タブ   HOME/CLR: 行の先頭へ"));
    help.newLine();
    help.putString(sjis("BS: 前の文字を消す   DEL: カーソルの文字を消す   ← →: カーソルを動かす"));
}

void showStatus(ZoomBox& status, const EditAttrBuff& line, bool full) {
    std::string text = sjis("位置 ") + std::to_string(line.getPosition()) + sjis("  長さ ") +
                       std::to_string(line.length()) + "/" + std::to_string(LINE_BYTES - 1);
    if (full) {
        text += sjis("  いっぱいです");
    }
    status.putString(text);
}

int run(std::string_view initialUtf8) {
    auto opened = platform::SdlWindow::open();
    if (!opened) {
        std::fprintf(stderr, "ravik-line-editor: %s\n", opened.failure().message.c_str());
        return 1;
    }
    platform::SdlWindow& window = **opened;
    platform::SdlKeyBuffer keys(window);
    GRAPHICS graphics(window, 1, 0);

    EditAttrBuff line(LINE_BYTES);
    line.setText(sjis(initialUtf8).substr(0, LINE_BYTES - 1));
    line.setPosition(line.length());
    LineEditing editing(line);

    ZoomBox help(1, 0, JBRect(1, 1, 639, 60));
    showHelp(help);
    ZoomBox status(2, 0, JBRect(1, 64, 639, 106));
    status.setColors(15, 3, 0);
    status.redraw();
    ZoomAttrBuff editor(3, 0, JBRect(1, 110, 639, 399));

    bool full = false;
    for (;;) {
        showStatus(status, line, full);
        editor.show(line);
        const KeyDataObj key = readKey(keys);
        full = false;
        switch (key.scanCode) {
            case pc98::KEY_ESC:
                return 0;
            case pc98::KEY_BS:
                editing.deleteBefore();
                break;
            case pc98::KEY_DEL:
                editing.deleteAt();
                break;
            case pc98::KEY_LEFT:
                editing.left();
                break;
            case pc98::KEY_RIGHT:
                editing.right();
                break;
            case pc98::KEY_HOME_CLR:
            case pc98::KEY_SHIFT_HOME_CLR:
                editing.home();
                break;
            default:
                if (isTypedCharacter(key.charCode)) {
                    full = !editing.type(static_cast<char>(key.charCode));
                }
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: ravik-line-editor [TEXT]\n", stderr);
        return 2;
    }
    try {
        return run(argc == 2 ? argv[1] : "");
    } catch (const platform::PowerOff&) {
        return 0;  // the window was closed
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "ravik-line-editor: %s\n", error.what());
        return 1;
    }
}
