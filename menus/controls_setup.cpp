/*
 * Runs the screen on which the player rebinds keys and pad buttons. The small step functions touch
 * only the RebindState and Controls handed to them, while ControlsSetupScreen owns the working
 * copy, starts and stops the input capture, and saves through Keep when something changed. Each
 * pass first handles captured input, then refreshes the labels and draws, and reads the clicks
 * last, so a click on an action shows its prompt in the next pass. The step functions leave at
 * most one of keyWaiting and padWaiting at 0 or above.
 */
#include "menus/controls_setup.h"

#include "platform/gl.h"

#include "menus/kit.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "render/draw.h"
#include "render/texture.h"

namespace {

const int EscapeKey = 41;  // its scancode
const int RowTop = 180, RowStep = 70, RowHeight = 50;
const int KeyLabelX = 60, KeyButtonX = 250, KeyButtonWidth = 250;
const int PadLabelX = 560, PadButtonX = 760, PadButtonWidth = 200;
const double LabelDx = 15, LabelDy = 35;
const int MessageX = 140, MessageY = 722;
const Colour LabelColour{255, 128, 0};
const Colour MessageColour{255, 220, 120};

// The size bound cuts a text longer than the button's label buffer and still ends it with a zero.
void SetLabel(Button& button, const std::string& text) {
    std::snprintf(button.label, sizeof button.label, "%s", text.c_str());
}

struct SetupPage {
    Texture* metal = nullptr;
    int titleFont = 0;
    int labelFont = 0;
    int messageFont = 0;
    Button keys[KeyActCount];
    Button pad[PadActCount];
    Button defaults;
};

// The action buttons start with empty labels because Label fills them in each pass. Action a has
// its row at RowTop + RowStep * a, so action 2 lies at 180 + 140 = 320 in both columns.
void OpenPage(SetupPage& page) {
    page.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    SetTextureAlpha(page.metal, 200);
    page.titleFont = MakeFontLists(ButtonFace, 50, 17, 0, false, false, false);
    page.labelFont = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
    page.messageFont = MakeFontLists(ButtonFace, 30, 10, 0, false, false, false);
    for (int a = 0; a < KeyActCount; ++a)
        CreateButton(page.keys[a], KeyButtonX, RowTop + RowStep * a, KeyButtonWidth, RowHeight, LabelDx, LabelDy, "");
    for (int a = 0; a < PadActCount; ++a)
        CreateButton(page.pad[a], PadButtonX, RowTop + RowStep * a, PadButtonWidth, RowHeight, LabelDx, LabelDy, "");
    CreateButton(page.defaults, 780, 740, 200, 50, 30, 35, "Defaults");
}

void ClosePage(SetupPage& page) {
    FreeTexture(page.metal);
    FreeFontLists(page.titleFont);
    FreeFontLists(page.labelFont);
    FreeFontLists(page.messageFont);
    for (Button& b : page.keys) ReleaseButton(b);
    for (Button& b : page.pad) ReleaseButton(b);
    ReleaseButton(page.defaults);
}

// The buttons show the bound keys, or what the waiting one waits for.
void Label(SetupPage& page, const RebindState& state, const Controls& controls) {
    // With nothing waiting the index is -1, which equals no a, so each button shows its binding.
    for (int a = 0; a < KeyActCount; ++a)
        SetLabel(page.keys[a], a == state.keyWaiting ? "press a key" : KeyShownName(controls.keys[a]));
    for (int a = 0; a < PadActCount; ++a)
        SetLabel(page.pad[a], a == state.padWaiting ? "press it" : PadButtonName(controls.pad[a]));
}

// Replaces the whole set of bindings in the preferences, not just the changed one, and saves it at
// once.
void Keep(const Controls& controls) {
    GamePreferences().controls = controls;
    SaveGamePreferences();
}

}  // namespace

// Only notes the wait and drops one for the pad; the caller must start the key capture itself,
// which keeps this step usable without the screen.
void WaitForKey(RebindState& state, Act act) {
    state.keyWaiting = int(act);
    state.padWaiting = -1;
    state.message = std::string("Press the new key for ") + ActName(act) + "; Escape cancels";
}

void WaitForPadButton(RebindState& state, PadAct act) {
    state.padWaiting = int(act);
    state.keyWaiting = -1;
    state.message = std::string("Press the pad's new button for ") + PadActName(act) + "; Escape cancels";
}

void Cancel(RebindState& state) {
    state.keyWaiting = state.padWaiting = -1;
    state.message = "Nothing changed";
}

// A false return means there is nothing to save, not that the wait is over: a refused key leaves
// keyWaiting set, and the screen reads that as the sign to capture again.
bool TakeKey(RebindState& state, Controls& controls, int scancode) {
    if (state.keyWaiting < 0) return false;
    // Tested before KeyCanBeBound, so Escape cancels whatever that function says of it and cannot
    // be bound here.
    if (scancode == EscapeKey) {
        Cancel(state);
        return false;
    }
    Act act = Act(state.keyWaiting);
    if (!KeyCanBeBound(scancode)) {
        state.message = KeyShownName(scancode) + " belongs to the system: press another";
        return false;
    }
    state.keyWaiting = -1;
    // Read before BindKey overwrites it: the message needs it to name the key the other action
    // receives, and the return value compares with it.
    int old = controls.keys[int(act)];
    // A result of 0 or above is the action that had the key. If Left has A and Jump has B,
    // pressing B for Left gives Jump here, and the message says that Jump now takes A.
    int other = BindKey(controls, act, scancode);
    state.message = std::string(ActName(act)) + " now takes " + KeyShownName(scancode);
    if (other >= 0)
        state.message += ", which " + std::string(ActName(Act(other))) + " had: " + ActName(Act(other)) +
                         " now takes " + KeyShownName(old);
    // Pressing the key the action already had ends the wait but reports no change, so nothing is
    // saved.
    return old != scancode;
}

