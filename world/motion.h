// The player's own motion in one frame: steering, position, gravity and its
// limit. Shared by the play loop and the level tool.
#pragma once

// The frame factor: the frame's duration in sixtieths of a second, in single
// precision (1 for a frame of exactly 1/60 s).
float FrameFactor(float frameTime);

// One frame of motion at frame factor k, in the game's order: no arrow stops
// the player; the position moves by a tenth of the velocity; gravity adds
// 18k to vy, up to 300k; then Left sets vx to -70k and Right to 70k (Right
// wins when both are down), to take effect in the next frame.
void StepPlayer(double& x, double& y, double& vx, double& vy, float k, bool leftDown, bool rightDown);
