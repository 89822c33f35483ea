// The search for kind routes: fewer key changes that must fall on one exact
// frame than the solver's fastest win, counted as the difficulty measure
// counts them, and every answer a real win.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proof/difficulty.h"
#include "proof/kind_route.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "tests/test_support.h"
#include "tests/tool_run.h"
#include "world/objects.h"

namespace {

// Two small ledges up to the exit on the left: the solver's fastest win hops
// up with presses that must fall on their frame; a player can walk and jump
// with two presses that forgive a frame either way.
const char* const StepsLevel =
    "0 0\n100 710\n3\n0\n0\n0\n0\n0 1000 760\n188 278 689\n9 173 615\n91 565\n";

// The exit hangs far over the start, out of any jump's reach.
const char* const OutOfReachLevel = "0 0\n100 710\n1\n0\n0\n0\n0\n0 1000 760\n500 100\n";

}  // namespace

TEST(KindRoute, FindsARouteWithNoFrameExactChangeWhereTheSolversHasSome) {
    auto level = ReadLevelFixture("kind-steps", StepsLevel);
    for (FramePacing pacing : {FramePacing{PacingHeadless, 0, 0}, FramePacing{PacingFixed, 30, 0},
                               FramePacing{PacingFixed, 40, 0}, FramePacing{PacingFixed, 60, 0}}) {
        SCOPED_TRACE(PacingName(pacing));
        SolveLimits solveLimits;
        solveLimits.maxSeconds = 30;
        SolveResult solved;
        ASSERT_TRUE(SolveLevel(*level, pacing, solveLimits, solved));
        Difficulty solver = MeasureDifficulty(*level, pacing, solved.inputs);
        ASSERT_TRUE(solver.wins);
        EXPECT_GT(solver.oneFrameChanges, 0);

        KindLimits limits;
        limits.maxSeconds = 10;
        KindResult kind;
        ASSERT_TRUE(FindKindRoute(*level, pacing, {solved.inputs}, limits, kind));
        // Replayed through the play loop's step, it wins on its last frame.
        RunReport run;
        PlayInputs(*level, pacing, kind.inputs, 0, run);
        EXPECT_EQ(run.outcome, ObjectsWin);
        EXPECT_EQ(run.frames, long(kind.inputs.size()));
        // The measure agrees with the search's own count.
        Difficulty d = MeasureDifficulty(*level, pacing, kind.inputs);
        ASSERT_TRUE(d.wins);
        EXPECT_EQ(d.oneFrameChanges, 0);
        EXPECT_EQ(kind.cost.frameExact, d.oneFrameChanges);
        EXPECT_EQ(kind.cost.keyChanges, d.keyChanges);
        EXPECT_LT(d.keyChanges, solver.keyChanges);
    }
}

TEST(KindRoute, CountsKeyChangesAndFrameExactChangesAsTheMeasureDoes) {
    auto level = ReadLevelFixture("kind-count", StepsLevel);
    FramePacing pacing{PacingFixed, 50, 0};
    SolveResult solved;
    ASSERT_TRUE(SolveLevel(*level, pacing, SolveLimits{}, solved));
    // The solver's tight win, the same run held one second past its end (the
    // count stops at the win), and a run that never wins.
    InputSequence padded = solved.inputs;
    padded.insert(padded.end(), 50, padded.back());
    for (const InputSequence& inputs : {solved.inputs, padded, InputSequence(100, KeyNone)}) {
        RouteCost cost = MeasureRouteCost(*level, pacing, inputs);
        Difficulty d = MeasureDifficulty(*level, pacing, inputs);
        EXPECT_EQ(cost.wins, d.wins);
        if (!d.wins) continue;
        EXPECT_EQ(cost.frameExact, d.oneFrameChanges);
        EXPECT_EQ(cost.keyChanges, d.keyChanges);
        EXPECT_EQ(cost.frames, d.frames);
    }
}

// Kindness in order: a route that wanders (more than one return to ground it
// stood on) is no person's route, however few its exact frames; then the
// frame-exact changes; then the key changes.
TEST(KindRoute, AWanderingRouteIsLessKindThanAnyOther) {
    auto cost = [](int frameExact, int returns, int keyChanges) {
        RouteCost c;
        c.wins = true;
        c.frameExact = frameExact;
        c.returns = returns;
        c.keyChanges = keyChanges;
        c.frames = 100;
        return c;
    };
    EXPECT_TRUE(KinderThan(cost(3, 0, 40), cost(0, 5, 2)));
    EXPECT_TRUE(KinderThan(cost(0, 1, 9), cost(1, 0, 2)));  // one return is a wait, not wandering
    EXPECT_TRUE(KinderThan(cost(1, 0, 9), cost(1, 0, 10)));
    EXPECT_FALSE(KinderThan(cost(0, 2, 2), cost(5, 0, 40)));
}

TEST(KindRoute, ALevelNoRouteWinsGivesNoRoute) {
    auto level = ReadLevelFixture("kind-none", OutOfReachLevel);
    KindLimits limits;
    limits.maxFrames = 300;
    limits.maxSeconds = 3;
    KindResult kind;
    // A given route that does not win is left out, not taken as an answer.
    EXPECT_FALSE(FindKindRoute(*level, FramePacing{PacingFixed, 50, 0}, {InputSequence(200, KeyRight)}, limits, kind));
    EXPECT_FALSE(kind.found);
    EXPECT_TRUE(kind.inputs.empty());
}

TEST(KindRoute, TheLevelToolWritesTheKindRouteAsTheRatesProof) {
    std::string dir = MakeScratchDir("kind-tool");
    WriteText(dir + "/level.txt", StepsLevel);
    WriteText(dir + "/solution.txt", "1 L\n");  // loses nothing, wins nothing: the search starts from nothing
    ToolRun run = RunTool("leveltool", "kind '" + dir + "' --pacing 60 --max-seconds 10 --write");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("stored does not win"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", 0 frame-exact,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("replay win at 60 fps"), std::string::npos) << run.out;
    // Written as the rate's proof, beside the headless pacing's, which stays.
    EXPECT_EQ(ReadText(dir + "/solution.txt"), "1 L\n");
    ToolRun verify = RunTool("leveltool", "verify '" + dir + "' --pacing 60");
    EXPECT_EQ(verify.exitCode, 0) << verify.out;
    // A folder with no level file is refused.
    ToolRun missing = RunTool("leveltool", "kind '" + MakeScratchDir("kind-empty") + "' --pacing 60");
    EXPECT_EQ(missing.exitCode, 2) << missing.out;
}
