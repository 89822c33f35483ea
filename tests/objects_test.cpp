// The level objects' rules, simulated without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "world/level.h"
#include "world/motion.h"
#include "world/objects.h"

namespace {

// Checks the result of single frames of UpdateObjects on levels built by hand, with null passed
// for what only drawing would need. A test starts from EmptyLevel, adds objects, places the
// player, runs a frame and compares position, velocity and the returned result. Two ledge tests
// alternate UpdateObjects with StepPlayer and carry the player's state between them, since landing
// depends on both. SegmentsCross and UpdateBox are also called directly. The expected numbers hold
// for a frame of one sixtieth of a second unless a case sets its own frame time.
constexpr float OneSixtieth = float(1.0 / 60);

// The far exit matters because a level without boxes is won as soon as the player is at the exit,
// which would change the result of tests about other objects. At this frame time a guard's speed
// of 10 moves it 1 unit a frame.
std::unique_ptr<Level> EmptyLevel() {
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    level->frameTime = OneSixtieth;
    level->exitX = -5000;  // out of the way unless a test places it
    level->exitY = -5000;
    return level;
}

// Sets all four values, so leaving out the velocities stops the player rather than keeping the
// speed of an earlier frame.
void PutPlayer(Level& level, double x, double y, double vx = 0, double vy = 0) {
    level.playerX = x;
    level.playerY = y;
    level.playerVX = vx;
    level.playerVY = vy;
}

void AddPlatform(Level& level, int x1, int x2, int y) { level.platforms[level.platformCount++] = {x1, x2, y}; }

// The guard starts at speed -10, which is why its first move is 1 unit to the left; the frame then
// leaves it at -30.
void AddGuard(Level& level, float x, float y, float minX, float maxX) {
    level.guards[level.guardCount++] = {x, y, -10, minX, maxX};
}

}  // namespace

// Touching counts as crossing, at an end point too. Parallel, collinear and zero-length segments
// do not cross, even where they share points.
TEST(SegmentsCross, Table) {
    struct Case {
        const char* what;
        float p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y;
        bool crosses;
    } cases[] = {
        {"an X", 0, 0, 10, 10, 0, 10, 10, 0, true},
        {"end point on the other segment", 0, 0, 10, 0, 10, -5, 10, 5, true},
        {"end points touching", 5, 0, 5, 10, 0, 10, 10, 10, true},
        {"just short of the other segment", 0, 0, 10, 0, 10.5f, -5, 10.5f, 5, false},
        {"parallel", 0, 0, 10, 0, 0, 1, 10, 1, false},
        {"collinear and overlapping", 0, 0, 10, 0, 5, 0, 15, 0, false},
        {"zero length on the line", 5, 5, 5, 5, 0, 5, 10, 5, false},
        {"zero length ledge", 5, 0, 5, 10, 5, 5, 5, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsCross(c.p1x, c.p1y, c.p2x, c.p2y, c.q1x, c.q1y, c.q2x, c.q2y), c.crosses) << c.what;
}

TEST(Ledges, LandSettleOrPassByFeetPosition) {
    // A platform from x 100 to 300 at y 400; the feet are 50 below the player's point.
    struct Case {
        // feet is where the feet start; playerY is the player's point after the frame, so a
        // landing on 400 reads 350.
        const char* what;
        double x, feet, vy;
        double playerY, playerVY;
    } cases[] = {
        {"falling through the line lands", 200, 395, 100, 350, 0},
        {"feet on the line settle", 200, 400, 0, 350, 0},
        {"feet 25 below settle", 200, 425, 0, 350, 0},
        {"feet 25.5 below fall on", 200, 425.5, 0, 375.5, 0},
        {"feet above without crossing stay", 200, 380, 10, 330, 10},
        {"beside the ledge nothing happens", 301, 410, 0, 360, 0},
        {"rising through the line is put on top", 200, 405, -100, 350, 0},
    };
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        AddPlatform(*level, 100, 300, 400);
        // Turns the feet back into the player's point: feet at 395 put the player at 345.
        PutPlayer(*level, c.x, c.feet - 50, 0, c.vy);
        EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsContinue) << c.what;
        EXPECT_DOUBLE_EQ(level->playerY, c.playerY) << c.what;
        EXPECT_DOUBLE_EQ(level->playerVY, c.playerVY) << c.what;
    }
}

