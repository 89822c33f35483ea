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
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/headless_script.h"
#include "platform/image_write.h"
#include "platform/names.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace {

// One run's whole state. ApplyInput and ApplyOutput share the cursor next: each takes events of
// its own sort and stops at the first that belongs to the other or is not yet due, so the script
// is done strictly in file order.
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
    // The size to return to when fullscreen ends; a window command given meanwhile changes only
    // this.
    WindowShape windowed = shape;
    bool fullscreen = false;
    double pointerX = 0, pointerY = 0;  // in window units
    std::string clipboard;              // the run's own clipboard
};

HeadlessState& State() {
    static HeadlessState state;
    return state;
}

// With the anchor at frame 10, "+5" gives 15; a plain number is the frame itself.
long TargetFrame(const ScriptEvent& e) {
    return e.relative ? State().anchor + e.n : e.n;
}

// An event is due by its frame, or by game time for "+Nms" events.
bool Due(const ScriptEvent& e, long frame) {
    HeadlessState& s = State();
    if (e.inMs) return double(GameClockMs()) >= s.anchorMs + double(e.n);
    return TargetFrame(e) <= frame;
}

// Sets the point from which later "+N" and "+Nms" events count. The frame never goes back: with
// the anchor at 12, a plain event for frame 5 leaves it at 12.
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
        // A frame event counts from the frame it was due at, not the one it ran at: with the
        // anchor at 10, a "+2" reached only at frame 15 sets 12, so a following "+2" is due at 14
        // and runs at once.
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
                // Fullscreen keeps the window's scale, worked back from its two widths: 2000 /
                // 1000 = 2 turns a 1920 x 1080 display into a 3840 x 2160 drawable. A window of
                // width 0 counts as scale 1.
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
            case EventKind::Close:
                // This leaves only the switch: when the close does not end the run, the script
                // goes on with its next event.
                if (!WindowCloseEnds()) break;
                std::fflush(stdout);
                std::exit(0);
            case EventKind::Drop: FileDropped(e.text); break;
            case EventKind::Clipboard: s.clipboard = e.text; break;
            case EventKind::Step: s.options.presentStepMs = e.ms; break;
            default: break;
        }
    }
}

// True when some pixel of the region (drawing coordinates) has the colour.
bool RegionHolds(const ScriptEvent& e) {
    // The corners may come in either order, both ends count, and what lies outside the picture is
    // cut: x from 1200 to 700 becomes 700 to 999, 300 pixels wide.
    int x1 = std::clamp(std::min(e.a, e.x2), 0, 999), x2 = std::clamp(std::max(e.a, e.x2), 0, 999);
    int y1 = std::clamp(std::min(e.b, e.y2), 0, 799), y2 = std::clamp(std::max(e.b, e.y2), 0, 799);
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    // GL counts rows from the bottom, so the read starts at the region's lowest row: y 100 to 199
    // starts at 600 and takes 100 rows.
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
        // A wait that is not met breaks out of the loop before MarkDone, so the cursor stays and
        // the same wait is tried again at the next present.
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
        } else if (e.kind == EventKind::PrintClipboard) {
            std::printf("clipboard %ld %s\n", frame, s.clipboard.c_str());
            std::fflush(stdout);
        } else if (e.kind == EventKind::Memory) {
            // glGetError also clears the flag it returns, so an error shows up in one memory line
            // and not again in the next.
            std::printf("memory %ld %ld 0x%x\n", frame, ResidentKb(), unsigned(glGetError()));
        } else if (e.kind == EventKind::Copy) {
            std::error_code ec;
            std::filesystem::copy_file(FindGameFile(e.text.c_str()), e.file, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) std::fprintf(stderr, "copy of %s failed\n", e.text.c_str());
        }
        std::fflush(stdout);
        // The actual frame, not the scheduled one as for input: a wait due at frame 10 and met at
        // 40 makes a following "+5" due at 45.
        MarkDone(frame);
    }
}

int64_t startNs = MonotonicNanoseconds();
int64_t RealNs() { return MonotonicNanoseconds() - startNs; }
bool Virtual() { return State().options.virtualClock; }

const char* VideoDriver() { return HeadlessVideoDriver(); }

void BeforeSwap() {
    // Output has to run before the swap, since the back buffer's contents are undefined after it.
    ApplyOutput(PresentsMade);
    // The offscreen swap leaks memory on llvmpipe when drawing is still queued.
    glFinish();
}

double lastPointerMs = 0;

