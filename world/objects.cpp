/*
 * Runs one frame of contact between the player and the level's objects, drawing each object as it
 * acts when a skin is given. UpdateObjects passes the same Level through platforms, trampolines,
 * guards, exit, boxes, walls and screen wrap, so each step sees the position and velocity the
 * earlier ones left. A catch or a win returns at once and skips the rest of the frame.
 * DrawLevelStill reuses that pass on a copy, and SegmentsCross decides contact with ledges and
 * walls.
 */
#include "world/objects.h"

#include <cmath>
#include <memory>

#include "platform/platform.h"
#include "render/draw.h"
#include "world/motion.h"
#include "world/rules.h"

namespace {

constexpr double ActionZone = 30;  // feet up to this far above a ledge can jump or bounce
constexpr float JumpImpulse = 47;
constexpr double GuardStep = 0.1;
constexpr float GuardSpeed = 30;
constexpr double WallPushHeight = 100.0 / 3;
constexpr int FirstRepeatedFireFrame = 100;

void Draw(Texture* texture, double x, double y, double w, double h) {
    if (texture) DrawTexture(texture, x, y, w, h);
}

bool UpPressed(int upKey) { return upKey == UpFromKeyboard ? UpKeyDown() : upKey == UpHeld; }

// A platform (jump) or a trampoline (bounce): the player lands on it, settles
// onto it from just below, and acts in the zone just above it. Returns true
// when it carried the player (stopped the fall) in this frame.
bool UpdateLedge(Level& level, int x1, int x2, int y, const int* bounceStrength, float k, int upKey) {
    bool carried = false;
    double feet = level.playerY + FeetBelowPoint;
    // Tests the feet's path over the next tenth of vy, the same distance StepPlayer moves. With vy
    // at 0 the path has no length and never crosses, so the settling branch below handles a player
    // at rest.
    bool crossed = SegmentsCross(float(level.playerX), float(feet), float(level.playerX),
                                 float(feet + 0.1 * level.playerVY), float(x1), float(y), float(x2), float(y));
    if (crossed) {
        // Direction is not tested: feet rising through the line are put on top too, as long as the
        // line is below the player's point.
        if (y > level.playerY) {
            level.playerVY = 0;
            level.playerY = y - FeetBelowPoint;
            carried = true;
        }
    } else {
        if (level.playerX < x1 || level.playerX > x2) return false;
        if (feet >= y) {
            // For a ledge at 400, feet from 400 to 425 are put back to 400 (playerY 350); feet at
            // 426 are left to fall.
            if (feet > y + SettleBand) return false;
            level.playerY = y - FeetBelowPoint;
            level.playerVY = 0;
            carried = true;
        }
    }
    // Taken again because landing may have moved the player; the zone test must use the new
    // height.
    feet = level.playerY + FeetBelowPoint;
    if (!(x1 <= level.playerX && level.playerX <= x2 && y - ActionZone <= feet && feet <= y)) return carried;
    // A take-off is heard once: when the player, still or falling, starts to rise.
    bool wasRising = level.playerVY < 0;
    if (bounceStrength) {
        int strength = *bounceStrength < 0 ? 0 : *bounceStrength;
        // A bounce replaces the velocity, whatever the fall was: strength 100 at k = 1 gives -3 *
        // sqrt(3600) = -180. Raising a negative strength to 0 keeps the root defined.
        level.playerVY = -3 * std::sqrt(double(36.0f * float(strength) * k));
        if (!wasRising && level.playerVY < 0) level.events.bounced = true;
    } else if (UpPressed(upKey)) {
        // Added, not set: while Up stays down, each frame with the feet still in the zone pushes
        // again, so the rise can grow past a single impulse.
        level.playerVY = level.playerVY - JumpImpulse * k;
        if (!wasRising && level.playerVY < 0) level.events.jumped = true;
    }
    return carried;
}

// Returns true when the guard caught the player.
bool UpdateGuard(Level& level, Guard& g, const Skin* skin, float k) {
    if (skin) {
        int mode = level.settings.lightingMode;
        if (mode != 2 && mode != 4) Draw(skin->guardLightTexture, g.x - 75, g.y - 25, 150, 75);
        const SpriteBox& s = GuardSprite;
        if (g.speed > 0) Draw(skin->guardRightTexture, g.x - s.left, g.y - s.above, s.width, s.height);
        if (g.speed < 0) Draw(skin->guardLeftTexture, g.x - s.left, g.y - s.above, s.width, s.height);
    }
    // The move uses the speed left by the previous frame, and only then is the speed scaled to
    // this k. A guard starting at -10 thus moves 1 unit before the patrol speed takes over.
    g.x = float(g.x + GuardStep * g.speed);
    if (g.speed < 0) g.speed = -GuardSpeed * k;
    else if (g.speed > 0) g.speed = GuardSpeed * k;
    if (g.x - GuardHalfWidth <= g.minX) {
        g.x = g.minX + GuardHalfWidth;
        g.speed = GuardSpeed * k;
    }
    // Tested after the left bound, so in a patrol narrower than 16 the right bound has the last
    // word.
    if (g.x + GuardHalfWidth >= g.maxX) {
        g.x = g.maxX - GuardHalfWidth;
        g.speed = -GuardSpeed * k;
    }
    // The player's point and the spot 49 below it must both lie within 52 of the guard's height:
    // for g.y = 300 that is playerY from 248 to 303.
    return g.x - 70 <= level.playerX && level.playerX <= g.x + 70 && g.y - 52 <= level.playerY &&
           level.playerY + 49 <= g.y + 52;
}

bool AtExit(const Level& level, const Skin* skin) {
    const SpriteBox& s = ExitSprite;
    if (skin) Draw(skin->exitTexture, level.exitX - s.left, level.exitY - s.above, s.width, s.height);
    // Boxes are updated after this test, so lighting the last one within the exit's reach can win
    // in the next frame at the earliest.
    return ExitReaches(level.exitX, level.exitY, level.playerX, level.playerY) && level.burningBoxes == level.boxCount;
}

void UpdateWall(Level& level, const Wall& w, const Skin* skin) {
    if (skin) Draw(skin->wallTexture, w.x, w.y1, WallThickness, double(w.y2) - double(w.y1));
    double height = level.playerY + WallPushHeight;
    // The path is level, a third of a hundred units below the player's point. From x = 95 with vx
    // = 70 it reaches 102, so a wall at 100 stops the player and sets it back to 90.
    if (!SegmentsCross(float(level.playerX), float(height), float(level.playerX + 0.1 * level.playerVX),
                       float(height), float(w.x), float(w.y1), float(w.x), float(w.y2)))
        return;
    if (level.playerX > w.x) {
        level.playerVX = 0;
        level.playerX = w.x + 10;
    } else if (level.playerX < w.x) {
        level.playerVX = 0;
        level.playerX = w.x - 10;
    }
}

void WrapScreen(Level& level) {
    if (level.wrapX) {
        // The re-entry points lie inside both limits, so a wrapped player does not wrap straight
        // back in the next frame.
        if (level.playerX < -1) level.playerX = 990;
        else if (level.playerX > 1001) level.playerX = 10;
    }
    if (level.wrapY) {
        if (level.playerY < -1) {
            level.playerY = 750;
            level.playerVY = 0;
        } else if (level.playerY > 801) {
            level.playerY = 0;
            level.playerVY = 0;
        }
    }
}

}  // namespace

