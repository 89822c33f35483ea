// The platform's public calls: the input state, and the window, frame and
// clock calls that the chosen backend (backend.h) carries out.
#include "platform/platform.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/preferences.h"

unsigned char KeyTable[256];
int MouseX = 0;
int MouseY = 0;
bool LeftButtonState = false;
long PresentsMade = 0;

namespace {

const PlatformBackend* chosen = nullptr;

const PlatformBackend& Backend() { return chosen ? *chosen : WindowBackend(); }

}  // namespace

void SelectPlatformBackend(const PlatformBackend& backend) { chosen = &backend; }

long LeftButtonPresses = 0;

namespace {

// A key, a button or the mouse's left button. A press is pending until a
// frame reads it, and then reads as down for the rest of that frame, even
// when it was let go before the frame began: a tap shorter than a frame
// counts once, as a press held for one frame would. A press that the next
// frame does not read is dropped, so that an old tap never acts on a later
// screen.
struct PressLatch {
    bool held = false;
    bool pending = false;
    bool aged = false;  // a frame has ended since the press
    bool seen = false;
};

PressLatch mouseLatch;
PressLatch scanLatches[ScancodeCount];
PressLatch padLatches[PadButtonCount];
bool padSteers[4];  // left, right, up, down: the pad's d-pad or stick held that way
bool anyPending = false;
// Until the game first looks at the input (the intro's first picture), no
// press grows old: one made while the window was still black counts there.
bool inputLooked = false;
long keyPresses[256];

// The rebinding in progress: what it waits for, and what it took.
enum class Capture { None, Key, PadButton };
Capture capture = Capture::None;
int captured = -1;

void Change(PressLatch& latch, bool down) {
    if (down && !latch.held) latch.pending = true, latch.aged = false, anyPending = true;
    latch.held = down;
}

bool Read(PressLatch& latch) {
    inputLooked = true;
    if (latch.pending) latch.seen = true;
    return latch.held || latch.seen;
}

PressLatch* ScanLatch(int scancode) {
    return scancode >= 0 && scancode < ScancodeCount ? &scanLatches[scancode] : nullptr;
}

PressLatch* PadLatch(int button) { return button >= 0 && button < PadButtonCount ? &padLatches[button] : nullptr; }

bool ReadKey(int scancode) {
    PressLatch* latch = ScanLatch(scancode);
    return latch && Read(*latch);
}

bool ReadPad(int button) {
    PressLatch* latch = PadLatch(button);
    return latch && Read(*latch);
}

const Controls& Bound() { return GamePreferences().controls; }

// The keyboard's scancode of a Windows virtual-key code, by the keys'
// positions on a US keyboard: for the scripted runs, whose keys are named.
int ScancodeOfVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return 4 + (vk - 'A');
    if (vk >= '1' && vk <= '9') return 30 + (vk - '1');
    if (vk >= 0x70 && vk <= 0x7B) return 58 + (vk - 0x70);  // F1 to F12
    switch (vk) {
        case '0': return 39;
        case 0x0D: return 40;  // Enter
        case 0x1B: return 41;  // Escape
        case 0x08: return 42;  // Backspace
        case 0x09: return 43;  // Tab
        case VK_SPACE: return 44;
        case VK_RIGHT: return 79;
        case VK_LEFT: return 80;
        case VK_DOWN: return 81;
        case VK_UP: return 82;
        case 0x10: return 225;  // Shift
        case 0x11: return 224;  // Ctrl
        case 0xBD: return 45;   // minus
        case 0xBE: return 55;   // period
        default: return -1;
    }
}

}  // namespace

void SetLeftButtonState(bool down) {
    if (down && !LeftButtonState) ++LeftButtonPresses;
    LeftButtonState = down;
    Change(mouseLatch, down);
}

void KeyEvent(int virtualKey, int scancode, bool down) {
    if (capture == Capture::Key && down) {
        // The rebinding takes the press; it does nothing else.
        if (captured < 0 && KeyStoredName(scancode) != "") captured = scancode;
        return;
    }
    if (virtualKey >= 0) {
        unsigned char& state = KeyTable[virtualKey & 0xff];
        if (down && !state) ++keyPresses[virtualKey & 0xff];
        state = down ? 1 : 0;
    }
    PressLatch* latch = ScanLatch(scancode);
    if (!latch) return;
    if (down && !latch->held && scancode == Bound().keys[int(Act::Mute)]) ToggleMute();
    Change(*latch, down);
}

void KeyChanged(int virtualKey, bool down) { KeyEvent(virtualKey, ScancodeOfVirtualKey(virtualKey), down); }

long KeyPresses(int virtualKey) { return keyPresses[virtualKey & 0xff]; }

bool IsFullscreenKey(int scancode) { return capture != Capture::Key && scancode == Bound().keys[int(Act::Fullscreen)]; }

void PadButtonChanged(int button, bool down) {
    PressLatch* latch = PadLatch(button);
    if (!latch) return;
    if (capture == Capture::PadButton && down) {
        if (captured < 0 && PadButtonName(button) != "") captured = button;
        return;
    }
    if (down && !latch->held && button == Bound().pad[int(PadAct::Mute)]) ToggleMute();
    Change(*latch, down);
}

void PadSteers(bool left, bool right, bool up, bool down) {
    padSteers[0] = left, padSteers[1] = right, padSteers[2] = up, padSteers[3] = down;
}

