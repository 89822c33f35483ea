// Plays an input sequence through the game's own objects and motion step,
// frame by frame as the play loop does, without drawing.
#pragma once
#include <string>
#include <vector>

#include "proof/inputs.h"
#include "proof/pacing.h"
#include "world/ghost.h"
#include "world/level.h"

struct PlayerPoint {
    float x, y;
    int burned = 0;  // boxes set burning so far
};

struct RunReport {
    int outcome = 0;       // ObjectsWin, ObjectsLoss or ObjectsContinue (neither)
    long frames = 0;       // frames played, the ending frame included
    float endTime = 0;     // clock of the ending (or last) frame, seconds
    std::vector<GhostFrame> samples;  // the run recording, as the play loop keeps it
    std::vector<PlayerPoint> path;    // the player after every frame
    int burnedBoxes = 0;
};

// A level as LoadLevel leaves it, without its ghost: false when the level file
// in the host folder is missing or damaged.
bool ReadLevel(const std::string& folder, Level& level);

// One frame of the game's own step (StepFrame) with these keys, drawing
// nothing. Returns the objects' result.
int SimulateFrame(Level& level, float frameTime, uint8_t keys);

// Plays the inputs from the level's start until a win or a loss, or to the end
// of the inputs (plus extraFrames frames of no keys).
void PlayInputs(const Level& start, const FramePacing& pacing, const InputSequence& inputs, long extraFrames,
                RunReport& report);

// "win", "loss" or "neither".
const char* OutcomeName(int outcome);

// The world time of a run: the time of its last recorded sample.
float RunTime(const RunReport& report);
