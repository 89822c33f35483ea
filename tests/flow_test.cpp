// Whole attempts through the real program entry on the headless platform:
// scripted keys, the virtual clock, and the files a win or a loss leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The level the entry starts (new pack, level 1) in a copy of the game folder.
const char* const LevelFolder = "/Data/levels/ZB_V.R.N/level1";

// A fresh game whose new-pack level 1 is the fixture level.
std::string GameWithLevel(const std::string& tag, const std::string& fixture) {
    return CopyGameFolder(
        tag, {.noProfile = true, .noPlayerGhosts = true, .fixtureLevel = fixture, .levelFolder = LevelFolder});
}

// From the main menu to new-pack level 1 by the mouse: "Play", "Easy", the
// first tile, then the level screen's "Play". Each press is let go during the
// pause that follows it, so it does not carry into the next screen.
const std::string ToFirstLevel =
    "0 waitpixel 404 629 150 150 150\n"
    "+1 mouse 500 150\n+0 lbutton down\n+20ms lbutton up\n"
    "+2 mouse 500 250\n+0 lbutton down\n+50ms lbutton up\n"
    "+0 waitpixel 404 29 150 150 150\n"
    "+1 mouse 500 50\n+0 lbutton down\n+50ms lbutton up\n"
    "+0 waitpixel 784 744 150 150 150\n"
    "+1 mouse 880 765\n+0 lbutton down\n+50ms lbutton up\n";

// Back from the pack menu to the main menu, and "Exit".
const std::string BackAndExit =
    "+0 waitpixel 404 229 150 150 150\n"
    "+1 mouse 70 765\n+0 lbutton down\n+50ms lbutton up\n"
    "+0 waitpixel 404 129 150 150 150\n"
    "+1 mouse 500 650\n+0 lbutton down\n";

// The texts of both result screens are drawn in one colour: the screen is up
// once the title's area shows it.
const std::string WaitForResultScreen = "waitregion 100 260 900 440 143 73 73 0\n";

// The numbers of "settings.save"; new-pack level 1's passed flag, wins and
// losses are numbers 19, 55 and 79.
std::vector<long> SettingsNumbers(const std::string& dir) {
    std::istringstream in(ReadText(dir + "/Data/settings.save"));
    std::vector<long> numbers;
    long n;
    while (in >> n) numbers.push_back(n);
    return numbers;
}

struct LevelRecord {
    bool passed;
    long wins, losses;
};

LevelRecord FirstNewLevelRecord(const std::string& dir) {
    std::vector<long> n = SettingsNumbers(dir);
    EXPECT_EQ(n.size(), 103u);
    if (n.size() != 103u) return {false, -1, -1};
    return {n[19] % 2 == 1, n[55], n[79]};
}

size_t LineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST(Flow, FirstWinShowsTheWinScreenStoresTheGhostAndCountsTheWin) {
    std::string dir = GameWithLevel("firstwin", "walk");
    RunResult r = RunHeadlessGame(dir,
                                  ToFirstLevel + "+0 key RIGHT down\n"
                                  "0 " + WaitForResultScreen +
                                      "+0 log result screen\n"
                                      "+0 capture " + dir + "/win.png\n"
                                      "+3 close\n",
                                  3000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("result screen"), std::string::npos);
    std::string ghost = ReadText(dir + LevelFolder + "/ghost.pg");
    EXPECT_GT(LineCount(ghost), 20u) << "a sample for every frame of walking";
    EXPECT_EQ(ghost.rfind("0.000000 100 650 ", 0), 0u) << ghost.substr(0, 40);
    LevelRecord record = FirstNewLevelRecord(dir);
    EXPECT_TRUE(record.passed);
    EXPECT_EQ(record.wins, 1);
    EXPECT_EQ(record.losses, 0);

    // A second, slower win counts but leaves the faster ghost in place.
    r = RunHeadlessGame(dir,
                        ToFirstLevel + "+40 key RIGHT down\n"
                        "0 " + WaitForResultScreen + "+3 close\n",
                        3000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(dir + LevelFolder + "/ghost.pg"), ghost);
    record = FirstNewLevelRecord(dir);
    EXPECT_TRUE(record.passed);
    EXPECT_EQ(record.wins, 2);
}

TEST(Flow, LossesAreCountedInTheSavedFile) {
    std::string dir = GameWithLevel("losses", "caught");
    for (long expected = 1; expected <= 2; ++expected) {
        RunResult r = RunHeadlessGame(dir,
                                      ToFirstLevel + "+0 " + WaitForResultScreen +
                                          "+0 log result screen\n"
                                          "+0 capture " + dir + "/loss.png\n"
                                          "+3 close\n",
                                      3000);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("result screen"), std::string::npos);
        LevelRecord record = FirstNewLevelRecord(dir);
        EXPECT_FALSE(record.passed);
        EXPECT_EQ(record.wins, 0);
        EXPECT_EQ(record.losses, expected);
    }
    EXPECT_FALSE(fs::exists(dir + LevelFolder + "/ghost.pg"));
}

// 'Z' raises menuReturnCount: the menus open the pack menu at once, and its
// "Back" leads to the main menu. 'R' restarts the attempt; a key held through
// the restart is let go during the level loop's pauses.
TEST(Flow, ZLeavesFromPlayAndFromAResultScreenAndRRestarts) {
    std::string dir = GameWithLevel("leave", "walk");
    RunResult r = RunHeadlessGame(dir, ToFirstLevel + "+10 key Z down\n+1 key Z up\n" + BackAndExit, 6000);
    EXPECT_EQ(r.exitCode, 0) << "left the level and the menus: " << r.err;
    EXPECT_FALSE(fs::exists(dir + LevelFolder + "/ghost.pg"));
    r = RunHeadlessGame(dir, ToFirstLevel, 1500);
    EXPECT_EQ(r.exitCode, 3) << "without a key the punk stands at the start";

    // 'R' in play, held for a while: the level restarts, then the walk wins.
    r = RunHeadlessGame(dir,
                        ToFirstLevel + "+5 key RIGHT down\n+5 key R down\n+60ms key R up\n+0 " +
                            WaitForResultScreen + "+1 key Z down\n+1 key Z up\n" + BackAndExit,
                        6000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(FirstNewLevelRecord(dir).wins, 1);

    dir = GameWithLevel("leaveloss", "caught");
    r = RunHeadlessGame(dir, ToFirstLevel + "+0 " + WaitForResultScreen + "+2 key Z down\n+1 key Z up\n" + BackAndExit,
                        6000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(FirstNewLevelRecord(dir).losses, 1);
}
