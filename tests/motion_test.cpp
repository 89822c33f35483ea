// The player's motion at k = 1, with the platforms that carry and launch it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/ghost.h"
#include "world/level.h"
#include "world/motion.h"
#include "world/objects.h"

namespace {

// A player standing on a platform at y 600, driven frame by frame the way the
// play loop drives it: the objects, then the motion step.
struct Stage {
    // Level is held by pointer, so the Stage on each test's stack stays small.
    std::unique_ptr<Level> level = std::make_unique<Level>();
    double x = 500, y = 550, vx = 0, vy = 0;

    Stage() {
        InitLevel(*level);
        // The platform's height is 600 and the player starts at y 550, so a standing player's y is
        // 50 less than the platform's.
        level->platforms[level->platformCount++] = {0, 1000, 600};
        level->frameTime = float(1.0 / 60);
        // The exit is put far outside the stage so that no jump or walk here can reach it.
        level->exitX = level->exitY = -5000;
    }

    void Frame(bool up, bool left = false, bool right = false) {
        // The level gets the player's state before the objects run and hands it back afterwards,
        // since a platform may change it; StepPlayer then works on the result.
        level->playerX = x, level->playerY = y, level->playerVX = vx, level->playerVY = vy;
        UpdateObjects(*level, nullptr, up ? UpHeld : UpReleased);
        x = level->playerX, y = level->playerY, vx = level->playerVX, vy = level->playerVY;
        StepPlayer(x, y, vx, vy, FrameFactor(level->frameTime), left, right);
    }

    // y grows downwards, so a rise makes this positive.
    double Height() const { return 550 - y; }  // feet above the ledge
};

}  // namespace

TEST(Motion, FrameFactorOfASixtiethIsOne) {
    EXPECT_EQ(FrameFactor(float(1.0 / 60)), 1.0f);
    EXPECT_FLOAT_EQ(FrameFactor(0.02f), 1.2f);
}

TEST(Motion, HeldJumpRisesFasterForFourFramesAndTopsAt79Point6) {
    Stage s;
    std::vector<double> rises;
    double top = 0, before = s.Height();
    for (int frame = 0; frame < 30; ++frame) {
        // Up is held for eight frames, yet the rise grows by 2.9 only up to the fourth, then
        // shrinks by 1.8 a frame.
        s.Frame(frame < 8);
        rises.push_back(s.Height() - before);
        before = s.Height();
        top = std::max(top, s.Height());
    }
    const double expected[] = {4.7, 7.6, 10.5, 13.4, 11.6, 9.8, 8.0, 6.2, 4.4, 2.6, 0.8};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(rises[i], expected[i], 1e-9) << "frame " << i;
    // The eleven rises above add up to 79.6.
    EXPECT_NEAR(top, 79.6, 1e-9);
    // Compared exactly: landing must restore y to 550 with no rounding left over.
    EXPECT_EQ(s.Height(), 0) << "back on the ledge";
}

TEST(Motion, UpForOneFrameTopsAt8Point7) {
    Stage s;
    double top = 0;
    for (int frame = 0; frame < 20; ++frame) {
        s.Frame(frame == 0);
        top = std::max(top, s.Height());
    }
    // 4.7 + 2.9 + 1.1, the same loss of 1.8 a frame from the first rise on.
    EXPECT_NEAR(top, 8.7, 1e-9);
}

TEST(Motion, SteeringAndStopping) {
    Stage s;
    s.Frame(false, true, true);
    EXPECT_EQ(s.vx, 70) << "Right wins over Left";
    s.Frame(false, true, true);
    // A step moves by the speed it was given, a tenth of it at factor 1, and only then sets the
    // new one: 500 stays for the first frame, then 70 adds 7.
    EXPECT_EQ(s.x, 507);
    s.Frame(false, true, false);
    EXPECT_EQ(s.x, 514) << "the new direction takes effect a frame later";
    EXPECT_EQ(s.vx, -70);
    s.Frame(false);
    // The stored -70 is dropped before it can move the player to 507.
    EXPECT_EQ(s.x, 514) << "releasing both arrows stops at once";
    EXPECT_EQ(s.vx, 0);
}

TEST(Motion, FallSpeedIsLimited) {
    double x = 0, y = 0, vx = 0, vy = 290;
    StepPlayer(x, y, vx, vy, 1, false, false);
    EXPECT_EQ(vy, 300);
    StepPlayer(x, y, vx, vy, 1, false, false);
    EXPECT_EQ(vy, 300);
    // 29 from the starting speed of 290, then 30 at the limit.
    EXPECT_EQ(y, 59);
    vy = 0;
    StepPlayer(x, y, vx, vy, 2, false, false);
    // Gravity adds 18 per unit of frame factor, so a factor of 2 gives 36.
    EXPECT_EQ(vy, 36);
}

TEST(Motion, AStillPlayerAddsNoSamplesAfterTheFirst) {
    Stage s;
    std::vector<GhostFrame> run;
    for (long frame = 0; frame < 30; ++frame) {
        s.Frame(false);
        RecordRunSample(run, frame, float(frame) / 50, s.x, s.y, s.vx);
    }
    EXPECT_EQ(run.size(), 1u);
}
