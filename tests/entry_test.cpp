// The real program entry under the headless platform, in a child process.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

// The intro's background is the first picture the game loads.
TEST(Entry, MissingImageEndsWithCodeZeroAndNamesThePath) {
    std::string dir = MakeScratchDir("noimages");
    RunResult r = RunHeadlessGame(dir, "", 2000);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("I cant find youre  texture"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Metal.bmp"), std::string::npos) << r.err;
}

TEST(Entry, ScriptedCloseEndsWithCodeZero) {
    std::string dir = CopyGameFolder("close");
    RunResult r = RunHeadlessGame(dir, "30 close\n", 100000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Entry, BadScriptIsRefused) {
    std::string dir = MakeScratchDir("badscript");
    RunResult r = RunHeadlessGame(dir, "12 jump\n", 100);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

TEST(Entry, WaitsHoldTheScriptUntilTheFrameShowsTheColour) {
    std::string dir = MakeScratchDir("wait");
    // Nothing on screen is pure magenta, so the close after the wait never comes
    // and the frame limit ends the run; a wait for black is met at once.
    RunResult held = RunHeadlessGame(dir, "0 waitpixel 5 5 255 0 255\n+1 close\n", 400, "--idle");
    EXPECT_EQ(held.exitCode, 3);
    EXPECT_NE(held.err.find("still at line 1"), std::string::npos) << held.err;
    RunResult met = RunHeadlessGame(dir, "2 log start\n2 probe 1 1\n3 waitregion 0 0 999 799 0 0 0\n+5 close\n", 400,
                                    "--idle");
    EXPECT_EQ(met.exitCode, 0) << met.err;
    EXPECT_NE(met.out.find("log 2 start"), std::string::npos) << met.out;
    EXPECT_NE(met.out.find("probe 2 1 1"), std::string::npos) << met.out;
}

TEST(Entry, EventsTimedInGameMillisecondsApplyDuringSleeps) {
    std::string dir = MakeScratchDir("timed");
    // The idle loop takes 11 ms of game time a frame (a present and a 10 ms sleep).
    EXPECT_EQ(RunHeadlessGame(dir, "0 key R down\n+30ms close\n", 5, "--idle").exitCode, 0);
    EXPECT_EQ(RunHeadlessGame(dir, "0 key R down\n+300ms close\n", 5, "--idle").exitCode, 3);
    EXPECT_EQ(RunHeadlessGame(dir, "+ms close\n", 5, "--idle").exitCode, 2);
}