void ReleasePad() {
    for (PressLatch& latch : padLatches) latch.held = false;
    PadSteers(false, false, false, false);
}

// Called as a frame ends (a present or a sleep): presses read in it are
// done; the others get one more frame.
void EndFrameInput() {
    if (!anyPending || !inputLooked) return;
    anyPending = false;
    auto settle = [](PressLatch& latch) {
        if (!latch.pending) return;
        if (latch.seen || latch.aged) latch.pending = latch.seen = latch.aged = false;
        else latch.aged = anyPending = true;
    };
    settle(mouseLatch);
    for (PressLatch& latch : scanLatches) settle(latch);
    for (PressLatch& latch : padLatches) settle(latch);
}

void DropPendingPresses() {
    auto drop = [](PressLatch& latch) { latch.pending = latch.seen = latch.aged = false; };
    drop(mouseLatch);
    for (PressLatch& latch : scanLatches) drop(latch);
    for (PressLatch& latch : padLatches) drop(latch);
}

bool ActionDown(Act act) {
    Backend().pump();
    const Controls& c = Bound();
    bool down = ReadKey(c.keys[int(act)]);
    switch (act) {
        case Act::Left: return down || padSteers[0];
        case Act::Right: return down || padSteers[1];
        case Act::Jump: return ReadPad(c.pad[int(PadAct::Jump)]) || down || padSteers[2];
        case Act::Restart: return ReadPad(c.pad[int(PadAct::Restart)]) || down;
        case Act::Menus: return ReadPad(c.pad[int(PadAct::Back)]) || down;
        default: return down;
    }
}

void StartKeyCapture() {
    capture = Capture::Key;
    captured = -1;
}

void StartPadCapture() {
    capture = Capture::PadButton;
    captured = -1;
}

int TakeCaptured() {
    Backend().pump();
    int taken = captured;
    if (taken >= 0) capture = Capture::None;
    captured = -1;
    return taken;
}

void StopCapture() {
    capture = Capture::None;
    captured = -1;
}

bool KeyDownNow(int scancode) {
    PressLatch* latch = ScanLatch(scancode);
    return latch && latch->held;
}

void PointerMoved(double x, double y, const WindowShape& shape) {
    int gx = 0, gy = 0;
    bool onPicture = WindowToGame(x, y, shape.width, shape.height, shape.drawableWidth, shape.drawableHeight, gx, gy);
    MouseX = onPicture ? gx : PointerOffPicture;
    MouseY = onPicture ? gy : PointerOffPicture;
}

void PointerButton(bool down, double x, double y, const WindowShape& shape) {
    PointerMoved(x, y, shape);
    if (!down || MouseX != PointerOffPicture) SetLeftButtonState(down);
}

void StartWindowThread(const char* title, int width, int height) {
    std::memset(KeyTable, 0, sizeof KeyTable);
    if (GameWindowOpen()) return;  // one window a process
    OpenGameWindow(title, width, height, Backend().videoDriver(), Backend().playerWindow);
    StartAudio();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glOrtho(0, 1000, 800, 0, 1, -1);
    Backend().started();
}

void PresentFrame() {
    EndFrameInput();
    Backend().beforeSwap();
    Backend().show();
    SwapGameWindow();
    ++PresentsMade;
    Backend().afterSwap();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void SetWindowTitle(const char* text) { SetGameWindowTitle(text); }

void CheckGlError() {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "GL error 0x%x\n", unsigned(error));
        std::abort();
    }
}

bool LeftButtonDown() {
    Backend().pump();
    return Read(mouseLatch);
}

bool UpKeyDown() { return ActionDown(Act::Jump); }

void NoticeMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (!Backend().showsMessageBoxes) return;
    ShowErrorBox(caption, text);
    SetLeftButtonState(false);
    mouseLatch.pending = mouseLatch.seen = false;
}

void FatalMessageBox(const char* text, const char* caption, const char* detail) {
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    std::fflush(stderr);
    if (Backend().showsMessageBoxes) ShowErrorBox(caption, text);
    std::fflush(stdout);
    std::exit(0);
}

long GameClockMs() { return Backend().clockMs(); }
void SleepMs(int ms) {
    EndFrameInput();
    Backend().sleep(ms);
}
int64_t PerformanceCounter() { return Backend().counter(); }
int64_t PerformanceFrequency() { return Backend().frequency(); }
int64_t CalendarTime() { return Backend().calendarTime(); }

namespace {
bool closeHeld = false;
bool closeRequested = false;
std::deque<std::string> droppedFiles;
}  // namespace

void HoldWindowClose(bool hold) {
    closeHeld = hold;
    if (!hold) closeRequested = false;
}

bool TakeWindowCloseRequest() {
    bool asked = closeRequested;
    closeRequested = false;
    return asked;
}

bool WindowCloseEnds() {
    if (!closeHeld) return true;
    closeRequested = true;
    return false;
}

void FileDropped(const std::string& path) {
    // A flood of drops keeps the first hundred.
    if (droppedFiles.size() < 100) droppedFiles.push_back(path);
}

bool DroppedFileWaiting() { return !droppedFiles.empty(); }

bool TakeDroppedFile(std::string& path) {
    if (droppedFiles.empty()) return false;
    path = droppedFiles.front();
    droppedFiles.pop_front();
    return true;
}

std::string ReadClipboard() { return Backend().readClipboard(); }
bool WriteClipboard(const std::string& text) { return Backend().writeClipboard(text); }
