// The level screen: the chosen level's record (wins, losses, the world
// ghost's time and the player's best), the punk, and the choice of the ghost
// to race. "Play" hands the level's folder to the level loop; a level whose
// file cannot be read, or a draft, does not start: the screen says so and goes
// back to the list.
#pragma once
#include <string>

#include "menus/kit.h"
#include "profile/own_levels.h"
#include "profile/settings.h"
#include "render/text.h"
#include "render/texture.h"

// Bytes of the level folder path buffer the program entry owns.
constexpr int LevelFolderSize = 512;

// Values of Settings::ghostSource.
enum : int { OwnGhostSource = 1, WorldGhostSource = 2 };

// The files of one level. Pack 1 is the old pack; any other is the new one.
struct LevelPaths {
    char worldGhost[LevelFolderSize];
    char ownGhost[LevelFolderSize];
    char folder[LevelFolderSize];  // what "Play" hands to the level loop
};
void MakeLevelPaths(int pack, int level, LevelPaths& paths);

// The time of the last sample of a ghost file, in seconds; the placeholder's
// 1000000 when the file is missing or holds no whole sample. Needs no GL.
double GhostFileTime(const char* path);

constexpr int LevelLineSize = 96;

// Every line of the level screen, formatted from the settings and the two
// ghost times. Needs no GL.
struct LevelScreenText {
    char transparency[LevelLineSize];
    char punkCaption[LevelLineSize];
    char worldTime[LevelLineSize];
    char yourTime[LevelLineSize];  // "Level not Passed" without the player's ghost file
    char wins[LevelLineSize];
    char losses[LevelLineSize];
    char title[LevelLineSize];
    // A level of My levels: how hard its proof is ("" when not measured).
    char difficulty[LevelLineSize];
    char frameExact[LevelLineSize];
    char shifted[LevelLineSize];
};
void FormatLevelScreenText(const Settings& settings, double worldTime, double yourTime, bool ownGhostExists,
                           LevelScreenText& text);

// Whether an attempt at the level in the folder may start now, as "Play" and
// every attempt after it ask: a draft the editor saved (not proved yet) does
// not, nor does a level LevelCanStart refuses. Otherwise problem says why.
bool LevelPlayable(const std::string& folder, std::string& problem);
// "This level cannot be played: <problem>." in a box (and on standard error).
void ShowLevelRefused(const std::string& problem);

// Runs the level screen of settings.currentPack and settings.currentLevel; for
// a pack other than the two (a level folder played on its own), levelFolder
// holds the level's folder on entry and the record shown is empty.
// True when "Play" was pressed: levelFolder (LevelFolderSize bytes) then holds
// the level's folder and the backdrop has been released. False on "Back",
// with the backdrop untouched.
// With ownLevel, levelFolder holds a level of My levels (menus/my_levels.h),
// whatever the pack: its name, its own record (record.txt), its world ghost
// named the author's run, and "Export", which writes its shared file and puts
// its code on the clipboard. The profile is not read for it or changed.
bool LevelScreen(MenuBackdrop& backdrop, Settings& settings, Button backButton, Texture* const* fireFrames,
                 char* levelFolder, bool ownLevel = false);

// The lines of a level of My levels: its name as the title, the author's run,
// the best time, the counts of its record and how hard its proof is (its
// score and group, its frame-exact key changes and the three-change shifts
// that win). Needs no GL.
void FormatOwnLevelText(const std::string& name, const OwnLevelRecord& record, double authorTime,
                        LevelScreenText& text, const OwnLevelMeasure& measure = {});
