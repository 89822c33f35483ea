// The difficulty measure: shifted timings replayed through the game's own
// frame step, and easing a tight solution into a forgiving one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proof/difficulty.h"
#include "proof/port.h"
#include "proof/replay.h"
#include "tests/test_support.h"
#include "world/objects.h"

namespace {

// The player walks off a ledge and must let go of Right over the exit, which
// hangs over nothing: letting go early or late falls past it for ever.
const char* const DropLevel = "0 0\n100 350\n1\n0\n0\n0\n0\n0 500 400\n600 710\n";

InputSequence HoldRightFor(long frames) {
    InputSequence inputs(size_t(frames), KeyRight);
    inputs.insert(inputs.end(), 100, KeyNone);
    return inputs;
}

// The earliest release of Right that still lands in the exit.
long FirstWinningRelease(const Level& level, const FramePacing& pacing) {
    for (long r = 1; r < 200; ++r) {
        RunReport run;
        PlayInputs(level, pacing, HoldRightFor(r), 0, run);
        if (run.outcome == ObjectsWin) return r;
    }
    return -1;
}

}  // namespace

TEST(Difficulty, ARouteAtTheEdgeOfItsWindowWinsOnlyWhenShiftedTowardIt) {
    auto level = ReadLevelFixture("drop", DropLevel);
    for (FramePacing pacing : {FramePacing{PacingHeadless, 0, 0}, FramePacing{PacingFixed, 30, 0},
                               FramePacing{PacingFixed, 60, 0}}) {
        long release = FirstWinningRelease(*level, pacing);
        ASSERT_GT(release, 0);
        Difficulty d = MeasureDifficulty(*level, pacing, HoldRightFor(release));
        ASSERT_TRUE(d.wins);
        // Pressing Right and letting go; no object kinds.
        EXPECT_EQ(d.keyChanges, 2);
        EXPECT_EQ(d.mechanics, 0);
        // Letting go one or two frames earlier misses, later still wins: a
        // window on one side, not a single frame.
        EXPECT_EQ(d.oneTrials, 4);
        EXPECT_DOUBLE_EQ(d.oneShift, 0.5);
        EXPECT_EQ(d.oneFrameChanges, 0);
        // With one change, every sampled triple moves that change alone.
        EXPECT_EQ(d.threeTrials, ThreeShiftSamples);
        EXPECT_GT(d.threeShift, 0.3);
        EXPECT_LT(d.threeShift, 0.7);
        // The same window change by change, where a maker reads it.
        std::vector<ChangeWindow> windows = KeyChangeWindows(*level, pacing, HoldRightFor(release));
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].from, KeyRight);
        EXPECT_EQ(windows[0].to, KeyNone);
        EXPECT_FALSE(windows[0].wins[0] || windows[0].wins[1]);
        EXPECT_TRUE(windows[0].wins[2] && windows[0].wins[3]);
        EXPECT_FALSE(windows[0].FrameExact());
        // A late start delays the whole route, release and all.
        EXPECT_DOUBLE_EQ(d.startShift, 1.0);
        EXPECT_DOUBLE_EQ(d.score, DifficultyScore(d));
    }
}

TEST(Difficulty, ASolutionThatDoesNotWinIsMeasuredAsNotWinning) {
    auto level = ReadLevelFixture("drop-miss", DropLevel);
    Difficulty d = MeasureDifficulty(*level, FramePacing{PacingFixed, 50, 0}, HoldRightFor(5));
    EXPECT_FALSE(d.wins);
    EXPECT_EQ(d.oneTrials + d.threeTrials + d.startTrials, 0);
}

TEST(Difficulty, EasingMovesATightReleaseIntoTheMiddleOfItsWindow) {
    auto level = ReadLevelFixture("drop-ease", DropLevel);
    FramePacing pacing{PacingHeadless, 0, 0};
    long release = FirstWinningRelease(*level, pacing);
    ASSERT_GT(release, 0);
    InputSequence inputs = HoldRightFor(release);
    EXPECT_GT(EaseSolution(*level, pacing, inputs, 10), 0);
    Difficulty eased = MeasureDifficulty(*level, pacing, inputs);
    ASSERT_TRUE(eased.wins);
    EXPECT_DOUBLE_EQ(eased.oneShift, 1.0);
    EXPECT_DOUBLE_EQ(eased.threeShift, 1.0);
}

