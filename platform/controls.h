// The player's controls: which key (by its position on the keyboard, an SDL
// scancode) and which pad button does each action. Kept in the preferences
// as "key <action> <key>" and "pad <action> <button>" lines; the key is
// stored by its position's name ("Up", "R") and shown with the layout's own
// name, so that a French or German keyboard shows its own letters.
#pragma once
#include <string>

// What the keyboard does in play and everywhere.
enum class Act : int { Left, Right, Jump, Restart, Menus, Mute, Fullscreen };
constexpr int KeyActCount = 7;
// What a pad's buttons do; the d-pad and the left stick always steer (and
// up jumps), and A always clicks in the menus.
enum class PadAct : int { Jump, Restart, Back, Mute };
constexpr int PadActCount = 4;

struct Controls {
    int keys[KeyActCount];     // scancodes
    int pad[PadActCount];      // SDL game controller buttons
};

// Arrows, Up, R, Z, M, F11; A, Y, B, BACK.
const Controls& DefaultControls();

// The words of the preferences lines and of the controls screen.
const char* ActName(Act act);        // "left", "right", "jump", "restart", "menus", "mute", "fullscreen"
const char* PadActName(PadAct act);  // "jump", "restart", "back", "mute"

// A key's stored name (its position's name, "Up", "Left Shift"), and the key
// of a stored name, without regard to case; -1 for a name that is no key or
// a key that cannot be bound (Escape cancels a rebinding; Alt and the system
// keys belong to the system).
std::string KeyStoredName(int scancode);
int KeyOfStoredName(const std::string& name);
bool KeyCanBeBound(int scancode);
// The name the keyboard's layout gives the key at that position ("Z" on a
// QWERTY keyboard is "Y" on a German one); the stored name where the layout
// has none.
std::string KeyShownName(int scancode);
// A pad button's name ("A", "BACK", "LEFTSHOULDER"), and the button of a
// name; -1 for none or a button that cannot be bound (the d-pad steers).
std::string PadButtonName(int button);
int PadButtonOfName(const std::string& name);

// Reads one "key <action> <key>" or "pad <action> <button>" line (the words
// after "key" or "pad"); false, and nothing changed, for a damaged one.
bool ReadControlLine(const std::string& kind, const std::string& rest, Controls& controls);
// Settles the controls read from a file: keys or buttons given to two
// actions go back to their defaults, so no action is left unbound or shares
// its key.
void SettleControls(Controls& controls);
// The "key ..." and "pad ..." lines of the actions whose key or button is not
// the default, so that a player who never rebinds keeps the file as it was.
std::string FormatControls(const Controls& controls);

// Gives an action a new key. When another action had that key, the two swap:
// the other action takes the old key, and its index is returned; else -1.
int BindKey(Controls& controls, Act act, int scancode);
int BindPadButton(Controls& controls, PadAct act, int button);