// Standing is a landing repeated each frame: the step adds a fall of 18, and the next update must
// take it away and put the player back at 350.
TEST(Ledges, StandingStillLandsAgainEveryFrame) {
    auto level = EmptyLevel();
    AddPlatform(*level, 100, 300, 400);
    double x = 200, y = 350, vx = 0, vy = 0;
    for (int frame = 0; frame < 5; ++frame) {
        PutPlayer(*level, x, y, vx, vy);
        UpdateObjects(*level, nullptr, UpReleased);
        EXPECT_EQ(level->playerY, 350);
        EXPECT_EQ(level->playerVY, 0);
        // The step must start from the landed state, or the pull of gravity would add up from
        // frame to frame.
        x = level->playerX, y = level->playerY, vx = level->playerVX, vy = level->playerVY;
        StepPlayer(x, y, vx, vy, 1, false, false);
        EXPECT_EQ(vy, 18);  // gravity pulls, and the next frame's fall test crosses the line
    }
}

TEST(Ledges, JumpingUpFromBelowEndsOnTop) {
    auto level = EmptyLevel();
    AddPlatform(*level, 100, 300, 400);
    double x = 200, y = 380, vx = 0, vy = -200;
    for (int frame = 0; frame < 2; ++frame) {
        PutPlayer(*level, x, y, vx, vy);
        UpdateObjects(*level, nullptr, UpReleased);
        x = level->playerX, y = level->playerY, vx = level->playerVX, vy = level->playerVY;
        // The reach below the line is 25, so the first frame must leave the rising player alone;
        // the step then brings the feet close enough for the second frame.
        if (frame == 0) EXPECT_EQ(y, 380) << "the feet 30 below the line are out of reach";
        StepPlayer(x, y, vx, vy, 1, false, false);
    }
    // The last StepPlayer changed the local copies only, so the level still holds what the second
    // UpdateObjects made of it.
    EXPECT_EQ(level->playerY, 350);
    EXPECT_EQ(level->playerVY, 0);
}

// The zone starts about 30 above the line: feet at 371 get the -47 though they have not landed,
// feet at 369 get nothing.
TEST(Ledges, UpAddsTheJumpImpulseOnlyInTheZone) {
    struct Case {
        double feet;
        int up;
        double vy;
    } cases[] = {{400, UpHeld, -47}, {400, UpReleased, 0}, {371, UpHeld, -47}, {369, UpHeld, 0}};
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        AddPlatform(*level, 100, 300, 400);
        PutPlayer(*level, 200, c.feet - 50, 0, 0);
        UpdateObjects(*level, nullptr, c.up);
        EXPECT_EQ(level->playerVY, c.vy) << "feet " << c.feet;
    }
}

// The expected speed is -3 * sqrt(36 * strength * frames), where frames is the frame time in
// sixtieths. Strength 100 gives sqrt(3600) = 60 and so -180; strength 25 gives 30 and -90; a
// double frame with strength 100 gives sqrt(7200).
TEST(Trampolines, BounceByStrengthAndFrameFactor) {
    struct Case {
        int strength;
        float frameTime;
        double vy;
    } cases[] = {
        {100, OneSixtieth, -180},
        {25, OneSixtieth, -90},
        {0, OneSixtieth, 0},
        {-40, OneSixtieth, 0},  // a damaged strength bounces as 0
        {100, float(2.0 / 60), -3 * std::sqrt(7200.0)},
    };
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        // The height comes first here, then the two ends and the strength, unlike a platform,
        // which has its height last.
        level->trampolines[level->trampolineCount++] = {400, 100, 300, c.strength};
        level->frameTime = c.frameTime;
        PutPlayer(*level, 200, 345, 0, 100);  // falling onto it
        UpdateObjects(*level, nullptr, UpReleased);
        EXPECT_NEAR(level->playerVY, c.vy, 1e-4) << "strength " << c.strength;
        // A negative strength taken straight into the square root would give NaN, which would then
        // spread through the player's motion.
        EXPECT_FALSE(std::isnan(level->playerVY));
        EXPECT_EQ(level->playerY, 350);
    }
}

