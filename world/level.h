// One level: its objects, start and exit, the player as the objects see it,
// and the ghost raced in the attempt. Read from the folder's level file.
#pragma once
#include <cstddef>
#include <string>

#include "profile/settings.h"
#include "render/texture.h"

struct Ghost;

constexpr int MaxLevelObjects = 100;
constexpr int FireFrameCount = 256;

struct Platform {
    int x1, x2, y;
};

struct Wall {
    int x, y1, y2;
};

struct Guard {
    float x, y, speed, minX, maxX;
};

struct Box {
    int x, y;
    bool burning;
    int fireFrame;
};

// Kept y first; the level file writes a trampoline x1, x2, y, strength.
struct Trampoline {
    int y, x1, x2, strength;
};

// What the objects did to the player in one frame, for the sounds.
struct ObjectEvents {
    bool jumped;   // took off from a platform
    bool bounced;  // thrown up by a trampoline
    bool landed;   // came down onto a platform
    int ignited;   // boxes that caught fire
};

struct Level {
    int platformCount;
    int wallCount;
    int guardCount;
    int boxCount;
    int trampolineCount;
    int startX, startY;
    int exitX, exitY;
    int burningBoxes;
    float frameTime;  // seconds the previous frame took
    bool wrapX;
    bool wrapY;
    Texture* fireFrames[FireFrameCount];  // made by the intro, shared by every attempt
    Settings settings;                    // the attempt's copy; the objects read lightingMode
    Ghost* ghost;                         // owned; replaced by every LoadLevel
    Platform platforms[MaxLevelObjects];
    Wall walls[MaxLevelObjects];
    Guard guards[MaxLevelObjects];
    Box boxes[MaxLevelObjects];
    Trampoline trampolines[MaxLevelObjects];
    double playerX, playerY, playerVX, playerVY;
    ObjectEvents events;  // of the last UpdateObjects
    bool standing;        // a platform carried the player in the last frame
};

// The state before any level is loaded: no objects, every guard at speed -10,
// the start values of the settings (without the punk's images), no ghost.
// Touches no GL.
void InitLevel(Level& level);

// A level file is white-space separated numbers, laid out a line each:
//   wrapX wrapY                (1 turns wrapping on, anything else off)
//   startX startY
//   platform count, wall count, guard count, box count, trampoline count
//                              (one a line)
//   x1 x2 y                    a line per platform
//   x y1 y2                    a line per wall
//   x y minX maxX              a line per guard (may have fractions)
//   x y                        a line per box
//   x1 x2 y strength           a line per trampoline
//   exitX exitY
// Only the order of the numbers matters to the reader; the lines are how the
// levels are stored and how FormatLevelText writes them.
//
// Reads the numbers of a level file held in memory into the level's objects,
// start, exit and wrap flags. A missing or malformed number reads as 0, counts
// are held to 0..100 (entries past 100 are skipped, so later tables stay in
// step) and nothing is read past the text. Returns true when the text was
// whole; otherwise problems describes what was wrong. Touches no GL.
bool ParseLevelText(Level& level, const char* text, size_t size, std::string& problems);

// The whole level file of the level in the layout above, each line ended by
// a newline: the numbers ParseLevelText reads back into the same level.
// Whole numbers are written plainly, a guard's numbers with the fewest digits
// that read back to the same float; counts are held to 0..100. Numbers past
// the reader's range (a billion either way) read back held to it.
std::string FormatLevelText(const Level& level);

// Writes FormatLevelText over the folder's level file through a temporary file
// and a rename; false (reported on standard error) when it failed.
bool WriteLevelFile(const char* folder, const Level& level);

// Reads the folder's level file with ParseLevelText and puts the player at the
// start with no velocity and no box burning. A damaged or missing file is
// reported on standard error and gives what could be read. Touches no GL.
bool LoadLevelObjects(Level& level, const char* folder);

// Whether the level in a folder can be played: its level file can be read
// and holds at least one number. A missing or empty file would load as an
// empty level whose exit sits on the start, won at once; such a level does
// not start, and problem says why. (A damaged but readable file plays what
// could be read, as it always has.)
bool LevelCanStart(const std::string& folder, std::string& problem);

// Starts an attempt: copies the settings, reads the level, takes the start
// time, loads the ghost chosen by ghostSource and prepares its images.
// Returns the start time in seconds.
double LoadLevel(Level& level, const char* folder, Settings settings);

// Releases the level's ghost.
void FreeLevelGhost(Level& level);
