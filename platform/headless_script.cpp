// The headless input script: one event a line, read into ScriptEvent records
// that the headless backend runs as the game presents its frames.
#include "platform/headless_script.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/gamepad.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace {

// A key by name (LEFT RIGHT UP DOWN SPACE ESCAPE F11, a letter or a digit) or as 0xHH; -1 for none.
int ParseKeyName(const std::string& name) {
    // Tried before the one-character and hex forms and without regard to case, so "left" and
    // "LEFT" give the same code.
    static const struct { const char* name; int vk; } names[] = {
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"SPACE", VK_SPACE},
        {"ESCAPE", 0x1B}, {"F11", 0x7A}};
    for (const auto& n : names)
        if (SameNoCase(name, n.name)) return n.vk;
    // The virtual-key code of a letter or digit is its upper-case ASCII value, so "a" and "A" both
    // give 65 and "7" gives 55. The casts matter because isalnum and toupper are undefined for a
    // negative char.
    if (name.size() == 1 && std::isalnum((unsigned char)name[0])) return std::toupper((unsigned char)name[0]);
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        long v = std::strtol(name.c_str() + 2, &end, 16);
        // The rest must be hex to its end and fit 0 to 255: "0x1B" gives 27, while "0x1G" stops at
        // the G and "0x100" gives 256, so both end as -1.
        if (*end == 0 && v >= 0 && v < 256) return int(v);
    }
    return -1;
}

}  // namespace

