// The SDL window: the GL context, the window's events and the wall clock of
// the game as players run it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// Without framebuffer objects the window is the picture: kept at 1000 x 800,
// neither resized nor fullscreen, and its size is not stored.
bool windowIsPicture = false;
const int64_t startNs = MonotonicNanoseconds();

// Room left for the title bar when the first window is fitted to the desktop.
const int TitleBarAllowance = 40;
// Resizes come in bursts while the player drags; the size is stored once
// they stop for this long.
const int64_t PreferencesDelayNs = 500000000;

// Where the next window opens, when the program was told (SetNextWindowPosition).
bool nextPlaceSet = false;
int nextX = 0, nextY = 0;

bool preferencesPending = false;
int64_t preferencesChangedNs = 0;

int VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
    switch (key) {
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_RETURN: return 0x0D;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
        case SDLK_MINUS: return 0xBD;   // typed in the editor's name fields
        case SDLK_PERIOD: return 0xBE;
        default: return -1;
    }
}

int64_t ElapsedNs() { return MonotonicNanoseconds() - startNs; }

WindowShape Shape() {
    WindowShape shape{PictureWidth, PictureHeight, PictureWidth, PictureHeight};
    if (!window) return shape;
    SDL_GetWindowSize(window, &shape.width, &shape.height);
    SDL_GL_GetDrawableSize(window, &shape.drawableWidth, &shape.drawableHeight);
    return shape;
}

bool Fullscreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void PreferencesChanged() {
    preferencesPending = true;
    preferencesChangedNs = ElapsedNs();
}

void SavePendingPreferences(bool now) {
    if (!preferencesPending || (!now && ElapsedNs() - preferencesChangedNs < PreferencesDelayNs)) return;
    preferencesPending = false;
    SaveGamePreferences();
}

void ToggleFullscreen() {
    if (windowIsPicture) return;
    bool on = !Fullscreen();
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    GamePreferences().fullscreen = on;
    preferencesPending = true;
    SavePendingPreferences(true);
}

// Closing the window ends the game at once, as it always has (a size the
// player just chose is kept first), unless the program holds closes.
void CloseGame() {
    if (!WindowCloseEnds()) return;
    SavePendingPreferences(true);
    std::exit(0);
}

std::string ReadSystemClipboard() {
    if (!SDL_HasClipboardText()) return std::string();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool WriteSystemClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

int64_t lastShowNs = 0;

void ShowInWindow() {
    WindowShape shape = Shape();
    int64_t now = ElapsedNs();
    if (MovePointerByStick(double(now - lastShowNs) / 1e6) && MouseX != PointerOffPicture) {
        // The system's cursor goes where the stick took the pointer.
        int x = 0, y = 0;
        GamePointInWindow(MouseX, MouseY, shape, x, y);
        SDL_WarpMouseInWindow(window, x, y);
    }
    lastShowNs = now;
    ShowPicture(0, shape.drawableWidth, shape.drawableHeight);
    SavePendingPreferences(false);
}

const char* DefaultDriver() { return nullptr; }
void NoSwapWork() {}
long ClockMs() { return long(ElapsedNs() / 1000000); }
int64_t Counter() { return ElapsedNs(); }
int64_t Frequency() { return 1000000000; }
int64_t Calendar() { return int64_t(std::time(nullptr)); }

// Sleeps in short steps, handling the window's events meanwhile.
void Sleep(int ms) {
    int64_t until = ElapsedNs() + int64_t(std::max(ms, 0)) * 1000000;
    do {
        PumpWindowEvents();
        int64_t left = until - ElapsedNs();
        if (left <= 0) {
            if (ms <= 0) PauseFor(0);
            break;
        }
        PauseFor(std::min<int64_t>(left, 5000000));
    } while (ElapsedNs() < until);
}

// The system gets its turn to show the picture (the web page's browser), and
// what came in meanwhile is taken in.
void AfterSwap() {
    LetSystemShow();
    PumpWindowEvents();
}

}  // namespace

const PlatformBackend& WindowBackend() {
    static const PlatformBackend backend{DefaultDriver, true, ShowInWindow, NoSwapWork, AfterSwap,
                                         PumpWindowEvents, PumpWindowEvents, Sleep, ClockMs, Counter,
                                         Frequency, Calendar, true, ReadSystemClipboard, WriteSystemClipboard};
    return backend;
}

