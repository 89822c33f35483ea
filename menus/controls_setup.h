// The rebinding screen ("Controls", from "About"): every action of the
// keyboard and the pad with its key or button. Click an action, then press
// the new key (or pad button); Escape cancels. A key another action had is
// swapped with it, and the screen says so. "Defaults" restores everything.
// Every change is kept in the preferences at once.
#pragma once
#include <string>

#include "platform/controls.h"
#include "render/text.h"

// The screen's state between frames, apart from its widgets. Needs no GL.
struct RebindState {
    int keyWaiting = -1;  // the action waiting for its key, or -1
    int padWaiting = -1;  // the pad action waiting for its button, or -1
    std::string message;
};

// The screen's steps, shared by the screen and its tests.
void WaitForKey(RebindState& state, Act act);
void WaitForPadButton(RebindState& state, PadAct act);
// A key (a scancode) or pad button came for the waiting action: bound, with
// a swap where another action had it; Escape (or a key that cannot be bound)
// as the screen says. Returns true when the controls changed.
bool TakeKey(RebindState& state, Controls& controls, int scancode);
bool TakePadButton(RebindState& state, Controls& controls, int button);
void Cancel(RebindState& state);
void RestoreDefaults(RebindState& state, Controls& controls);

// Runs the screen until its "Back".
void ControlsSetupScreen(const Button& backButton);
