/*
 * Turns SDL's controller events into the game's steering, button presses and pointer.
 * HandleGamepadEvent stores the last stick and d-pad readings in state that the open pads share,
 * and Steer turns them into held directions after each change. MovePointerByStick reads the same
 * stick values and shifts MouseX and MouseY, so it has to be called regularly with the time that
 * has passed. The virtual pad is a joystick attached to SDL itself, so its input comes back as
 * controller events.
 */
#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace {

// Stick readings inside the dead zone count as centred; past the threshold
// the stick steers like a held arrow.
const int DeadZone = 8000, SteerThreshold = 16000;
// The pointer's speed at full tilt, in game units a second.
const double PointerSpeed = 900.0;

// PadButtonChanged gets SDL's button number unchanged, so the two counts must agree.
static_assert(int(PadButtonCount) == int(SDL_CONTROLLER_BUTTON_MAX), "one press state a pad button");

std::map<int, SDL_GameController*> pads;  // by joystick instance id
int stickX = 0, stickY = 0;
bool dpad[4];  // left, right, up, down
// Kept as fractions, so slow movement adds up across calls instead of being cut off at each whole
// unit. At -1 they match no point on the picture, so the first stick move starts from the mouse.
double pointerX = -1, pointerY = -1;  // the stick's pointer, in game units
bool padClick = false;

SDL_Joystick* virtualPad = nullptr;
int virtualIndex = -1;

// The d-pad or the stick, either holds a direction.
void Steer() {
    PadSteers(dpad[0] || stickX < -SteerThreshold, dpad[1] || stickX > SteerThreshold,
              dpad[2] || stickY < -SteerThreshold, dpad[3] || stickY > SteerThreshold);
}

// The result indexes dpad in the order Steer reads it; -1 leaves the button to PadButtonChanged.
int DpadIndex(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 3;
        default: return -1;
    }
}

// A pad pulled out lets go of everything it held; the game goes on.
void ReleaseEverything() {
    ReleasePad();
    stickX = stickY = 0;
    for (bool& d : dpad) d = false;
    if (padClick) SetLeftButtonState(false);
    padClick = false;
}

// Scales a reading to -1..1, counted from the edge of the dead zone and squared, so small tilts
// move slowly. A reading of 20000 gives 12000 / 24767 = 0.48, squared about 0.23, or some 211
// units a second. The minimum is for -32768, which would come out just above 1.
double Tilt(int value) {
    if (std::abs(value) <= DeadZone) return 0;
    double t = (std::abs(value) - DeadZone) / double(32767 - DeadZone);
    t = std::min(t, 1.0);
    return (value < 0 ? -1 : 1) * t * t;
}

}  // namespace

void StartGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "no gamepads: %s\n", SDL_GetError());
}

bool HandleGamepadEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index; for a removed one it is the instance id.
            // The map is keyed by the id so the removal can find the pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = pads.find(e.cdevice.which);
            if (found != pads.end()) {
                SDL_GameControllerClose(found->second);
                pads.erase(found);
            }
            if (pads.empty()) ReleaseEverything();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            int d = DpadIndex(e.cbutton.button);
            if (d >= 0) {
                dpad[d] = down;
                Steer();
                return true;
            }
            PadButtonChanged(e.cbutton.button, down);
            // A release is passed on even off the picture, so a drag that ends on the bars does
            // not leave the button held.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                // A clicks where the pointer is; never on the bars.
                if (!down || MouseX != PointerOffPicture) SetLeftButtonState(down);
                padClick = down;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY = e.caxis.value;
            else return true;
            Steer();
            return true;
        default:
            return false;
    }
}

bool MovePointerByStick(double ms) {
    double dx = Tilt(stickX), dy = Tilt(stickY);
    if ((dx == 0 && dy == 0) || ms <= 0) return false;
    // The stick takes the pointer from wherever the mouse left it.
    bool onPicture = MouseX >= 0 && MouseX < PictureWidth && MouseY >= 0 && MouseY < PictureHeight;
    // Off the picture, the pointer starts from the middle. On it, a mismatch in whole units means
    // something else moved the mouse, so that position is taken, at the unit's centre; otherwise
    // the fraction is kept.
    if (!onPicture) pointerX = PictureWidth / 2.0, pointerY = PictureHeight / 2.0;
    else if (int(pointerX) != MouseX || int(pointerY) != MouseY) pointerX = MouseX + 0.5, pointerY = MouseY + 0.5;
    // Capped at 100 ms, so a long pause moves the pointer at most 90 units along an axis; 16 ms at
    // full tilt gives 14.4.
    double step = PointerSpeed * std::min(ms, 100.0) / 1000.0;
    pointerX = std::clamp(pointerX + dx * step, 0.0, PictureWidth - 0.5);
    pointerY = std::clamp(pointerY + dy * step, 0.0, PictureHeight - 0.5);
    MouseX = int(pointerX);
    MouseY = int(pointerY);
    return true;
}

void GamePointInWindow(int gameX, int gameY, const WindowShape& shape, int& windowX, int& windowY) {
    Letterbox box = FitPicture(shape.drawableWidth, shape.drawableHeight);
    // The box's y counts up from the bottom, window points count down from the top. Adding half a
    // unit aims at the centre of the game point, and the last step goes from drawable pixels to
    // window units: pixel 400 of 1600 is 200 in a window 800 wide.
    double top = shape.drawableHeight - box.y - box.height;
    double px = box.x + (gameX + 0.5) * box.width / PictureWidth;
    double py = top + (gameY + 0.5) * box.height / PictureHeight;
    windowX = shape.drawableWidth > 0 ? int(px * shape.width / shape.drawableWidth) : 0;
    windowY = shape.drawableHeight > 0 ? int(py * shape.height / shape.drawableHeight) : 0;
}

bool AttachVirtualPad() {
    if (virtualPad) return true;
    // SDL drops pad input while no window has the keyboard's focus, and a
    // scripted run's window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (virtualIndex < 0) return false;
    virtualPad = SDL_JoystickOpen(virtualIndex);
    return virtualPad != nullptr;
}

void DetachVirtualPad() {
    if (!virtualPad) return;
    SDL_JoystickClose(virtualPad);
    virtualPad = nullptr;
    SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
}

void SetVirtualPadButton(int button, bool down) {
    if (virtualPad) SDL_JoystickSetVirtualButton(virtualPad, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void SetVirtualPadAxis(int axis, int value) {
    // Clamped before the cast: 40000 becomes 32767, where a bare Sint16 would wrap to -25536.
    if (virtualPad) SDL_JoystickSetVirtualAxis(virtualPad, axis, Sint16(std::clamp(value, -32768, 32767)));
}

int PadButtonByName(const std::string& name) {
    static const struct { const char* name; int button; } names[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},          {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},          {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"BACK", SDL_CONTROLLER_BUTTON_BACK},    {"START", SDL_CONTROLLER_BUTTON_START},
        {"DPUP", SDL_CONTROLLER_BUTTON_DPAD_UP}, {"DPDOWN", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DPLEFT", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"DPRIGHT", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (const auto& n : names)
        if (SameNoCase(name, n.name)) return n.button;
    return -1;
}

int PadAxisByName(const std::string& name) {
    if (SameNoCase(name, "LEFTX")) return SDL_CONTROLLER_AXIS_LEFTX;
    if (SameNoCase(name, "LEFTY")) return SDL_CONTROLLER_AXIS_LEFTY;
    return -1;
}