// Events gather in a local list that is handed over only after the last line has passed, so a
// failure leaves the caller's events as they were and sets only error. A line's first word is its
// time, the second picks the branch, and the branch reads its own arguments and sets the kind. The
// fields a, b, x2 and y2 are shared between commands, so their meaning depends on the kind.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<ScriptEvent> parsed;
    while (std::getline(lines, line)) {
        // Counted before blank lines and # comments are skipped, so that messages give the line
        // number an editor shows.
        ++lineNumber;
        std::istringstream in(line);
        std::string when, command;
        if (!(in >> when) || when[0] == '#') continue;
        auto fail = [&](const char* why) {
            error = "script line " + std::to_string(lineNumber) + ": " + why + ": " + line;
            return false;
        };
        char* end = nullptr;
        ScriptEvent e;
        e.line = lineNumber;
        e.relative = when[0] == '+';
        // The plus is stepped over and the digits are read up to end: "120" is an absolute frame,
        // "+5" is five frames on, and "+30ms" gives 30 with "ms" left at end.
        e.n = std::strtol(when.c_str() + (e.relative ? 1 : 0), &end, 10);
        e.inMs = e.relative && std::strcmp(end, "ms") == 0;
        // Only a relative time may end in ms, so "30ms" fails. "+" and "+ms" have no digits, but
        // strtol gives 0 for them and the other tests would let them through, so they are refused
        // by name.
        if ((*end != 0 && !e.inMs) || e.n < 0 || when == "+" || when == "+ms") return fail("bad frame number");
        if (!(in >> command)) return fail("missing command");
        std::string arg;
        if (command == "key") {
            std::string name, state;
            if (!(in >> name >> state)) return fail("key needs a name and down|up");
            e.kind = EventKind::Key;
            e.a = ParseKeyName(name);
            if (e.a < 0 || (state != "down" && state != "up")) return fail("bad key");
            e.b = state == "down";
        } else if (command == "mouse" || command == "probe") {
            e.kind = command == "mouse" ? EventKind::Mouse : EventKind::Probe;
            if (!(in >> e.a >> e.b)) return fail("needs x and y");
        } else if (command == "lbutton") {
            if (!(in >> arg) || (arg != "down" && arg != "up")) return fail("lbutton needs down|up");
            e.kind = EventKind::Button;
            e.a = arg == "down";
        } else if (command == "capture") {
            if (!(in >> e.text)) return fail("capture needs a file");
            e.kind = EventKind::Capture;
        } else if (command == "waitpixel") {
            if (!(in >> e.a >> e.b >> e.rgb[0] >> e.rgb[1] >> e.rgb[2])) return fail("waitpixel needs x y r g b");
            // The tolerance may be left out; the failed read then means 0 and does not fail the
            // line.
            if (!(in >> e.tolerance)) e.tolerance = 0;
            e.kind = EventKind::WaitPixel;
        } else if (command == "waitregion") {
            if (!(in >> e.a >> e.b >> e.x2 >> e.y2 >> e.rgb[0] >> e.rgb[1] >> e.rgb[2]))
                return fail("waitregion needs x1 y1 x2 y2 r g b");
            if (!(in >> e.tolerance)) e.tolerance = 0;
            e.kind = EventKind::WaitRegion;
        } else if (command == "copy") {
            if (!(in >> e.text >> e.file)) return fail("copy needs a game file and a destination");
            e.kind = EventKind::Copy;
        } else if (command == "log") {
            // Takes the rest of the line with its inner spaces, less the blanks before it. A bare
            // "log" is accepted and has an empty text.
            std::getline(in >> std::ws, e.text);
            e.kind = EventKind::Log;
        } else if (command == "memory") {
            e.kind = EventKind::Memory;
        } else if (command == "window") {
            if (!(in >> e.a >> e.b) || e.a < 1 || e.b < 1 || e.a > 8192 || e.b > 8192) return fail("window needs a width and a height");
            // The scale is optional and kept in x2. It must become 1 here, because the 0 left by a
            // failed read would not pass the range check that follows.
            if (!(in >> e.x2)) e.x2 = 1;
            if (e.x2 < 1 || e.x2 > 4) return fail("a window's scale is 1 to 4");
            e.kind = EventKind::Window;
        } else if (command == "fullscreen") {
            if (!(in >> arg) || (arg != "on" && arg != "off")) return fail("fullscreen needs on|off");
            e.kind = EventKind::Fullscreen;
            e.a = arg == "on";
        } else if (command == "wmouse") {
            if (!(in >> e.a >> e.b)) return fail("wmouse needs x and y");
            e.kind = EventKind::WindowMouse;
        } else if (command == "wbutton") {
            if (!(in >> arg) || (arg != "down" && arg != "up")) return fail("wbutton needs down|up");
            e.kind = EventKind::WindowButton;
            e.a = arg == "down";
        } else if (command == "pad") {
            e.kind = EventKind::Pad;
            std::string name, state;
            if (!(in >> arg)) return fail("pad needs attach|detach|button|axis");
            if (arg == "attach" || arg == "detach") {
                e.a = arg == "attach" ? PadAttach : PadDetach;
            } else if (arg == "button") {
                e.a = PadButton;
                // The name is looked up inside the condition, once both words are read, and a
                // negative result counts as unknown. b then holds the button, and x2 is 1 for down
                // and 0 for up.
                if (!(in >> name >> state) || (e.b = PadButtonByName(name)) < 0 || (state != "down" && state != "up"))
                    return fail("pad button needs a button (A B X Y BACK START DPUP DPDOWN DPLEFT DPRIGHT) and down|up");
                e.x2 = state == "down";
            } else if (arg == "axis") {
                e.a = PadAxis;
                // Here x2 carries the axis value, limited to the range of a signed 16-bit number.
                if (!(in >> name >> e.x2) || (e.b = PadAxisByName(name)) < 0 || e.x2 < -32768 || e.x2 > 32767)
                    return fail("pad axis needs LEFTX|LEFTY and a value from -32768 to 32767");
            } else {
                return fail("pad needs attach|detach|button|axis");
            }
        } else if (command == "waitpointer") {
            if (!(in >> e.a >> e.b >> e.x2 >> e.y2)) return fail("waitpointer needs x1 y1 x2 y2");
            e.kind = EventKind::WaitPointer;
        } else if (command == "capturewindow") {
            if (!(in >> e.text)) return fail("capturewindow needs a file");
            e.kind = EventKind::CaptureWindow;
        } else if (command == "drop" || command == "clipboard") {
            // Reading to the end of the line lets a dropped path contain spaces. An empty
            // clipboard text is accepted; an empty drop is not.
            std::getline(in >> std::ws, e.text);
            if (command == "drop" && e.text.empty()) return fail("drop needs a file");
            e.kind = command == "drop" ? EventKind::Drop : EventKind::Clipboard;
        } else if (command == "printclipboard") {
            e.kind = EventKind::PrintClipboard;
        } else if (command == "close") {
            e.kind = EventKind::Close;
        } else if (command == "step") {
            // Testing for "not inside the range" also refuses a NaN, which would slip past two
            // separate "outside" comparisons. The upper limit is one hour.
            if (!(in >> e.ms) || !(e.ms >= 0 && e.ms <= 3600000)) return fail("step needs milliseconds from 0 to 3600000");
            e.kind = EventKind::Step;
        } else {
            return fail("unknown command");
        }
        parsed.push_back(e);
    }
    events = std::move(parsed);
    return true;
}