TEST(Difficulty, HeldKeysThatWinAreFoundAtEveryRate) {
    // An open floor with the exit to the right: holding Right wins.
    auto open = ReadLevelFixture("held-open", "0 0\n100 710\n1\n0\n0\n0\n0\n0 1000 760\n700 710\n");
    // The same with a box behind the start: no one direction burns it and
    // reaches the exit.
    auto boxed = ReadLevelFixture("held-boxed", "0 0\n500 710\n1\n0\n0\n1\n0\n0 1000 760\n150 740\n850 710\n");
    for (int fps : {30, 40, 50, 60}) {
        EXPECT_EQ(HeldKeysThatWin(*open, fps), KeyRight) << fps;
        EXPECT_EQ(HeldKeysThatWin(*boxed, fps), -1) << fps;
    }
}

// A route carried to other rates keeps its keys in the same order and wins
// there; one that does not win where it comes from carries nothing.
TEST(Difficulty, APortedRouteKeepsItsKeysAndWinsAtEveryRate) {
    // Burn the box behind the start, turn, hop the step to the exit's ledge.
    auto level = ReadLevelFixture("port", "0 0\n500 710\n2\n0\n0\n1\n0\n0 1000 760\n700 1000 700\n150 740\n850 650\n");
    const FramePacing from{PacingHeadless, 0, 0};
    InputSequence route(50, KeyLeft);
    route.insert(route.end(), 60, KeyRight);
    route.insert(route.end(), 20, KeyRight | KeyUp);
    route.insert(route.end(), 40, KeyRight);
    RunReport run;
    PlayInputs(*level, from, route, 0, run);
    ASSERT_EQ(run.outcome, ObjectsWin);
    const InputSequence won(route.begin(), route.begin() + run.frames);
    auto keysInOrder = [](const InputSequence& inputs) {
        std::string keys;
        for (auto [first, length] : KeyRuns(inputs)) keys += KeysName(inputs[first]) + " ";
        return keys;
    };
    for (int fps : {30, 40, 60}) {
        FramePacing to{PacingFixed, fps, 0};
        InputSequence ported;
        ASSERT_TRUE(PortRoute(*level, from, route, to, ported)) << fps;
        PlayInputs(*level, to, ported, 0, run);
        EXPECT_EQ(run.outcome, ObjectsWin) << fps;
        // The same keys in the same order (it may reach the exit a run early).
        EXPECT_EQ(keysInOrder(won).rfind(keysInOrder(ported), 0), 0u) << keysInOrder(ported) << fps;
    }
    InputSequence lost(30, KeyRight), ported;
    EXPECT_FALSE(PortRoute(*level, from, lost, FramePacing{PacingFixed, 40, 0}, ported));
}

// Walking to and fro passes the time by coming back to ground already stood
// on; burning a box on the way, hopping in place or standing still does not.
TEST(Difficulty, WanderingIsCountedAsReturnsToGroundStoodOnWithNoBoxBurnt) {
    auto open = ReadLevelFixture("wander-open", "0 0\n500 710\n1\n0\n0\n0\n0\n0 1000 760\n950 610\n");
    auto boxed = ReadLevelFixture("wander-boxed", "0 0\n500 710\n1\n0\n0\n1\n0\n0 1000 760\n300 740\n950 610\n");
    auto route = [](std::initializer_list<std::pair<int, uint8_t>> runs) {
        InputSequence inputs;
        for (auto [frames, keys] : runs) inputs.insert(inputs.end(), size_t(frames), keys);
        return inputs;
    };
    struct Case {
        const char* what;
        const Level* level;
        InputSequence inputs;
        bool wanders;
    } cases[] = {
        {"standing", open.get(), route({{60, KeyNone}}), false},
        {"one way", open.get(), route({{40, KeyRight}}), false},
        {"a hop in place", open.get(), route({{40, KeyUp}, {20, KeyNone}}), false},
        {"to and fro", open.get(), route({{15, KeyRight}, {15, KeyLeft}, {15, KeyRight}}), true},
        {"back from a burnt box", boxed.get(), route({{35, KeyLeft}, {40, KeyRight}}), false},
    };
    for (const Case& c : cases) {
        RunReport run;
        PlayInputs(*c.level, FramePacing{PacingFixed, 50, 0}, c.inputs, 0, run);
        EXPECT_EQ(WanderingReturns(run) > 0, c.wanders) << c.what << ": " << WanderingReturns(run);
    }
}
