// The rule numbers that more than one part of the game needs: where the
// rules reach, how big the pieces are drawn, the screen and the first frame.
// The objects, the play loop, the editor's warnings and hit tests, the solver
// and the level tool all read them here. A number private to one rule stays
// beside that rule.
#pragma once

// The level's screen, in game units.
constexpr int LevelWidth = 1000;
constexpr int LevelHeight = 800;

// How a piece is drawn about its point: from (x - left, y - above), width by
// height; so it reaches Right() right of its point and Below() below it.
struct SpriteBox {
    int left, above, width, height;

    constexpr int Right() const { return width - left; }
    constexpr int Below() const { return height - above; }
};
constexpr SpriteBox PunkSprite{25, 30, 60, 80};
constexpr SpriteBox GuardSprite{30, 30, 60, 80};
constexpr SpriteBox BoxSprite{15, 30, 60, 50};
constexpr SpriteBox ExitSprite{50, 50, 100, 100};
// Platforms and trampolines are drawn this thick below their line, walls this
// wide right of theirs.
constexpr int LedgeThickness = 8;
constexpr int WallThickness = 5;

// The punk's feet are this far below its point.
constexpr double FeetBelowPoint = 50;
// A ledge puts feet up to this far below it back on top.
constexpr double SettleBand = 25;

// The exit wins when the punk's point is within this either side of it, this
// far above and this far below (and every box burns).
constexpr int ExitReachSide = 30;
constexpr int ExitReachAbove = 80;
constexpr int ExitReachBelow = 40;

// A box catches fire when the punk's point is within these of it.
constexpr int BoxTouchLeft = 20;
constexpr int BoxTouchRight = 52;
constexpr int BoxTouchAbove = 70;
constexpr int BoxTouchBelow = 15;

// A guard as a level file leaves it: walking left at this speed.
constexpr float GuardStartSpeed = -10;
// A guard turns this far inside its patrol bounds.
constexpr float GuardHalfWidth = 8;

// The first frame of an attempt is taken to have lasted a sixtieth of a second.
constexpr float FirstFrameTime = float(1.0 / 60);

// The longest frame the physics steps, in seconds. A frame that took longer
// (a loaded machine, a dragged window) is stepped as if it took this long:
// the game slows down rather than moving the punk and the guards in one leap
// (a 350 ms frame threw the punk 146 units, off a trampoline past the exit).
// Every rate the levels are proved at (30 to 60 frames a second) steps within
// it, unchanged.
constexpr float LongestSteppedFrame = float(1.0 / 25);