TEST(Guards, FirstMoveIsOneUnitLeftThenThreeAFrame) {
    auto level = EmptyLevel();
    AddGuard(*level, 500, 200, 100, 900);
    // Far from the guard's catch zone, so that only its walk is tested.
    PutPlayer(*level, 0, 700);
    UpdateObjects(*level, nullptr, UpReleased);
    EXPECT_FLOAT_EQ(level->guards[0].x, 499);
    EXPECT_FLOAT_EQ(level->guards[0].speed, -30);
    UpdateObjects(*level, nullptr, UpReleased);
    EXPECT_FLOAT_EQ(level->guards[0].x, 496);
}

// A guard turns 8 units inside its bounds. From 109 it moves 1 to 108, which is 100 + 8, and turns
// right. From 890 it would reach 893, so it is held at 900 - 8 = 892 and turns left.
TEST(Guards, TurnAtTheirBounds) {
    auto level = EmptyLevel();
    AddGuard(*level, 109, 200, 100, 900);
    PutPlayer(*level, 0, 700);
    UpdateObjects(*level, nullptr, UpReleased);
    EXPECT_FLOAT_EQ(level->guards[0].x, 108);
    EXPECT_FLOAT_EQ(level->guards[0].speed, 30);
    // Only the place is changed; the speed of 30 left by the first frame carries the guard to the
    // right.
    level->guards[0].x = 890;
    UpdateObjects(*level, nullptr, UpReleased);
    EXPECT_FLOAT_EQ(level->guards[0].x, 892);
    EXPECT_FLOAT_EQ(level->guards[0].speed, -30);
}

// With bounds 500 and 510 the turning points swap over: 508 on the left, 502 on the right. Both
// apply at once and the right one wins, so the guard ends each frame at 502 with speed -30.
TEST(Guards, BoundsCloserThan16EndEveryMoveAtMaxMovingLeft) {
    auto level = EmptyLevel();
    AddGuard(*level, 505, 200, 500, 510);
    PutPlayer(*level, 0, 700);
    for (int frame = 0; frame < 4; ++frame) {
        UpdateObjects(*level, nullptr, UpReleased);
        EXPECT_FLOAT_EQ(level->guards[0].x, 502);
        EXPECT_FLOAT_EQ(level->guards[0].speed, -30);
    }
}

// The guard walks from 500 to 499 before the test for a catch. The zone reaches 70 to each side,
// 52 up and 3 down, limits included. The case at 499 + 70.5 would be a loss if measured from the
// old place, being only 69.5 from 500.
TEST(Guards, CatchZoneAroundTheNewPosition) {
    struct Case {
        double x, y;
        int result;
    } cases[] = {
        {499 + 70, 200, ObjectsLoss},  {499 + 70.5, 200, ObjectsContinue}, {499 - 70, 200, ObjectsLoss},
        {499, 200 - 52, ObjectsLoss},  {499, 200 - 52.5, ObjectsContinue}, {499, 200 + 3, ObjectsLoss},
        {499, 200 + 3.5, ObjectsContinue},
    };
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        AddGuard(*level, 500, 200, 100, 900);
        PutPlayer(*level, c.x, c.y);
        EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), c.result) << c.x << ", " << c.y;
    }
}

// There are no boxes, so the exit alone would give a win here; the guard's catch must take
// precedence.
TEST(Exit, ACatchAndAWinInOneFrameIsALoss) {
    auto level = EmptyLevel();
    AddGuard(*level, 500, 300, 100, 900);
    level->exitX = 500;
    level->exitY = 300;
    PutPlayer(*level, 500, 300);
    EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsLoss);
}

TEST(Exit, ALevelWithoutBoxesIsWonAtTheExit) {
    auto level = EmptyLevel();
    level->exitX = 500;
    level->exitY = 300;
    // 30 to the side still reaches the exit; 31, tried below, does not.
    PutPlayer(*level, 530, 340);
    EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsWin);
    PutPlayer(*level, 531, 340);
    EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsContinue);
}

