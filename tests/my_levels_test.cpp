// "My levels" through the real entry (headless_game scripts): imported levels
// are listed, a level is played and won from its screen with its record kept
// in its own folder and the profile's file left byte for byte, and levels
// come in by a pasted code (a clashing name asked about) and a dropped file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/results.h"
#include "menus/my_levels.h"
#include "profile/level_bundle.h"
#include "profile/own_levels.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

// The first tile of My levels (its plain face), and the second.
const std::string FirstTileShown = "+0 waitpixel 300 120 150 150 150\n";
const std::string SecondTileShown = "+0 waitpixel 300 205 150 150 150\n";

std::string PackFile(int level, const char* file) {
    return ReadText(std::string(SourceDir) + "/levels/ZB1/level" + std::to_string(level) + "/" + file);
}

LevelBundle PackBundle(int level, const std::string& name) {
    return NormalizedBundle(LevelBundle{name, "Mo", PackFile(level, "level.txt"), PackFile(level, "solution.txt")});
}

// From the main menu's first frame to My levels.
std::string ToMyLevels() { return soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(800, 550); }

}  // namespace

TEST(MyLevels, AnImportedLevelIsListedPlayedAndWonWithItsRecordInItsFolder) {
    std::string game = CopyGameFolder("my-levels-play", {.noPlayerGhosts = true});
    std::string scratch = MakeScratchDir("my-levels-play-files");
    WriteText(scratch + "/tower.zlevel", FormatBundle(PackBundle(1, "Tower of Boxes")));
    RunResult imported = RunHeadlessGame(game, "", 1000, "--import " + scratch + "/tower.zlevel");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    std::string folder = game + "/levels/own/Tower of Boxes";

    // The profile as start-up leaves it, then My levels, the level's screen,
    // a win by its stored solution and 'Z' back to the pack menu.
    std::string s = soak::MainMenuShown + "+0 copy Data\\settings.save " + scratch + "/before.save\n";
    // The list shows the level's tile (the script waits for it).
    s += Click(500, 150) + soak::PackMenuShown + Click(800, 550) + FirstTileShown;
    s += Click(500, 135) + soak::LevelScreenShown + "+1 mouse 880 765\n" +
         CommandOutput("'" + LevelToolPath() + "' script '" + folder + "' --first-frame 0 --after '+0 lbutton down'") +
         "+1 lbutton up\n" + soak::ResultShown;
    s += "+10 key Z down\n+1 key Z up\n" + soak::PackMenuShown + "+5 close\n";
    RunResult r = RunHeadlessGame(game, s);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    OwnLevelRecord record = ReadOwnLevelRecord(folder);
    EXPECT_EQ(record.wins, 1);
    EXPECT_EQ(record.losses, 0);
    EXPECT_GT(record.best, 1.0);
    EXPECT_LT(record.best, 60.0);
    EXPECT_TRUE(fs::exists(folder + "/ghost.pg"));
    EXPECT_TRUE(fs::exists(folder + "/record.txt"));
    // The profile is not touched: the campaign's counts, flags and chosen level stay.
    std::string before = ReadText(scratch + "/before.save");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(ReadText(game + "/Data/settings.save"), before);
}

TEST(MyLevels, ADroppedFileAndAPastedCodeAreTakenIn) {
    std::string game = CopyGameFolder("my-levels-take", {.noPlayerGhosts = true});
    std::string scratch = MakeScratchDir("my-levels-take-files");
    WriteText(scratch + "/tower.zlevel", FormatBundle(PackBundle(1, "Tower of Boxes")));
    // Another level of the same name: pasted, it asks, and "Keep both" keeps both.
    std::string code = BundleCode(PackBundle(2, "Tower of Boxes"));
    std::string s = ToMyLevels() + "+30 capture " + scratch + "/empty.png\n";
    s += "+1 drop " + scratch + "/tower.zlevel\n" + FirstTileShown;
    s += "+1 clipboard " + code + "\n+1 key 0x11 down\n+1 key V down\n+1 key V up\n+1 key 0x11 up\n";
    s += "+0 waitpixel 134 404 150 150 150\n+0 capture " + scratch + "/clash.png\n" + Click(240, 425);
    s += SecondTileShown + "+0 capture " + scratch + "/two.png\n+1 close\n";
    RunResult r = RunHeadlessGame(game, s);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(game + "/levels/own/Tower of Boxes/level.txt"), PackFile(1, "level.txt"));
    EXPECT_EQ(ReadText(game + "/levels/own/Tower of Boxes 2/level.txt"), PackFile(2, "level.txt"));
    EXPECT_TRUE(fs::exists(game + "/levels/own/Tower of Boxes 2/wghost.pg"));
}

// A win counts with its run's time kept as the best only when faster; a loss
// counts; the work folders of imports and copies are never listed.
TEST(MyLevels, TheRecordKeepsTheBestWinAndWorkFoldersAreNotListed) {
    std::string folder = MakeScratchDir("my-levels-record");
    auto run = [](float seconds) { return std::vector<GhostFrame>{{0, 1, 1, 0}, {seconds, 2, 2, 0}}; };
    EXPECT_DOUBLE_EQ(CountOwnWin(folder.c_str(), run(12.5f)).best, 12.5);
    EXPECT_DOUBLE_EQ(CountOwnWin(folder.c_str(), run(20.0f)).best, 12.5);
    EXPECT_DOUBLE_EQ(CountOwnWin(folder.c_str(), run(7.25f)).best, 7.25);
    CountOwnLoss(folder.c_str());
    EXPECT_EQ(ReadText(folder + "/record.txt"), "wins 3\nlosses 1\nbest 7.250\n");
    for (const char* work : {"Tower.import123", "Tower.old9", "Tower.part77", "Tower.rename5"})
        EXPECT_TRUE(IsWorkFolder(work)) << work;
    for (const char* name : {"Tower", "Tower 2", "v1.old", "Tower.importer", "a.part"})
        EXPECT_FALSE(IsWorkFolder(name)) << name;
}

// A level file dropped on the pack menu opens My levels, which takes it in.
// On the pack menu or on the main menu (where the web page hands over a level
// from its link), a dropped level file opens My levels with it taken in.
TEST(MyLevels, AFileDroppedOnThePackMenuOpensMyLevelsWithIt) {
    const std::string onPackMenu = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown;
    for (const std::string& before : {onPackMenu, soak::MainMenuShown}) {
        std::string game = CopyGameFolder("my-levels-pack-drop", {.noPlayerGhosts = true});
        std::string scratch = MakeScratchDir("my-levels-pack-drop-files");
        WriteText(scratch + "/tower.zlevel", FormatBundle(PackBundle(3, "Third")));
        std::string s = before + "+1 mouse 900 300\n+1 drop " + scratch + "/tower.zlevel\n" + FirstTileShown +
                        "+1 close\n";
        RunResult r = RunHeadlessGame(game, s);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadText(game + "/levels/own/Third/level.txt"), PackFile(3, "level.txt")) << before;
    }
}
