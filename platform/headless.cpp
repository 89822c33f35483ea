// The headless backend: the game's window drawn offscreen (or, where the
// system has no offscreen GL, in a real window whose events are ignored), a
// virtual clock that moves only when the game sleeps or presents, and input
// from a script. Tests, tools and benchmarks use it; the game binary never.
#include "platform/headless.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/image_write.h"
#include "platform/names.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace {

enum class EventKind {
    Key, Mouse, Button, Close, Window, Fullscreen, WindowMouse, WindowButton, Pad,  // input
    Capture, CaptureWindow, Probe, WaitPixel, WaitRegion, WaitPointer, Log, Copy, Memory,  // output
};

struct ScriptEvent {
    long n;         // frame number, or frames after the previous event when relative
    bool relative;  // "+N"
    bool inMs;      // "+Nms": N milliseconds of game time after the previous event
    EventKind kind;
    int a = 0, b = 0;
    int rgb[3] = {0, 0, 0};
    int tolerance = 0;
    int x2 = 0, y2 = 0;  // the far corner of a region
    int line = 0;
    std::string text;
    std::string file;  // where a copy goes
};

bool IsInput(EventKind k) { return k <= EventKind::Pad; }

enum PadCommand { PadAttach, PadDetach, PadButton, PadAxis };

struct HeadlessState {
    HeadlessOptions options;
    double virtualMs = 0;
    std::vector<ScriptEvent> script;  // run in file order
    size_t next = 0;                  // the first event not yet done
    long anchor = 0;                  // the frame at which the previous event was done
    double anchorMs = 0;              // and the game time then
    std::function<void(long)> hook;
    // The window the script pretends to show the picture in: its size, its
    // drawable's (scaled on a high-DPI screen) and whether it is fullscreen.
    WindowShape shape{1000, 800, 1000, 800};
    WindowShape windowed = shape;
    bool fullscreen = false;
    double pointerX = 0, pointerY = 0;  // in window units
};

HeadlessState& State() {
    static HeadlessState state;
    return state;
}

long TargetFrame(const ScriptEvent& e) {
    return e.relative ? State().anchor + e.n : e.n;
}

// An event is due by its frame, or by game time for "+Nms" events.
bool Due(const ScriptEvent& e, long frame) {
    HeadlessState& s = State();
    if (e.inMs) return double(GameClockMs()) >= s.anchorMs + double(e.n);
    return TargetFrame(e) <= frame;
}

void MarkDone(long frame) {
    HeadlessState& s = State();
    s.anchor = std::max(frame, s.anchor);
    s.anchorMs = double(GameClockMs());
    ++s.next;
}

// Input events due before frame `frame` is drawn.
void ApplyInput(long frame) {
    HeadlessState& s = State();
    while (s.next < s.script.size()) {
        const ScriptEvent& e = s.script[s.next];
        if (!IsInput(e.kind) || !Due(e, frame)) break;
        MarkDone(e.inMs ? frame : TargetFrame(e));
        switch (e.kind) {
            case EventKind::Key: KeyChanged(e.a, e.b != 0); break;
            case EventKind::Mouse: MouseX = e.a; MouseY = e.b; break;
            case EventKind::Button: SetLeftButtonState(e.a != 0); break;
            case EventKind::Window:
                s.windowed = WindowShape{e.a, e.b, e.a * e.x2, e.b * e.x2};
                if (!s.fullscreen) s.shape = s.windowed;
                break;
            case EventKind::Fullscreen: {
                s.fullscreen = e.a != 0;
                int scale = s.windowed.width > 0 ? s.windowed.drawableWidth / s.windowed.width : 1;
                int w = s.options.displayWidth, h = s.options.displayHeight;
                s.shape = s.fullscreen ? WindowShape{w, h, w * scale, h * scale} : s.windowed;
                break;
            }
            case EventKind::WindowMouse:
                s.pointerX = e.a;
                s.pointerY = e.b;
                PointerMoved(s.pointerX, s.pointerY, s.shape);
                break;
            case EventKind::WindowButton: PointerButton(e.a != 0, s.pointerX, s.pointerY, s.shape); break;
            case EventKind::Pad:
                if (e.a == PadAttach && !AttachVirtualPad()) std::fprintf(stderr, "no virtual pad: line %d\n", e.line);
                if (e.a == PadDetach) DetachVirtualPad();
                if (e.a == PadButton) SetVirtualPadButton(e.b, e.x2 != 0);
                if (e.a == PadAxis) SetVirtualPadAxis(e.b, e.x2);
                // The pad's events arrive before the next frame is drawn.
                PumpPadEvents();
                break;
            case EventKind::Close: std::fflush(stdout); std::exit(0);
            default: break;
        }
    }
}

