// Gamepads through SDL's game controller API (its mapping database plus
// SDL_GAMECONTROLLERCONFIG), plugged in and out at any time. In play the
// d-pad or the left stick steers (up jumps), and the buttons do what the
// controls give them (A jumps, Y restarts, B goes back to the menus, BACK
// mutes, unless rebound). In the menus the left stick moves the pointer and
// A clicks. For platform/ only.
#pragma once
#include <string>

union SDL_Event;
struct WindowShape;

// Starts the controller subsystem; pads already plugged in arrive as events.
void StartGamepads();
// Takes a controller event (added, removed, button, axis); false for others.
bool HandleGamepadEvent(const SDL_Event& event);
// Moves the pointer by the left stick over `ms` of game time. Returns true
// when it moved.
bool MovePointerByStick(double ms);
// The game point as a window point, for putting the system's cursor there.
void GamePointInWindow(int gameX, int gameY, const WindowShape& shape, int& windowX, int& windowY);

// A virtual pad, for the headless runs: attach, press, tilt, detach.
bool AttachVirtualPad();
void DetachVirtualPad();
void SetVirtualPadButton(int button, bool down);
void SetVirtualPadAxis(int axis, int value);
// SDL's button and axis numbers by name ("A", "DPLEFT", "LEFTX" ...); -1 for none.
int PadButtonByName(const std::string& name);
int PadAxisByName(const std::string& name);
