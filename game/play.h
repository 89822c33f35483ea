// The play loop: one attempt at a level, one frame a pass, until a loss, a
// win, 'Z' or 'R'.
#pragma once
#include <cstdint>
#include <vector>

#include "game/ghost.h"
#include "game/level.h"
#include "game/skin.h"
#include "profile/settings.h"

enum AttemptOutcome : int { AttemptLoss = -1, AttemptLeave = 0, AttemptWin = 1 };

enum : int { KeyRestart = 'R', KeyToMenu = 'Z' };

// The player and the clock of an attempt in progress.
struct AttemptState {
    double x, y, vx, vy;
    float dt;           // the previous frame's duration, seconds
    long frameCounter;  // frames presented so far
};

// The state at the level's start: standing still, a first frame of 1/60 s.
AttemptState StartAttempt(const Level& level);

// Draws and plays one frame of an attempt without presenting it. Returns true
// when the frame ends the attempt, with its outcome.
bool PlayFrame(Level& level, const Skin& skin, const Settings& settings, double startTime, AttemptState& state,
               int& menuReturnCount, std::vector<GhostFrame>& run, int& outcome);

// Plays one attempt of the loaded level from its start: the background, the
// objects, the player's motion, the run recording (emptied first), the ghost,
// the player and, in lighting modes 3 and 4, the spot light. The frame that
// ends the attempt is drawn but not presented. 'Z' raises menuReturnCount.
int PlayAttempt(Level& level, const Skin& skin, const Settings& settings, double startTime, int& menuReturnCount,
                std::vector<GhostFrame>& run);

// The pause after a frame, in milliseconds: the frame's start plus 20, less
// now, both in seconds (so about 19 ms whatever the frame's work took). Taken
// from the counters' difference, so a large counter loses nothing.
int FramePauseMs(int64_t startCount, int64_t nowCount, int64_t frequency);
// The duration of a frame from its start and end counts, taken as a
// difference in double precision so that a large counter loses nothing.
float FrameDuration(int64_t startCount, int64_t endCount, int64_t frequency);