bool TakePadButton(RebindState& state, Controls& controls, int button) {
    // A button without a name is ignored: the wait stays on and the controls are untouched. Escape
    // is not handled here, since it comes from the keyboard; the screen's loop watches for it.
    if (state.padWaiting < 0 || PadButtonName(button).empty()) return false;
    PadAct act = PadAct(state.padWaiting);
    state.padWaiting = -1;
    int old = controls.pad[int(act)];
    int other = BindPadButton(controls, act, button);
    state.message = std::string("pad ") + PadActName(act) + " now takes " + PadButtonName(button);
    if (other >= 0)
        state.message += ", which " + std::string(PadActName(PadAct(other))) + " had: " +
                         PadActName(PadAct(other)) + " now takes " + PadButtonName(old);
    return old != button;
}

// Ends a wait of either kind, but neither stops the capture nor saves; the caller does both.
void RestoreDefaults(RebindState& state, Controls& controls) {
    state.keyWaiting = state.padWaiting = -1;
    controls = DefaultControls();
    state.message = "Every key and button is back to its default";
}

void ControlsSetupScreen(const Button& backButton) {
    SetupPage page;
    OpenPage(page);
    // A working copy: the steps change it, and only Keep carries it to the preferences.
    Controls controls = GamePreferences().controls;
    RebindState state;
    // The press that opened the screen may still be held: it presses nothing here.
    bool carried = LeftButtonDown();
    // A running count of presses, compared from pass to pass; it takes another key code than
    // EscapeKey, which is a scancode.
    long escapes = KeyPresses(0x1B);
    for (;;) {
        if (state.keyWaiting >= 0) {
            int key = TakeCaptured();
            if (key >= 0) {
                if (TakeKey(state, controls, key)) Keep(controls);
                if (state.keyWaiting >= 0) StartKeyCapture();  // a key of the system: the next one
            }
        } else if (state.padWaiting >= 0) {
            int button = TakeCaptured();
            // While the pad is being captured, Escape shows only as a grown press count. It is
            // tested before the button, so it wins if both arrive in one pass.
            if (KeyPresses(0x1B) != escapes) {
                StopCapture();
                Cancel(state);
            } else if (button >= 0 && TakePadButton(state, controls, button)) {
                Keep(controls);
            }
        }
        // Refreshed in each pass, whatever was waiting. Otherwise an Escape that cancelled a key,
        // or was pressed while nothing waited, would cancel the next pad wait as soon as it began.
        escapes = KeyPresses(0x1B);
        Label(page, state, controls);

        DrawStretched(0, 0, 1000, 800, page.metal);
        SetColour(LabelColour);
        PrintText(400, 110, page.titleFont, "Controls");
        PrintText(KeyLabelX, 160, page.labelFont, "Keyboard");
        PrintText(PadLabelX, 160, page.labelFont, "Pad");
        for (int a = 0; a < KeyActCount; ++a)
            PrintText(KeyLabelX, RowTop + RowStep * a + int(LabelDy), page.labelFont, ActName(Act(a)));
        for (int a = 0; a < PadActCount; ++a)
            PrintText(PadLabelX, RowTop + RowStep * a + int(LabelDy), page.labelFont, PadActName(PadAct(a)));
        SetColour(MessageColour);
        PrintText(MessageX, MessageY, page.messageFont, state.message.c_str());

        // Once an action button or "Defaults" takes a press, carried blocks that press until the
        // button is released, so holding it down does not start the same wait over and over.
        if (!LeftButtonDown()) carried = false;
        bool leave = false;
        // DrawButton both draws the button and reports the click, so it stands left of the &&; the
        // other way round, the buttons would vanish while a press is carried.
        for (int a = 0; a < KeyActCount; ++a)
            if (DrawButton(page.keys[a]) && !carried) {
                carried = true;
                WaitForKey(state, Act(a));
                StartKeyCapture();
            }
        for (int a = 0; a < PadActCount; ++a)
            if (DrawButton(page.pad[a]) && !carried) {
                carried = true;
                WaitForPadButton(state, PadAct(a));
                StartPadCapture();
            }
        if (DrawButton(page.defaults) && !carried) {
            carried = true;
            // A key or pad capture may be running when "Defaults" is clicked; it ends together
            // with the wait that RestoreDefaults clears.
            StopCapture();
            RestoreDefaults(state, controls);
            Keep(controls);
        }
        if (DrawButton(backButton) && !carried) leave = true;
        if (leave) break;
        EndMenuPass(nullptr, MenuPassSleepMs);
    }
    // "Back" can be clicked during a wait, so a capture may still be on. The bindings need no
    // saving here, as each change was kept when it was made.
    StopCapture();
    ClosePage(page);
}
