// The real program entry under the headless platform, in a child process.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

TEST(Entry, MissingImageEndsWithCodeZeroAndNamesThePath) {
    std::string dir = MakeScratchDir("noimages");
    RunResult r = RunHeadlessGame(dir, "", 2000);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("I cant find youre  texture"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Vexdal_(r).bmp"), std::string::npos) << r.err;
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
