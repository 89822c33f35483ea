// The play loop: one attempt at a level, one frame a pass, until a loss, a
// win, 'Z' or 'R'.
#pragma once
#include <cstdint>
#include <vector>

#include "profile/settings.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/skin.h"

enum AttemptOutcome : int { AttemptLoss = -1, AttemptLeave = 0, AttemptWin = 1 };

enum : int { KeyRestart = 'R', KeyToMenu = 'Z' };

// The player and the clock of an attempt in progress.
struct AttemptState {
    double x, y, vx, vy;
    float dt;           // the previous frame's duration, seconds, held to LongestSteppedFrame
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
