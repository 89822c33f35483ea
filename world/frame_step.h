// One frame of the game's simulation, the same for the play loop, the level
// tool, the solver and the editor.
#pragma once
#include <cstdint>

#include "world/level.h"
#include "world/skin.h"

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

// The frame clock of the play loop.
// The pause after a frame, in milliseconds: the frame's start plus 20, less
// now, both in seconds (so about 19 ms whatever the frame's work took). Taken
// from the counters' difference, so a large counter loses nothing.
int FramePauseMs(int64_t startCount, int64_t nowCount, int64_t frequency);
// The duration of a frame from its start and end counts, taken as a
// difference in double precision so that a large counter loses nothing.
float FrameDuration(int64_t startCount, int64_t endCount, int64_t frequency);
// The time the next frame steps for a frame that lasted `duration` seconds:
// the duration, held to LongestSteppedFrame.
float SteppedFrameTime(float duration);
