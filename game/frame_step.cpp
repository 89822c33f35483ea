/*
 * Steps the objects and then the player on the shared level, so the returned result is judged
 * before this frame's movement.
 */
#include "game/frame_step.h"

#include "game/motion.h"
#include "game/objects.h"

int StepFrame(Level& level, float frameTime, const FrameInput& keys, const Skin* skin) {
    level.frameTime = frameTime;
    int result = UpdateObjects(level, skin, keys.up ? UpHeld : UpReleased);
    StepPlayer(level.playerX, level.playerY, level.playerVX, level.playerVY, FrameFactor(frameTime), keys.left,
               keys.right);
    return result;
}
