/*
 * Advances the level by one frame and does the arithmetic of the frame clock, turning pairs of
 * counter readings into a pause and a duration. StepFrame works only on the level it is given.
 */
#include "world/frame_step.h"

#include <algorithm>
#include <cmath>

#include "world/motion.h"
#include "world/objects.h"
#include "world/rules.h"

namespace {

constexpr double FramePauseSeconds = 20;  // added to a time in seconds: see FramePauseMs

}  // namespace

int StepFrame(Level& level, float frameTime, const FrameInput& keys, const Skin* skin) {
    level.frameTime = frameTime;
    // The result is kept rather than acted on, so the player still moves in the frame that wins or
    // loses.
    int result = UpdateObjects(level, skin, keys.up ? UpHeld : UpReleased);
    StepPlayer(level.playerX, level.playerY, level.playerVX, level.playerVY, FrameFactor(frameTime), keys.left,
               keys.right);
    return result;
}

int FramePauseMs(int64_t startCount, int64_t nowCount, int64_t frequency) {
    double pause = std::trunc(FramePauseSeconds - double(nowCount - startCount) / double(frequency));
    return pause > 0 ? int(pause) : 0;
}

float FrameDuration(int64_t startCount, int64_t endCount, int64_t frequency) {
    return float(double(endCount - startCount) / double(frequency));
}

float SteppedFrameTime(float duration) { return std::min(duration, LongestSteppedFrame); }