namespace {

// The fullscreen key of the controls (F11 unless rebound), and Alt+Enter always.
bool IsFullscreenToggle(const SDL_Keysym& key) {
    if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) return true;
    return (key.mod & KMOD_ALT) == 0 && IsFullscreenKey(key.scancode);
}

}  // namespace

void OpenGameWindow(const char* title, int width, int height, const char* videoDriver, bool playerWindow) {
    if (videoDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start video: %s\n", SDL_GetError());
        std::exit(1);
    }
    StartGamepads();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = 0, y = 0;
    if (playerWindow) {
        // The first window fits the desktop's usable area; a stored size is
        // kept as far as it fits there.
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
        int roomHeight = usable.h > TitleBarAllowance ? usable.h - TitleBarAllowance : usable.h;
        const Preferences& stored = GamePreferences();
        if (stored.windowWidth > 0) {
            width = usable.w > 0 ? std::min(stored.windowWidth, usable.w) : stored.windowWidth;
            height = roomHeight > 0 ? std::min(stored.windowHeight, roomHeight) : stored.windowHeight;
        } else {
            FirstWindowSize(usable.w, roomHeight, width, height);
        }
        x = y = SDL_WINDOWPOS_CENTERED;
        if (nextPlaceSet) {
            x = nextX;
            y = nextY;
        }
        if (stored.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    if (playerWindow) SDL_SetWindowMinimumSize(window, PictureWidth / 5, PictureHeight / 5);
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "cannot create the GL context: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    SDL_RaiseWindow(window);
    if (!StartPicture()) {
        // Grabs and reads take the window's pixels for the picture's: the
        // window's drawable stays exactly the picture's size, as the original
        // window always was.
        windowIsPicture = true;
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowResizable(window, SDL_FALSE);
        SDL_SetWindowSize(window, PictureWidth, PictureHeight);
        if (playerWindow && !nextPlaceSet) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        WindowShape shape = Shape();
        if (shape.drawableWidth != PictureWidth || shape.drawableHeight != PictureHeight) {
            // A high-DPI drawable: the window in its own units, so that the drawable is 1000 x 800.
            SDL_SetWindowSize(window, PictureWidth * shape.width / std::max(shape.drawableWidth, 1),
                              PictureHeight * shape.height / std::max(shape.drawableHeight, 1));
            shape = Shape();
        }
        std::fprintf(stderr,
                     "no framebuffer objects: the picture is drawn straight into the window, kept at %d x %d "
                     "(window %d x %d)\n",
                     shape.drawableWidth, shape.drawableHeight, shape.width, shape.height);
        ShowPicture(0, shape.drawableWidth, shape.drawableHeight);
    }
}

bool GameWindowOpen() { return window != nullptr; }

void SetNextWindowPosition(int x, int y) {
    nextPlaceSet = true;
    nextX = x;
    nextY = y;
}

bool WindowPlace(WindowArea& at, WindowArea& desktop) {
    if (!window) return false;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    SDL_GetWindowSize(window, &at.w, &at.h);
    SDL_Rect usable{0, 0, 0, 0};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    desktop = WindowArea{usable.x, usable.y, usable.w, usable.h};
    return true;
}

void SwapGameWindow() { SDL_GL_SwapWindow(window); }

void PumpWindowEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (HandleGamepadEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                CloseGame();
                break;
            case SDL_DROPFILE:
                if (e.drop.file) FileDropped(e.drop.file);
                SDL_free(e.drop.file);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseGame();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Fullscreen() && !windowIsPicture) {
                    SDL_GetWindowSize(window, &GamePreferences().windowWidth, &GamePreferences().windowHeight);
                    PreferencesChanged();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (IsFullscreenToggle(e.key.keysym)) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                    break;
                }
                // Other Alt combinations are system keys and are not recorded;
                // letting go of a key is, whatever else is held.
                if ((e.key.keysym.mod & KMOD_ALT) && e.type == SDL_KEYDOWN) break;
                if (e.key.repeat) break;
                KeyEvent(VirtualKeyOf(e.key.keysym.sym), e.key.keysym.scancode, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION:
                PointerMoved(e.motion.x, e.motion.y, Shape());
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    PointerButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, Shape());
                break;
            default:
                break;
        }
    }
}

void PumpPadEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleGamepadEvent(e);
}

void ShowErrorBox(const char* caption, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

void SetGameWindowTitle(const char* text) {
    if (window) SDL_SetWindowTitle(window, text);
}
