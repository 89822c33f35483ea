// The seam between the platform's public calls (platform.cpp) and its two
// backends: the SDL window that players see (sdl_window.cpp) and the headless
// one of the tests and tools (headless.cpp). One is chosen when the program
// starts; the public calls ask it, and nothing else tests which one it is.
#pragma once
#include <cstdint>
#include <string>

struct PlatformBackend {
    // The SDL video driver to ask for; nullptr for the system's own.
    const char* (*videoDriver)();
    // True for the player's window: it fits the desktop, can be resized and
    // made fullscreen, and remembers that in the preferences.
    bool playerWindow;
    // Shows the finished picture in the window, before the swap.
    void (*show)();
    // Around the buffer swap of a present (PresentsMade counts it after the swap).
    void (*beforeSwap)();
    void (*afterSwap)();
    // Once the window is open: takes in the input due before the first frame.
    void (*started)();
    // Takes in the input that is due while the game polls a key or button.
    void (*pump)();
    void (*sleep)(int ms);
    long (*clockMs)();
    int64_t (*counter)();
    int64_t (*frequency)();
    int64_t (*calendarTime)();
    // Whether errors are shown in a message box as well as on standard error.
    bool showsMessageBoxes;
    // The clipboard: the system's, or the headless run's own.
    std::string (*readClipboard)();
    bool (*writeClipboard)(const std::string& text);
};

const PlatformBackend& WindowBackend();
const PlatformBackend& HeadlessBackend();
// The window backend serves unless another is chosen before the window opens.
void SelectPlatformBackend(const PlatformBackend& backend);

// The input state both backends feed (KeyTable and the mouse position are
// public in platform.h), and the number of presents made so far.
extern bool LeftButtonState;
extern long PresentsMade;
// Sets the left button's state from any source; counts the presses.
void SetLeftButtonState(bool down);
extern long LeftButtonPresses;

// SDL's scancodes and game controller buttons.
enum : int { ScancodeCount = 512, PadButtonCount = 21 };
// A key pressed or let go, from either backend: sets KeyTable (by its
// virtual-key code, -1 for none) and the key's state by its position; a
// fresh press of the mute key mutes or unmutes the sound. KeyChanged takes
// the position from the virtual-key code, as on a US keyboard.
void KeyEvent(int virtualKey, int scancode, bool down);
void KeyChanged(int virtualKey, bool down);
// True for the fullscreen key, unless a rebinding is waiting for a key.
bool IsFullscreenKey(int scancode);
// The pad: a button pressed or let go (the mute button mutes), the
// directions its d-pad and stick hold, and everything let go.
void PadButtonChanged(int button, bool down);
void PadSteers(bool left, bool right, bool up, bool down);
void ReleasePad();
// Forgets every press not yet done with: for input set directly by tests.
void DropPendingPresses();
// The window's close button, from either backend: false when the program
// holds closes (the request is then kept), true when it should end now.
bool WindowCloseEnds();
// A file dropped onto the window, kept for TakeDroppedFile.
void FileDropped(const std::string& path);

// A window's size in its own units and its drawable's in pixels (larger on
// high-DPI screens).
struct WindowShape {
    int width, height, drawableWidth, drawableHeight;
};
// Pointer events in window units, mapped through the drawable and the bars
// into game units. Over the bars the pointer is off the picture, and a press
// there is not taken.
void PointerMoved(double x, double y, const WindowShape& shape);
void PointerButton(bool down, double x, double y, const WindowShape& shape);
// The pointer position over the bars: outside every button of the game.
enum : int { PointerOffPicture = -10000 };

// The window and its GL context, shared by both backends (sdl_window.cpp).
// Opens the window with a current GL context and the picture's target, or
// ends the process with a message. The player's window fits the desktop and
// takes its size and fullscreen state from the preferences.
void OpenGameWindow(const char* title, int width, int height, const char* videoDriver, bool playerWindow);
bool GameWindowOpen();
void SwapGameWindow();
// Handles the window's events: keys, mouse, close (which ends the process).
void PumpWindowEvents();
// Takes the gamepads' events and drops the window's, for runs whose other
// input is scripted.
void PumpPadEvents();
void ShowErrorBox(const char* caption, const char* text);
void SetGameWindowTitle(const char* text);
