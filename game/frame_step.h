// One frame of the game's simulation, the same for the play loop, the level
// tool, the solver and the editor.
#pragma once
#include "game/level.h"
#include "game/skin.h"

// The keys held in one frame.
struct FrameInput {
    bool left = false;
    bool right = false;
    bool up = false;
};

// One frame in the game's order: the objects act on the player (Up jumps from
// a platform), then the player moves and falls, with Left and Right setting
// the next frame's velocity. frameTime is the previous frame's duration in
// seconds. With a skin the objects are drawn as they act; with none nothing
// is drawn and no GL is touched. The player is level.playerX..playerVY.
// Returns ObjectsWin, ObjectsLoss or ObjectsContinue.
int StepFrame(Level& level, float frameTime, const FrameInput& keys, const Skin* skin = nullptr);
