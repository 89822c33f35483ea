// The SDL window: the GL context, the window's events and the wall clock of
// the game as players run it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
const int64_t startNs = MonotonicNanoseconds();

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
        default: return -1;
    }
}

int64_t ElapsedNs() { return MonotonicNanoseconds() - startNs; }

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
            if (ms <= 0) std::this_thread::yield();
            break;
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<int64_t>(left, 5000000)));
    } while (ElapsedNs() < until);
}

}  // namespace

const PlatformBackend& WindowBackend() {
    static const PlatformBackend backend{DefaultDriver, NoSwapWork, PumpWindowEvents, PumpWindowEvents,
                                         PumpWindowEvents, Sleep,
                                         ClockMs, Counter, Frequency, Calendar, true};
    return backend;
}

void OpenGameWindow(const char* title, int width, int height, const char* videoDriver) {
    if (videoDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start video: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "cannot create the GL context: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    SDL_RaiseWindow(window);
}

bool GameWindowOpen() { return window != nullptr; }

void SwapGameWindow() { SDL_GL_SwapWindow(window); }

void PumpWindowEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                std::exit(0);
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) std::exit(0);
                if (e.window.event == SDL_WINDOWEVENT_MAXIMIZED) SDL_RestoreWindow(window);
                if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_SetWindowSize(window, 1000, 800);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Alt combinations are system keys and are not recorded.
                if (e.key.keysym.mod & KMOD_ALT) break;
                int vk = VirtualKeyOf(e.key.keysym.sym);
                if (vk >= 0) KeyTable[vk] = e.type == SDL_KEYDOWN ? 1 : 0;
                break;
            }
            case SDL_MOUSEMOTION:
                MouseX = e.motion.x & 0xffff;
                MouseY = e.motion.y & 0xffff;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) LeftButtonState = e.type == SDL_MOUSEBUTTONDOWN;
                break;
            default:
                break;
        }
    }
}

void DiscardWindowEvents() {
    if (!window) return;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void ShowErrorBox(const char* caption, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

void SetGameWindowTitle(const char* text) {
    if (window) SDL_SetWindowTitle(window, text);
}