// True when some pixel of the region (drawing coordinates) has the colour.
bool RegionHolds(const ScriptEvent& e) {
    int x1 = std::clamp(std::min(e.a, e.x2), 0, 999), x2 = std::clamp(std::max(e.a, e.x2), 0, 999);
    int y1 = std::clamp(std::min(e.b, e.y2), 0, 799), y2 = std::clamp(std::max(e.b, e.y2), 0, 799);
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    glReadPixels(x1, 799 - y2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 0; i < px.size(); i += 4) {
        bool match = true;
        for (int c = 0; c < 3; ++c) match = match && std::abs(int(px[i + size_t(c)]) - e.rgb[c]) <= e.tolerance;
        if (match) return true;
    }
    return false;
}

// Captures, probes, logs and waits that look at frame `frame` before it is shown.
void ApplyOutput(long frame) {
    HeadlessState& s = State();
    while (s.next < s.script.size()) {
        const ScriptEvent& e = s.script[s.next];
        if (IsInput(e.kind) || !Due(e, frame)) break;
        if (e.kind == EventKind::WaitPixel) {
            unsigned char rgb[3];
            ReadBackPixel(e.a, e.b, rgb);
            bool match = true;
            for (int i = 0; i < 3; ++i) match = match && std::abs(int(rgb[i]) - e.rgb[i]) <= e.tolerance;
            if (!match) break;
        } else if (e.kind == EventKind::WaitRegion) {
            if (!RegionHolds(e)) break;
        } else if (e.kind == EventKind::WaitPointer) {
            if (MouseX < e.a || MouseX > e.x2 || MouseY < e.b || MouseY > e.y2) break;
        } else if (e.kind == EventKind::Capture) {
            if (!CaptureBackBuffer(e.text)) std::fprintf(stderr, "capture failed: %s\n", e.text.c_str());
        } else if (e.kind == EventKind::CaptureWindow) {
            if (!CaptureWindow(e.text)) std::fprintf(stderr, "window capture failed: %s\n", e.text.c_str());
        } else if (e.kind == EventKind::Probe) {
            unsigned char rgb[3];
            ReadBackPixel(e.a, e.b, rgb);
            std::printf("probe %ld %d %d %d %d %d\n", frame, e.a, e.b, rgb[0], rgb[1], rgb[2]);
        } else if (e.kind == EventKind::Log) {
            std::printf("log %ld %s\n", frame, e.text.c_str());
        } else if (e.kind == EventKind::Memory) {
            std::printf("memory %ld %ld 0x%x\n", frame, ResidentKb(), unsigned(glGetError()));
        } else if (e.kind == EventKind::Copy) {
            std::error_code ec;
            std::filesystem::copy_file(FindGameFile(e.text.c_str()), e.file, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) std::fprintf(stderr, "copy of %s failed\n", e.text.c_str());
        }
        std::fflush(stdout);
        MarkDone(frame);
    }
}

int ParseKeyName(const std::string& name) {
    static const struct { const char* name; int vk; } names[] = {
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"SPACE", VK_SPACE}};
    for (const auto& n : names)
        if (SameNoCase(name, n.name)) return n.vk;
    if (name.size() == 1 && std::isalnum((unsigned char)name[0])) return std::toupper((unsigned char)name[0]);
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        long v = std::strtol(name.c_str() + 2, &end, 16);
        if (*end == 0 && v >= 0 && v < 256) return int(v);
    }
    return -1;
}


int64_t startNs = MonotonicNanoseconds();
int64_t RealNs() { return MonotonicNanoseconds() - startNs; }
bool Virtual() { return State().options.virtualClock; }

const char* VideoDriver() { return HeadlessVideoDriver(); }

void BeforeSwap() {
    ApplyOutput(PresentsMade);
    // The offscreen swap leaks memory on llvmpipe when drawing is still queued.
    glFinish();
}

double lastPointerMs = 0;

void AfterSwap() {
    HeadlessState& s = State();
    PumpPadEvents();
    if (Virtual()) s.virtualMs += s.options.presentStepMs;
    if (s.options.maxFrames > 0 && PresentsMade > s.options.maxFrames) {
        std::fprintf(stderr, "headless: more than %ld frames, stopping\n", s.options.maxFrames);
        if (s.next < s.script.size())
            std::fprintf(stderr, "headless: the script was still at line %d (game time %ld ms, waiting from %.0f ms)\n", s.script[s.next].line, GameClockMs(), s.anchorMs);
        std::fflush(stdout);
        std::exit(3);
    }
    ApplyInput(PresentsMade);
    double now = double(GameClockMs());
    MovePointerByStick(now - lastPointerMs);
    lastPointerMs = now;
    if (s.hook) s.hook(PresentsMade);
}

void Started() { ApplyInput(0); }
void Show() {}
void Pump() {}