// The order matters. Time moves first, so "+Nms" events see this present's step; then comes the
// script's input for the coming frame, then the stick, moving the pointer over the game time since
// the last present; the hook runs last and sees the result.
void AfterSwap() {
    HeadlessState& s = State();
    PumpPadEvents();
    if (Virtual()) s.virtualMs += s.options.presentStepMs;
    // With a limit of 100 the 101st present ends the process; 0 means no limit.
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

// Under the virtual clock the whole sleep is added at once and input is applied at its end. If two
// "+10ms" events follow each other and the first falls due in Sleep(50), it sets anchorMs to the
// end of the sleep, so the second is due 10 ms after that. Under the real clock the wait is cut
// into slices of at most 5 ms, with input applied between them.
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

// Fractions stay in virtualMs and are cut only here: from zero, steps of 0.4 ms read 0, 0, 1.
long ClockMs() { return Virtual() ? long(State().virtualMs) : long(RealNs() / 1000000); }
// Must match Frequency: 10000 counts a millisecond are 10000000 a second, and the real clock
// counts nanoseconds.
int64_t Counter() { return Virtual() ? int64_t(State().virtualMs * 10000.0) : RealNs(); }
int64_t Frequency() { return Virtual() ? 10000000 : 1000000000; }
int64_t Calendar() { return Virtual() ? State().options.calendarTime : int64_t(std::time(nullptr)); }

}  // namespace

const PlatformBackend& HeadlessBackend() {
    // Filled by position, so the order must follow PlatformBackend's fields. The two lambdas keep
    // copy and paste inside the run, away from the system's clipboard.
    static const PlatformBackend backend{VideoDriver, false, Show, BeforeSwap, AfterSwap, Started, Pump, Sleep,
                                         ClockMs, Counter, Frequency, Calendar, false,
                                         [] { return State().clipboard; },
                                         [](const std::string& text) {
                                             State().clipboard = text;
                                             return true;
                                         }};
    return backend;
}

void UseHeadlessPlatform(const HeadlessOptions& options) {
    State().options = options;
    SelectPlatformBackend(HeadlessBackend());
    if (!options.mixerAudio) UseNullAudio(options.soundLog);
}

bool LoadInputScript(const std::string& text, std::string& error) {
    HeadlessState& s = State();
    // Parsed into a local list, so a malformed script leaves the loaded one and its cursor
    // untouched.
    std::vector<ScriptEvent> events;
    if (!ParseInputScript(text, events, error)) return false;
    s.script = std::move(events);
    s.next = 0;
    s.anchor = 0;
    s.anchorMs = 0;
    return true;
}

void SetPresentHook(std::function<void(long)> hook) { State().hook = std::move(hook); }
long PresentedFrames() { return PresentsMade; }
void SetMouse(int x, int y) { MouseX = x; MouseY = y; }
void SetLeftButton(bool down) {
    SetLeftButtonState(down);
    if (!down) DropPendingPresses();
}
void SetKey(int virtualKey, bool down) {
    KeyChanged(virtualKey, down);
    if (!down) DropPendingPresses();
}
// Only moves the time; script events that fall due by it wait for the next sleep or present.
void AdvanceVirtualClock(double ms) { State().virtualMs += ms; }

namespace {

// Writes RGB pixels, bottom row first, as BMP or (by default) PNG.
bool WriteCapture(const std::string& hostPath, int width, int height, const std::vector<unsigned char>& rgb) {
    std::string ext = hostPath.size() >= 4 ? hostPath.substr(hostPath.size() - 4) : "";
    if (SameNoCase(ext, ".bmp")) return WriteBmp(hostPath, width, height, rgb.data());
    size_t row = size_t(width) * 3;
    std::vector<unsigned char> topDown(rgb.size());
    // The PNG is written top row first, so the rows are turned over: with 800 rows, row 0 comes
    // from row 799.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[size_t(y) * row], &rgb[size_t(height - 1 - y) * row], row);
    return WritePng(hostPath, width, height, 3, topDown.data());
}

}  // namespace

bool CaptureBackBuffer(const std::string& hostPath) {
    std::vector<unsigned char> rgb(size_t(PictureWidth) * PictureHeight * 3);
    // Rows must come without padding, as the buffer and WriteCapture count exactly three bytes a
    // pixel; with alignment 4, a row of 303 bytes would take 304. The 4 put back afterwards is
    // GL's default.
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
    // Drawing y 0 is the top row, which GL numbers 799.
    glReadPixels(x, 799 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    rgb[0] = px[0];
    rgb[1] = px[1];
    rgb[2] = px[2];
}

