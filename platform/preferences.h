// What the player chose that the original never stored: the window's size,
// whether it is fullscreen, the sound's volumes and mute, and the controls. Kept in "Data\preferences.txt", beside the
// profile (and, like it, under the user's save folder when the game folder
// cannot be written), never in "settings.save", whose format is fixed.
// One "name value..." a line; lines the game does not know are skipped, so
// later choices can be added without breaking older files.
#pragma once
#include <string>

#include "platform/controls.h"

struct Preferences {
    int windowWidth = 0;   // 0: none stored, the first window fits the desktop
    int windowHeight = 0;
    bool fullscreen = false;
    int musicVolume = 80;     // 0 to 100
    int effectsVolume = 100;  // 0 to 100
    bool muted = false;
    Controls controls = DefaultControls();  // "key <action> <key>", "pad <action> <button>"
};

// Reads what it can; a damaged line is skipped and leaves its value as it was
// (for a key or pad button, its default: no action is left unbound).
void ParsePreferences(const std::string& text, Preferences& preferences);
std::string FormatPreferences(const Preferences& preferences);

// The stored preferences, or the defaults when there are none.
Preferences LoadPreferences();
bool SavePreferences(const Preferences& preferences);

// The preferences of this run, read on first use and shared by the window and
// the sound; SaveGamePreferences writes them.
Preferences& GamePreferences();
bool SaveGamePreferences();
