/*
 * Turns a frame's duration into a factor and advances the player's position and velocity by one
 * frame with it.
 */
#include "world/motion.h"

namespace {

constexpr double SixtiethOfSecond = 1.0 / 60;
constexpr float Gravity = 18;
constexpr float FallLimit = 300;
constexpr float RunSpeed = 70;

}  // namespace

float FrameFactor(float frameTime) { return float(double(frameTime) / SixtiethOfSecond); }

void StepPlayer(double& x, double& y, double& vx, double& vy, float k, bool leftDown, bool rightDown) {
    if (!leftDown && !rightDown) vx = 0;
    x = x + 0.1 * vx;
    y = y + 0.1 * vy;
    // The limit scales with k as well: at k = 2 one frame adds 36 and vy stops at 600.
    if (vy + Gravity * k < FallLimit * k)
        vy = vy + Gravity * k;
    else
        vy = FallLimit * k;
    if (leftDown) vx = -RunSpeed * k;
    if (rightDown) vx = RunSpeed * k;
}
