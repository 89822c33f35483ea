// The headless input script's events and the parser that reads them from text.
#pragma once
#include <string>
#include <vector>

enum class EventKind {
    Key, Mouse, Button, Close, Window, Fullscreen, WindowMouse, WindowButton, Pad, Drop, Clipboard, Step,  // input
    Capture, CaptureWindow, Probe, WaitPixel, WaitRegion, WaitPointer, Log, Copy, Memory, PrintClipboard,  // output
};

// What a "pad" line does; kept in ScriptEvent::a.
enum PadCommand { PadAttach, PadDetach, PadButton, PadAxis };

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
    double ms = 0;     // a step's game time a present
};

// Input events change what the game sees; the others look at what it drew.
inline bool IsInput(EventKind k) { return k <= EventKind::Step; }

// Reads a script (the lines platform/headless.h describes) into events, in
// file order. Returns false with a message naming the first malformed line.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);
