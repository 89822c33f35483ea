/*
 * Converts the player's key and pad bindings between text lines and tables indexed by action, and
 * changes single bindings. Nothing is kept here but constant tables: the Controls passed in holds
 * the state. ReadControlLine fills one slot a line and lets two actions share a value for the
 * moment, so SettleControls has to run after the last line. BindKey and BindPadButton then keep a
 * table without doubles that way by swapping, and FormatControls turns it back into lines that
 * ReadControlLine accepts.
 */
#include "platform/controls.h"

#include <SDL.h>

#include <cctype>

#include "platform/names.h"

namespace {

// Indexed by Act, so the order must follow the enum. The words are also what the saved lines hold:
// changing one makes ReadControlLine refuse lines written earlier.
const char* const ActNames[KeyActCount] = {"left", "right", "jump", "restart", "menus", "mute", "fullscreen"};
const char* const PadActNames[PadActCount] = {"jump", "restart", "back", "mute"};

// The pad buttons an action may take; the d-pad steers and is not among them.
const struct {
    const char* name;
    int button;
} PadButtons[] = {
    {"A", SDL_CONTROLLER_BUTTON_A},
    {"B", SDL_CONTROLLER_BUTTON_B},
    {"X", SDL_CONTROLLER_BUTTON_X},
    {"Y", SDL_CONTROLLER_BUTTON_Y},
    {"BACK", SDL_CONTROLLER_BUTTON_BACK},
    {"START", SDL_CONTROLLER_BUTTON_START},
    {"LEFTSHOULDER", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"RIGHTSHOULDER", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"LEFTSTICK", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"RIGHTSTICK", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
};

// The casts matter: isspace is undefined for a negative char, which a byte above 127 can be. Text
// of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& s) {
    size_t from = 0, to = s.size();
    while (from < to && std::isspace((unsigned char)s[from])) ++from;
    while (to > from && std::isspace((unsigned char)s[to - 1])) --to;
    return s.substr(from, to - from);
}

// Splits "jump Left Shift" into the action's word and the rest.
bool SplitLine(const std::string& text, std::string& word, std::string& rest) {
    std::string t = Trimmed(text);
    size_t space = t.find_first_of(" \t");
    // Only the first gap splits: in "jump Left Shift" it is at 4, and the space inside "Left
    // Shift" stays in the rest. A lone word has no gap and is refused.
    if (space == std::string::npos) return false;
    word = t.substr(0, space);
    rest = Trimmed(t.substr(space));
    return !rest.empty();
}

template <int N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
    for (int i = 0; i < N; ++i)
        if (word == names[i]) return i;
    return -1;
}

// With slots {1, 2, 3}, giving slot 0 the value 3 makes {3, 2, 1} and returns 2. Giving a slot the
// value it already has changes nothing and returns -1.
template <int N>
int Swap(int (&slots)[N], int index, int value) {
    for (int other = 0; other < N; ++other) {
        if (other == index || slots[other] != value) continue;
        slots[other] = slots[index];
        slots[index] = value;
        return other;
    }
    slots[index] = value;
    return -1;
}

// True when no two of the slots hold the same value.
template <int N>
bool AllDifferent(const int (&slots)[N]) {
    for (int i = 0; i < N; ++i)
        for (int j = i + 1; j < N; ++j)
            if (slots[i] == slots[j]) return false;
    return true;
}

// Slots that share a value go back to their defaults, then all of them if
// that is not enough.
template <int N>
void Settle(int (&slots)[N], const int (&defaults)[N]) {
    if (AllDifferent(slots)) return;
    // One pass in order, each slot seeing the resets before it. With defaults {1, 2, 3}, {2, 2, 3}
    // becomes {1, 2, 3}. But {2, 3, 3} becomes {2, 2, 3}, since slot 1 falls back onto a value
    // slot 0 holds, and then only the full reset below helps.
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            if (i != j && slots[i] == slots[j] && slots[i] != defaults[i]) slots[i] = defaults[i];
    if (AllDifferent(slots)) return;
    for (int i = 0; i < N; ++i) slots[i] = defaults[i];
}

}  // namespace

const Controls& DefaultControls() {
    static const Controls defaults{
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_R, SDL_SCANCODE_Z, SDL_SCANCODE_M,
         SDL_SCANCODE_F11},
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}};
    return defaults;
}

const char* ActName(Act act) { return ActNames[int(act)]; }
const char* PadActName(PadAct act) { return PadActNames[int(act)]; }

std::string KeyStoredName(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(SDL_Scancode(scancode));
}

bool KeyCanBeBound(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
            return false;
        default:
            // A key without a name could not be written to the preferences and found again, so it
            // is refused as well.
            return !KeyStoredName(scancode).empty();
    }
}

int KeyOfStoredName(const std::string& name) {
    if (name.empty()) return -1;
    int scancode = int(SDL_GetScancodeFromName(name.c_str()));
    // SDL answers an unknown name with SDL_SCANCODE_UNKNOWN, whose stored name is empty, so this
    // one test refuses both unknown names and reserved keys.
    return KeyCanBeBound(scancode) ? scancode : -1;
}

std::string KeyShownName(int scancode) {
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(SDL_Scancode(scancode)));
    if (name && *name) return name;
    return KeyStoredName(scancode);
}

std::string PadButtonName(int button) {
    for (const auto& b : PadButtons)
        if (b.button == button) return b.name;
    return "";
}

int PadButtonOfName(const std::string& name) {
    for (const auto& b : PadButtons)
        if (SameNoCase(name, b.name)) return b.button;
    return -1;
}

// Both lookups come before the write, which is why a bad line leaves the controls as they were. A
// later line for the same action replaces the earlier one.
bool ReadControlLine(const std::string& kind, const std::string& text, Controls& controls) {
    std::string word, rest;
    if (!SplitLine(text, word, rest)) return false;
    if (kind == "key") {
        int act = IndexOf(ActNames, word), key = KeyOfStoredName(rest);
        if (act < 0 || key < 0) return false;
        controls.keys[act] = key;
        return true;
    }
    if (kind == "pad") {
        int act = IndexOf(PadActNames, word), button = PadButtonOfName(rest);
        if (act < 0 || button < 0) return false;
        controls.pad[act] = button;
        return true;
    }
    return false;
}

void SettleControls(Controls& controls) {
    Settle(controls.keys, DefaultControls().keys);
    Settle(controls.pad, DefaultControls().pad);
}

std::string FormatControls(const Controls& controls) {
    const Controls& defaults = DefaultControls();
    std::string text;
    // Jump moved to R by a swap gives two lines, "key jump R" and "key restart Up". Read back, the
    // first makes jump and restart share R until the second is read, so the reader must not refuse
    // doubles line by line.
    for (int a = 0; a < KeyActCount; ++a)
        if (controls.keys[a] != defaults.keys[a])
            text += std::string("key ") + ActNames[a] + " " + KeyStoredName(controls.keys[a]) + "\n";
    for (int a = 0; a < PadActCount; ++a)
        if (controls.pad[a] != defaults.pad[a])
            text += std::string("pad ") + PadActNames[a] + " " + PadButtonName(controls.pad[a]) + "\n";
    return text;
}

// The scancode is stored unchecked; KeyCanBeBound tells beforehand whether it may be bound.
int BindKey(Controls& controls, Act act, int scancode) { return Swap(controls.keys, int(act), scancode); }

int BindPadButton(Controls& controls, PadAct act, int button) { return Swap(controls.pad, int(act), button); }
