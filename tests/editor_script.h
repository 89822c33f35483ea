// Script lines for the editor's headless entry, shared by the tests that drive
// it: a key tapped, a press or a drag of the mouse, text typed into a name
// field, and the wait for the editor's status line.
#pragma once
#include <cctype>
#include <string>

namespace editor_script {

inline std::string Key(const std::string& name) { return "+1 key " + name + " down\n+1 key " + name + " up\n"; }

// A press and let-go at (x, y), or a drag from there to (toX, toY).
inline std::string Press(int x, int y) {
    return "+1 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n+0 lbutton down\n+1 lbutton up\n";
}
inline std::string Drag(int x, int y, int toX, int toY) {
    return "+1 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n+0 lbutton down\n+1 mouse " +
           std::to_string((x + toX) / 2) + " " + std::to_string((y + toY) / 2) + "\n+1 mouse " +
           std::to_string(toX) + " " + std::to_string(toY) + "\n+1 lbutton up\n";
}

// Typed into a name field: Shift for capitals.
inline std::string Type(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == ' ') s += Key("SPACE");
        else if (c == '-') s += Key("0xBD");
        else if (c >= 'A' && c <= 'Z') s += "+1 key 0x10 down\n" + Key(std::string(1, c)) + "+0 key 0x10 up\n";
        else s += Key(std::string(1, char(std::toupper(static_cast<unsigned char>(c)))));
    }
    return s;
}
// Backspace enough times to empty a name field.
inline std::string ClearField() {
    std::string s;
    for (int i = 0; i < 34; ++i) s += Key("0x08");
    return s;
}

// Waits for the editor's status line: keys pressed while it loads are not taken.
const std::string EditorShown = "+0 waitregion 0 772 1000 800 230 230 240 0\n";

}  // namespace editor_script
