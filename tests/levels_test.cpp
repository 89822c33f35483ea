// The thirty levels: every stored solution wins in the game's own rules, every
// world ghost is the recording of that win, the build copies the levels into
// the game folder, and the level tool reports what it replays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "tests/tool_run.h"

namespace {

namespace fs = std::filesystem;

std::string LevelTool() { return ToolPath("leveltool"); }

ToolRun RunLevelTool(const std::string& arguments) { return RunTool("leveltool", arguments); }

std::string LevelFolders[30];

void ListLevels() {
    int i = 0;
    for (int n = 1; n <= 6; ++n) LevelFolders[i++] = "ZB1/level" + std::to_string(n);
    for (int n = 1; n <= 24; ++n) LevelFolders[i++] = "ZB_V.R.N/level" + std::to_string(n);
}

// A level folder in a scratch place with the given level text and inputs.
std::string MakeLevel(const std::string& tag, const std::string& levelText, const std::string& solution) {
    std::string dir = MakeScratchDir(tag);
    WriteText(dir + "/level.txt", levelText);
    WriteText(dir + "/solution.txt", solution);
    return dir;
}

}  // namespace

TEST(Levels, EveryStoredSolutionWinsAndItsWorldGhostIsItsRecording) {
    ToolRun run = RunLevelTool(std::string("check '") + SourceDir + "/levels'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("levels: 30 good, 0 bad"), std::string::npos) << run.out;
    ListLevels();
    for (const std::string& name : LevelFolders) {
        // Proved at every rate a player meets; check replays each proof.
        for (const char* proof : {"solution30.txt", "solution40.txt", "solution60.txt"})
            EXPECT_TRUE(fs::exists(std::string(SourceDir) + "/levels/" + name + "/" + proof)) << name << " " << proof;
        size_t line = run.out.find(name + " ");
        ASSERT_NE(line, std::string::npos) << name;
        EXPECT_EQ(run.out.compare(run.out.find_first_not_of(' ', line + name.size() + 1) + 7, 4, "good"), 0)
            << run.out.substr(line, run.out.find('\n', line) - line);
    }
}

TEST(Levels, TheBuildCopiesEveryLevelFolderIntoTheGame) {
    ListLevels();
    for (const std::string& name : LevelFolders)
        for (const char* file : {"level.txt", "wghost.pg", "solution.txt"}) {
            std::string source = std::string(SourceDir) + "/levels/" + name + "/" + file;
            std::string copy = std::string(GameDir) + "/Data/levels/" + name + "/" + file;
            ASSERT_TRUE(fs::exists(copy)) << copy;
            EXPECT_EQ(ReadText(copy), ReadText(source)) << copy;
        }
}

TEST(Levels, ToolReportsWinLossAndNeither) {
    // A floor, the exit 70 units to the right of the start, and no box.
    const std::string open = "0 0\n100 710\n1 0 0 0 0\n0 1000 760\n170 710\n";
    struct Case {
        const char* solution;
        const char* outcome;
        int exitCode;
    } cases[] = {
        {"20 R\n", "verify win", 0},
        {"5 R\n30 -\n", "verify neither", 1},
        {"20 L\n", "verify neither", 1},
    };
    for (const Case& c : cases) {
        std::string dir = MakeLevel("open", open, c.solution);
        ToolRun run = RunLevelTool("verify '" + dir + "' --pacing 60");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.solution << run.out;
        EXPECT_NE(run.out.find(c.outcome), std::string::npos) << c.solution << run.out;
    }
    // A guard walking toward the start catches a player who waits.
    const std::string guarded = "0 0\n100 710\n1 0 1 0 0\n0 1000 760\n400 710 0 1000\n900 710\n";
    ToolRun caught = RunLevelTool("verify '" + MakeLevel("guard", guarded, "200 -\n") + "' --pacing 50");
    EXPECT_EQ(caught.exitCode, 1) << caught.out;
    EXPECT_NE(caught.out.find("verify loss"), std::string::npos) << caught.out;
}

TEST(Levels, CheckRefusesALevelWonByHeldKeysAndAProofThatLosesAtItsRate) {
    // A box behind the start and the exit ahead: Left, then Right.
    const std::string boxed = "0 0\n500 710\n1\n0\n0\n1\n0\n0 1000 760\n150 740\n850 710\n";
    std::string dir = MakeLevel("boxed", boxed, "40 L\n100 R\n");
    WriteText(dir + "/solution30.txt", "25 L\n60 R\n");
    ASSERT_EQ(RunLevelTool("ghost '" + dir + "'").exitCode, 0);
    ToolRun good = RunLevelTool("check '" + dir + "'");
    EXPECT_EQ(good.exitCode, 0) << good.out;
    EXPECT_NE(good.out.find("levels: 1 good, 0 bad"), std::string::npos) << good.out;
    // A proof that does not win at its own rate.
    WriteText(dir + "/solution40.txt", "5 R\n");
    ToolRun lost = RunLevelTool("check '" + dir + "'");
    EXPECT_EQ(lost.exitCode, 1) << lost.out;
    EXPECT_NE(lost.out.find("solution40.txt ends in neither at 40 fps"), std::string::npos) << lost.out;
    // Without the box, holding Right wins at every rate.
    const std::string open = "0 0\n500 710\n1\n0\n0\n0\n0\n0 1000 760\n850 710\n";
    std::string plain = MakeLevel("held", open, "60 R\n");
    ASSERT_EQ(RunLevelTool("ghost '" + plain + "'").exitCode, 0);
    ToolRun held = RunLevelTool("check '" + plain + "'");
    EXPECT_EQ(held.exitCode, 1) << held.out;
    for (const char* rate : {"30", "40", "50", "60"})
        EXPECT_NE(held.out.find(std::string("holding R wins at ") + rate + " fps"), std::string::npos) << held.out;
}

// The groups by the tool's own measure, at every rate a player meets, both
// steady and at the headless pacing (whose first frame is shorter): every
// Easy level scores below every Medium one and every Medium below every Hard
// one, no level outside Hard asks for a key change on one exact frame, and
// every Hard level's route is a person's: at most 3 changes on one exact
// frame, at most 60 key changes, no wandering. The headless pacing's table
// also keeps Hard hard (at most 15 % of the three-change shifts win), places
// the old pack between Easy and Medium and keeps each level in the editor's
// band of its group.
TEST(Levels, EveryGroupHoldsItsRulesAtEveryRate) {
    for (const char* pacing : {"headless", "50", "30", "40", "60"}) {
        ToolRun run = RunLevelTool(std::string("difficulty '") + SourceDir + "/levels' --pacing " + pacing);
        EXPECT_EQ(run.out.find("does not win"), std::string::npos) << pacing << "\n" << run.out;
        EXPECT_NE(run.out.find("; bands apart"), std::string::npos) << pacing << "\n" << run.out;
        EXPECT_NE(run.out.find("one-frame key changes outside Hard: none"), std::string::npos) << pacing << "\n" << run.out;
        EXPECT_NE(run.out.find("Hard over 3 frame-exact or 60 key changes, or wandering: none"), std::string::npos)
            << pacing << "\n" << run.out;
        if (std::string(pacing) != "headless") continue;
        EXPECT_NE(run.out.find("Hard with more than 15 % of the three-change shifts winning: none"), std::string::npos)
            << run.out;
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("between Easy and Medium"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("not between"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("band (Easy from 0, Medium from 30, Hard from 65): none"), std::string::npos) << run.out;
    }
}

TEST(Levels, ToolRefusesDamagedSolutions) {
    const std::string open = "0 0\n100 710\n1 0 0 0 0\n0 1000 760\n170 710\n";
    for (const char* bad : {"20 X\n", "R 20\n", "0 R\n", "-4 L\n", "20 R extra\n"}) {
        ToolRun run = RunLevelTool("verify '" + MakeLevel("bad", open, bad) + "'");
        EXPECT_EQ(run.exitCode, 2) << bad << run.out;
        EXPECT_NE(run.out.find("line 1"), std::string::npos) << bad << run.out;
    }
}

TEST(Levels, SolverWinsASmallLevelAndItsAnswerReplays) {
    // The exit sits on a ledge 80 units up: a jump is needed.
    const std::string ledge = "0 0\n100 710\n2 0 0 0 0\n0 1000 760\n300 500 680\n400 630\n";
    std::string dir = MakeLevel("ledge", ledge, "");
    for (const char* pacing : {"headless", "40", "60"}) {
        ToolRun solved = RunLevelTool("solve '" + dir + "' --pacing " + pacing + " --write");
        ASSERT_EQ(solved.exitCode, 0) << pacing << solved.out;
        EXPECT_NE(ReadText(dir + "/solution.txt").find("U"), std::string::npos) << pacing;
        ToolRun replay = RunLevelTool("verify '" + dir + "' --pacing " + pacing);
        EXPECT_EQ(replay.exitCode, 0) << pacing << replay.out;
    }
}

TEST(Levels, SolverOnTwoThreadsFindsTheOneThreadWinPastAGuard) {
    // A guard patrols the floor between the drop from the start ledge, the box
    // and the steps up to the exit: the guard's place is part of every state.
    const std::string guarded =
        "0 0\n100 510\n4 0 1 1 0\n0 400 560\n0 1000 760\n600 700 680\n800 1000 600\n700 710 400 1000\n500 740\n900 550\n";
    std::string dir = MakeLevel("guarded", guarded, "");
    std::string solutions[2];
    for (int threads : {1, 2}) {
        std::string out = dir + "/solution" + std::to_string(threads) + ".txt";
        ToolRun solved =
            RunLevelTool("solve '" + dir + "' --pacing 50 --threads " + std::to_string(threads) + " --write --out '" + out + "'");
        ASSERT_EQ(solved.exitCode, 0) << threads << solved.out;
        ToolRun replay = RunLevelTool("verify '" + dir + "' --pacing 50 --inputs '" + out + "'");
        EXPECT_EQ(replay.exitCode, 0) << threads << replay.out;
        solutions[threads - 1] = ReadText(out);
    }
    EXPECT_FALSE(solutions[0].empty());
    EXPECT_EQ(solutions[0], solutions[1]);
}

TEST(Levels, GhostIsRecordedAsThePlayLoopRecords) {
    // Standing still after three steps: one sample for the first frame, one
    // for every frame the truncated position changes, none while standing.
    const std::string open = "0 0\n100 710\n1 0 0 0 0\n0 1000 760\n400 710\n";
    std::string dir = MakeLevel("record", open, "3 R\n10 -\n40 R\n");
    ToolRun run = RunLevelTool("ghost '" + dir + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream ghost(ReadText(dir + "/wghost.pg"));
    std::string first;
    std::getline(ghost, first);
    EXPECT_EQ(first, "0.000000 100 710 70 ");
    std::string line;
    std::getline(ghost, line);
    EXPECT_EQ(line, "0.020000 107 710 83 ");
    std::getline(ghost, line);
    EXPECT_EQ(line, "0.040000 115 710 83 ");
    // Ten frames without keys: standing, no samples; then the walk goes on.
    std::getline(ghost, line);
    EXPECT_EQ(line, "0.280000 123 710 83 ");
}

TEST(Levels, FirstNewPackLevelIsWonThroughTheGameAndRecordsTheWorldGhost) {
    std::string dir = CopyGameFolder("level1", {.noProfile = true, .noPlayerGhosts = true});
    std::string level = dir + "/Data/levels/ZB_V.R.N/level1";
    ToolRun verify = RunLevelTool("verify '" + level + "'");
    ASSERT_EQ(verify.exitCode, 0) << verify.out;
    // The menus: "Play", then "Easy" (released during its pause, so that the
    // list opens with the button up), the first tile, and on the level
    // screen "Play", whose press starts the attempt: its first frame is the
    // next one drawn, with the keys of the solution's first frame.
    std::string menus =
        "0 waitpixel 404 629 150 150 150\n"
        "+1 mouse 500 150\n+0 lbutton down\n+1 lbutton up\n"
        "+2 mouse 500 250\n+0 lbutton down\n+100ms lbutton up\n"
        "+3 mouse 500 50\n+0 lbutton down\n+1 lbutton up\n"
        "+0 waitpixel 784 744 150 150 150\n"
        "+1 mouse 880 765\n";
    ToolRun keys = RunLevelTool("script '" + level + "' --first-frame 0 --after '+0 lbutton down'");
    ASSERT_EQ(keys.exitCode, 0) << keys.out;
    std::string script = menus + keys.out + "+1 lbutton up\n+20 capture " + dir + "/win.png\n+10 close\n";
    RunResult r = RunHeadlessGame(dir, script, 5000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The win screen stores the run as the level's own ghost: the game's
    // recording of the solution is the world ghost, sample for sample.
    EXPECT_EQ(ReadText(level + "/ghost.pg"), ReadText(level + "/wghost.pg"));
    EXPECT_TRUE(fs::exists(dir + "/win.png"));
}