void DrawLevelStill(const Level& level, const Skin& skin, const Settings& settings) {
    // UpdateObjects moves guards and writes events even for a still picture, so it gets a copy.
    auto shown = std::make_unique<Level>(level);
    shown->settings = settings;
    shown->frameTime = FirstFrameTime;
    shown->playerX = shown->playerY = -10000;  // far away: nothing catches fire, no guard catches
    // Wrapping would pull the far-off player back onto the screen at the end of the pass.
    shown->wrapX = shown->wrapY = false;
    if (skin.backgroundTexture) DrawStretched(0, 0, LevelWidth, LevelHeight, skin.backgroundTexture);
    UpdateObjects(*shown, &skin, UpReleased);
}

void DrawPunkStanding(const Skin& skin, double x, double y) {
    Draw(skin.playerStanding, x - PunkSprite.left, y - PunkSprite.above, PunkSprite.width, PunkSprite.height);
}

bool ExitReaches(int exitX, int exitY, double x, double y) {
    return exitX - ExitReachSide <= x && x <= exitX + ExitReachSide && exitY - ExitReachAbove <= y &&
           y <= exitY + ExitReachBelow;
}

bool SegmentsCross(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y) {
    float d = (p2x - p1x) * (q2y - q1y) - (p2y - p1y) * (q2x - q1x);
    if (d == 0) return false;
    // ua and ub are the fractions along P and Q where their lines meet. Feet going from (50, 395)
    // to (50, 405) over a ledge from (0, 400) to (100, 400) give 0.5 for both, a crossing.
    float ua = ((q2x - q1x) * (p1y - q1y) - (q2y - q1y) * (p1x - q1x)) / d;
    float ub = ((p2x - p1x) * (p1y - q1y) - (p2y - p1y) * (p1x - q1x)) / d;
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}

