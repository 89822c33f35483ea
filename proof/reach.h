// A quick, coarse look at whether a level can be won at all, before the
// solver spends minutes on it: where the punk's point could ever get to, on
// a grid of cells, from the start. It reaches more than the punk can (it
// forgets speed, guards and the order of frames; a jump reaches anything
// under the highest jump from where it took off, with room to spare), so a
// level it calls impossible cannot be won; a level it passes may still be.
// One push it leaves out: a rise that enters a platform's push zone from the
// side is given that platform's own jump, not the two rises together (a rise
// from below is stopped on the platform's top, as in the game, and starts
// afresh).
#pragma once
#include <string>

#include "world/level.h"

struct ReachVerdict {
    bool impossible = false;
    std::string why;  // "the exit cannot be reached from the start", ...
};

// The verdict for the level as it starts (its start, not the player's place).
ReachVerdict CheckReach(const Level& level);

// The highest the punk's point rises above where it stands, jumping from one
// platform with Up held, the most of the rates a level is proved at.
double HighestJump();
// The same for a trampoline of this strength.
double HighestBounce(int strength);