// The exit compares against the boxes burning before this frame. The first frame lights the only
// box yet goes on, and the second one wins.
TEST(Exit, SeesOnlyBoxesLitInEarlierFrames) {
    auto level = EmptyLevel();
    level->exitX = 500;
    level->exitY = 300;
    level->boxes[level->boxCount++] = {500, 300, false, 0};
    PutPlayer(*level, 500, 300);
    EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsContinue);
    EXPECT_EQ(level->burningBoxes, 1);
    EXPECT_EQ(UpdateObjects(*level, nullptr, UpReleased), ObjectsWin);
}

// UpdateBox takes the number of burning boxes so far and returns it, raised by one only when this
// box catches fire.
TEST(Boxes, CatchFireOnceAndLoopTheFireFrames) {
    Box box{400, 300, false, 77};
    EXPECT_EQ(UpdateBox(box, nullptr, 0, nullptr, -1000, -1000), 0);
    EXPECT_FALSE(box.burning);
    // Catching fire restarts the animation: the 77 set above is dropped, frame 0 is used and the
    // counter moves on to 1.
    EXPECT_EQ(UpdateBox(box, nullptr, 3, nullptr, 452, 315), 4);
    EXPECT_TRUE(box.burning);
    EXPECT_EQ(box.fireFrame, 1) << "frame 0 was drawn";
    EXPECT_EQ(UpdateBox(box, nullptr, 4, nullptr, 452, 315), 4) << "a burning box counts once";
    // 255 is the last fire frame and is followed by 100, not 0, so frames 0 to 99 play only once.
    // The fire goes on with the player far away.
    box.fireFrame = 255;
    UpdateBox(box, nullptr, 4, nullptr, -1000, -1000);
    EXPECT_EQ(box.fireFrame, 100);
}

// A wall at 500 stops the player 10 units away, at 490 or 510, and clears the horizontal speed.
// The last case is as close as the first but moves away, so it must be left alone.
TEST(Walls, PushThePlayerBackOnTheSideItCameFrom) {
    struct Case {
        double x, vx;
        double newX, newVX;
    } cases[] = {{495, 70, 490, 0}, {505, -70, 510, 0}, {480, 70, 480, 70}, {495, -70, 495, -70}};
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        level->walls[level->wallCount++] = {500, 200, 400};
        PutPlayer(*level, c.x, 300, c.vx, 0);
        UpdateObjects(*level, nullptr, UpReleased);
        EXPECT_EQ(level->playerX, c.newX) << c.x;
        EXPECT_EQ(level->playerVX, c.newVX) << c.x;
    }
}

// Each axis has its own switch, and a wrap needs more than 1 unit past the edge: -1 and 801 stay,
// -2 and 802 wrap. Sideways the player comes back 10 inside the other edge with its fall kept; a
// vertical wrap clears the vertical speed.
TEST(Wrap, BothEdgesWithTheirVelocityRules) {
    struct Case {
        bool wrapX, wrapY;
        double x, y, x2, y2, vy2;
    } cases[] = {
        {true, false, -2, 300, 990, 300, 40},    {true, false, 1002, 300, 10, 300, 40},
        {true, false, -1, 300, -1, 300, 40},     {false, false, -2, 300, -2, 300, 40},
        {false, true, 500, -2, 500, 750, 0},     {false, true, 500, 802, 500, 0, 0},
        {false, true, 500, 801, 500, 801, 40},   {false, false, 500, 802, 500, 802, 40},
    };
    for (const Case& c : cases) {
        auto level = EmptyLevel();
        level->wrapX = c.wrapX;
        level->wrapY = c.wrapY;
        PutPlayer(*level, c.x, c.y, 70, 40);
        UpdateObjects(*level, nullptr, UpReleased);
        EXPECT_EQ(level->playerX, c.x2) << c.x << ", " << c.y;
        EXPECT_EQ(level->playerY, c.y2) << c.x << ", " << c.y;
        EXPECT_EQ(level->playerVX, 70) << "the horizontal velocity never changes";
        EXPECT_EQ(level->playerVY, c.vy2) << c.x << ", " << c.y;
    }
}