int UpdateBox(Box& box, Texture* boxTexture, int burningCount, Texture* const* fireFrames, double playerX,
              double playerY) {
    if (box.x - BoxTouchLeft <= playerX && playerX <= box.x + BoxTouchRight && box.y - BoxTouchAbove <= playerY &&
        playerY <= box.y + BoxTouchBelow && !box.burning) {
        box.burning = true;
        ++burningCount;
        box.fireFrame = 0;
    }
    if (box.burning) {
        // Brings a stray index back into range before it is used to pick a texture.
        if (box.fireFrame < 0 || box.fireFrame >= FireFrameCount) box.fireFrame = FirstRepeatedFireFrame;
        if (fireFrames) Draw(fireFrames[box.fireFrame], box.x - 51, box.y - 86, 128, 128);
        // The frames before the repeat point play once as the fire starts; after the last frame
        // the fire loops from there. The count advances even when nothing is drawn.
        if (++box.fireFrame == FireFrameCount) box.fireFrame = FirstRepeatedFireFrame;
    } else {
        Draw(boxTexture, box.x - BoxSprite.left, box.y - BoxSprite.above, BoxSprite.width, BoxSprite.height);
    }
    return burningCount;
}

int UpdateObjects(Level& level, const Skin* skin, int upKey) {
    float k = FrameFactor(level.frameTime);
    level.events = ObjectEvents{};
    bool carried = false;
    for (int i = 0; i < level.platformCount; ++i) {
        const Platform& p = level.platforms[i];
        if (skin) Draw(skin->platformTexture, p.x1, p.y, double(p.x2) - double(p.x1), LedgeThickness);
        carried |= UpdateLedge(level, p.x1, p.x2, p.y, nullptr, k, upKey);
    }
    // Compares with the previous frame's standing, so a landing is reported once and not while the
    // player rests. It comes before the trampolines, which therefore never count as standing.
    level.events.landed = carried && !level.standing;
    level.standing = carried;
    for (int i = 0; i < level.trampolineCount; ++i) {
        const Trampoline& t = level.trampolines[i];
        if (skin) Draw(skin->trampolineTexture, t.x1, t.y, double(t.x2) - double(t.x1), LedgeThickness);
        UpdateLedge(level, t.x1, t.x2, t.y, &t.strength, k, upKey);
    }
    for (int i = 0; i < level.guardCount; ++i)
        if (UpdateGuard(level, level.guards[i], skin, k)) return ObjectsLoss;
    if (AtExit(level, skin)) return ObjectsWin;
    int burningBefore = level.burningBoxes;
    for (int i = 0; i < level.boxCount; ++i)
        level.burningBoxes = UpdateBox(level.boxes[i], skin ? skin->boxTexture : nullptr, level.burningBoxes,
                                       skin ? level.fireFrames : nullptr, level.playerX, level.playerY);
    level.events.ignited = level.burningBoxes - burningBefore;
    for (int i = 0; i < level.wallCount; ++i) UpdateWall(level, level.walls[i], skin);
    WrapScreen(level);
    return ObjectsContinue;
}