void Sleep(int ms) {
    HeadlessState& s = State();
    if (Virtual() && ms > 0) s.virtualMs += ms;
    // Keys change during sleeps too, as window events would.
    ApplyInput(PresentsMade);
    if (Virtual()) return;
    int64_t until = RealNs() + int64_t(std::max(ms, 0)) * 1000000;
    while (RealNs() < until) {
        ApplyInput(PresentsMade);
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<int64_t>(until - RealNs(), 5000000)));
    }
}

long ClockMs() { return Virtual() ? long(State().virtualMs) : long(RealNs() / 1000000); }
int64_t Counter() { return Virtual() ? int64_t(State().virtualMs * 10000.0) : RealNs(); }
int64_t Frequency() { return Virtual() ? 10000000 : 1000000000; }
int64_t Calendar() { return Virtual() ? State().options.calendarTime : int64_t(std::time(nullptr)); }

}  // namespace

const PlatformBackend& HeadlessBackend() {
    static const PlatformBackend backend{VideoDriver, false, Show, BeforeSwap, AfterSwap, Started, Pump, Sleep,
                                         ClockMs, Counter, Frequency, Calendar, false};
    return backend;
}

void UseHeadlessPlatform(const HeadlessOptions& options) {
    State().options = options;
    SelectPlatformBackend(HeadlessBackend());
    if (!options.mixerAudio) UseNullAudio(options.soundLog);
}

bool LoadInputScript(const std::string& text, std::string& error) {
    HeadlessState& s = State();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<ScriptEvent> events;
    while (std::getline(lines, line)) {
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
        e.n = std::strtol(when.c_str() + (e.relative ? 1 : 0), &end, 10);
        e.inMs = e.relative && std::strcmp(end, "ms") == 0;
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
            std::getline(in >> std::ws, e.text);
            e.kind = EventKind::Log;
        } else if (command == "memory") {
            e.kind = EventKind::Memory;
        } else if (command == "window") {
            if (!(in >> e.a >> e.b) || e.a < 1 || e.b < 1 || e.a > 8192 || e.b > 8192) return fail("window needs a width and a height");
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
                if (!(in >> name >> state) || (e.b = PadButtonByName(name)) < 0 || (state != "down" && state != "up"))
                    return fail("pad button needs a button (A B X Y BACK START DPUP DPDOWN DPLEFT DPRIGHT) and down|up");
                e.x2 = state == "down";
            } else if (arg == "axis") {
                e.a = PadAxis;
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
        } else if (command == "close") {
            e.kind = EventKind::Close;
        } else {
            return fail("unknown command");
        }
        events.push_back(e);
    }
    s.script = std::move(events);
    s.next = 0;
    s.anchor = 0;
    s.anchorMs = 0;
    return true;
}

void SetPresentHook(std::function<void(long)> hook) { State().hook = std::move(hook); }
long PresentedFrames() { return PresentsMade; }
void SetMouse(int x, int y) { MouseX = x; MouseY = y; }
void SetLeftButton(bool down) { SetLeftButtonState(down); }
void SetKey(int virtualKey, bool down) { KeyTable[virtualKey & 0xff] = down ? 1 : 0; }
void AdvanceVirtualClock(double ms) { State().virtualMs += ms; }

namespace {

// Writes RGB pixels, bottom row first, as BMP or (by default) PNG.
bool WriteCapture(const std::string& hostPath, int width, int height, const std::vector<unsigned char>& rgb) {
    std::string ext = hostPath.size() >= 4 ? hostPath.substr(hostPath.size() - 4) : "";
    if (SameNoCase(ext, ".bmp")) return WriteBmp(hostPath, width, height, rgb.data());
    size_t row = size_t(width) * 3;
    std::vector<unsigned char> topDown(rgb.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[size_t(y) * row], &rgb[size_t(height - 1 - y) * row], row);
    return WritePng(hostPath, width, height, 3, topDown.data());
}

}  // namespace

bool CaptureBackBuffer(const std::string& hostPath) {
    std::vector<unsigned char> rgb(size_t(PictureWidth) * PictureHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, PictureWidth, PictureHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return WriteCapture(hostPath, PictureWidth, PictureHeight, rgb);
}

bool CaptureWindow(const std::string& hostPath) {
    const WindowShape& shape = State().shape;
    std::vector<unsigned char> rgb(size_t(shape.drawableWidth) * size_t(shape.drawableHeight) * 3);
    if (!ReadWindowImage(shape.drawableWidth, shape.drawableHeight, rgb.data())) return false;
    return WriteCapture(hostPath, shape.drawableWidth, shape.drawableHeight, rgb);
}

void ReadBackPixel(int x, int y, unsigned char rgb[3]) {
    unsigned char px[4] = {0, 0, 0, 0};
    glReadPixels(x, 799 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    rgb[0] = px[0];
    rgb[1] = px[1];
    rgb[2] = px[2];
}

