// The headless backend: offscreen GL, a virtual clock, scripted input and
// frame capture. Used by tests, tools and benchmarks, never by the game binary.
#pragma once
#include <functional>
#include <string>

struct HeadlessOptions {
    bool virtualClock = true;        // time moves only on sleeps and presents
    double presentStepMs = 1.0;      // virtual time a present takes
    long long calendarTime = 1000000000;  // fixed calendar time under the virtual clock
    long maxFrames = 0;              // > 0: end the process with code 3 past this many presents
    int displayWidth = 1920;         // the desktop a fullscreen window covers
    int displayHeight = 1080;
    // Sound: the null device, writing what the game asks into soundLog (when
    // given); or the real mixer, on the device SDL_AUDIODRIVER names.
    std::string soundLog;
    bool mixerAudio = false;
};

// Selects the headless backend; call before StartWindowThread.
void UseHeadlessPlatform(const HeadlessOptions& options);

// Input script, one event a line: "<frame> <command> [args]", run in file
// order. Frame F is what is drawn between present F-1 and present F (frame 0
// before the first present). An input event at F takes effect before frame F
// is drawn; a capture, probe, log or wait at F looks at frame F before it is
// shown. "+N" means N frames after the frame at which the previous event was
// done, so a line after a wait counts from the moment the wait was met.
// "+Nms" means N milliseconds of game time after the previous event; such an
// input event also applies inside a sleep, as window events do, so a key can
// be released while the game restarts an attempt without showing a frame.
// Commands:
//   key <NAME|0xHH> down|up   NAME: LEFT RIGHT UP DOWN SPACE ESCAPE F11 or one letter/digit
//                                 (a Windows virtual-key code, at its US keyboard position)
//   mouse <x> <y>
//   lbutton down|up
//   capture <file.png|file.bmp>   saves the frame
//   probe <x> <y>                 prints "probe <frame> <x> <y> <r> <g> <b>" (drawing coords)
//   waitpixel <x> <y> <r> <g> <b> [tolerance]
//                                 holds the rest of the script until a frame shows that colour there
//   waitregion <x1> <y1> <x2> <y2> <r> <g> <b> [tolerance]
//                                 the same, until some pixel of the rectangle shows it
//   copy <game file> <file>       copies a game file as it is at that frame
// The window the picture is shown in (the picture itself stays 1000 x 800):
//   window <w> <h> [scale]        the window's size; scale > 1 is a high-DPI drawable
//   fullscreen on|off             covers the display (1920 x 1080), or back to the window
//   wmouse <x> <y>                the pointer in window units, mapped into the picture
//   wbutton down|up               the left button there (a press on the bars is not taken)
//   capturewindow <file>          saves what the window shows, bars and all
// A virtual gamepad:
//   pad attach|detach             plugs it in or pulls it out
//   pad button <NAME> down|up     A B X Y BACK START DPUP DPDOWN DPLEFT DPRIGHT
//   pad axis LEFTX|LEFTY <value>  -32768 (left, up) to 32767
//   waitpointer <x1> <y1> <x2> <y2>
//                                 holds the rest of the script until the pointer is in the rectangle
//   log <text>                    prints "log <frame> <text>"
//   memory                        prints "memory <frame> <resident kB> <GL error, 0x0 for none>"
//   close                         closes the window: the process ends with code 0
//                                 (unless the program holds closes: see HoldWindowClose)
//   drop <file>                   drops a file onto the window (the rest of the line)
//   clipboard <text>              puts the text on the run's own clipboard (the rest of the line)
//   printclipboard                prints "clipboard <frame> <text>"
//   step <ms>                     from here on each present takes <ms> of game time
//                                 (as --present-step sets it from the start)
// Lines starting with '#' and blank lines are ignored. Returns false with a
// message on a malformed line.
bool LoadInputScript(const std::string& text, std::string& error);

// Called after every present with the number of presents so far; tests use it
// to drive input and look at state from inside a running screen.
void SetPresentHook(std::function<void(long frame)> hook);
long PresentedFrames();

// Direct input for in-process tests: states, as held or not; letting go
// leaves no press behind (the script's lines make taps).
void SetMouse(int x, int y);
void SetLeftButton(bool down);
// SetKey holds a key, or lets it go leaving no press behind.
void SetKey(int virtualKey, bool down);

// Virtual clock control, for tests and tools.
void AdvanceVirtualClock(double ms);

// Saves the current picture (what has been drawn since the last present).
bool CaptureBackBuffer(const std::string& hostPath);
// Saves what the script's window shows of the current picture, bars and all.
bool CaptureWindow(const std::string& hostPath);
// Reads one pixel of the back buffer at drawing coordinates (y down).
void ReadBackPixel(int x, int y, unsigned char rgb[3]);
