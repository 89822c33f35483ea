// The platform's public calls: the input state, and the window, frame and
// clock calls that the chosen backend (backend.h) carries out.
#include "platform/platform.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"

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

void SetLeftButtonState(bool down) {
    if (down && !LeftButtonState) ++LeftButtonPresses;
    LeftButtonState = down;
}

namespace {
long keyPresses[256];
}

void KeyChanged(int virtualKey, bool down) {
    unsigned char& state = KeyTable[virtualKey & 0xff];
    if (down && !state) {
        ++keyPresses[virtualKey & 0xff];
        if ((virtualKey & 0xff) == 'M') ToggleMute();
    }
    state = down ? 1 : 0;
}

long KeyPresses(int virtualKey) { return keyPresses[virtualKey & 0xff]; }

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
    return LeftButtonState;
}

bool UpKeyDown() {
    Backend().pump();
    return KeyTable[VK_UP] != 0;
}

void NoticeMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (!Backend().showsMessageBoxes) return;
    ShowErrorBox(caption, text);
    SetLeftButtonState(false);
}

void FatalMessageBox(const char* text, const char* caption, const char* detail) {
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    std::fflush(stderr);
    if (Backend().showsMessageBoxes) ShowErrorBox(caption, text);
    std::fflush(stdout);
    std::exit(0);
}

long GameClockMs() { return Backend().clockMs(); }
void SleepMs(int ms) { Backend().sleep(ms); }
int64_t PerformanceCounter() { return Backend().counter(); }
int64_t PerformanceFrequency() { return Backend().frequency(); }
int64_t CalendarTime() { return Backend().calendarTime(); }
