// The player's profile: options, the punk's colours and sprites, ghost
// options, passed levels and counters, and the choice for the next attempt.
// Stored in "Data\settings.save".
#pragma once
#include <string>

#include "render/texture.h"

struct Settings {
    int lightingMode;                 // 1..4
    int skin;                         // 1..3
    bool ghostShown;
    unsigned char ghostTransparency;  // ghost alpha, 0 invisible .. 255 opaque
    Texture* punkRight;               // composed punk sprites (128 x 128)
    Texture* punkLeft;
    Texture* punkStanding;
    Colour hairColour;
    Colour clothesColour;
    Colour shoesColour;
    bool newPackPassed[24];
    bool oldPackPassed[6];
    int oldPackWins[6];
    int oldPackLosses[6];
    int newPackWins[24];
    int newPackLosses[24];
    int currentLevel;  // from 1, within its pack
    int currentPack;   // 1 the old pack, 2 the new pack
    int ghostSource;   // 1 the player's own ghost, otherwise the world ghost
};

constexpr int LightingModeCount = 4;
constexpr int SkinCount = 3;
constexpr int OldPackLevels = 6;
constexpr int NewPackLevels = 24;
// Numbers in a complete settings file.
constexpr int SettingsFileNumbers = 103;

// Every field at its start value; the three sprite fields become null.
// Needs no GL.
void SetStartValues(Settings& settings);
// The start values with the punk's three plain images loaded into the sprite
// fields. Call on a fresh record: whatever the fields held is not released.
void SetStartSettings(Settings& settings);

// Reads "Data\settings.save" into the record, then composes the punk sprites
// from the loaded colours. A missing or unreadable file leaves the record as
// it was (the start values at start-up); the sprites are composed either way.
void LoadSettings(Settings& settings);
// Writes the whole file through a temporary file and a rename, so the old file
// stays whole until the new one is complete; temporaries that killed saves
// left beside it are cleared first. The record is not changed.
// False, with a message on standard error, when the file could not be written.
bool SaveSettings(const Settings& settings);
// Releases the punk's sprites (one shared by two fields once) and empties
// their fields.
void FreePunkSprites(Settings& settings);
// True when every level of the new pack is passed.
bool AllNewPackPassed(const Settings& settings);

// True when a level's own ghost file exists; pack 1 is the old pack, 2 the new.
using GhostFileTest = bool (*)(int pack, int level);
bool PlayerGhostExists(int pack, int level);

// Reads the numbers of a settings file into the record, in the file's order,
// by the game's rules: each option and flag is 0 before its read, a counter
// keeps its value when its number is missing, and the first number that
// cannot be read ends the reading. A passed flag also needs the level's ghost
// file (asked through ghostExists; null asks the level folders on disk).
// A lighting mode or skin outside its range becomes 1; a colour component
// keeps the low 8 bits of its number; numbers past the 32-bit range are held
// at its ends. Returns how many numbers were read, SettingsFileNumbers for a
// complete file. Needs no GL.
int ParseSettingsText(const std::string& text, Settings& settings, GhostFileTest ghostExists);
// The file's text: 26 lines, the passed flags hidden as odd (passed) or even
// random numbers, one rand() draw a flag, old pack first. Needs no GL.
std::string FormatSettingsText(const Settings& settings);

// Adds one to a win or loss counter, stopping at the largest int.
void CountOne(int& counter);

// Releases the sprites the record holds (each distinct texture once) and
// stores the new ones.
void ReplacePunkSprites(Settings& settings, Texture* left, Texture* standing, Texture* right);

// Composes the three sprites from the record's colours and replaces the ones
// it held. Shows one frame (PresentFrame) while loading the layers.
void BuildPunkSprites(Settings& settings);
