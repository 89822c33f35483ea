// A Hard level played through the real entry as a player meets it: "Play",
// "Hard", the first tile (level 17, its trampolines widened so the bounces can
// be steered), "Play" on its level screen, then its stored route key by key
// from the frame the button goes down. The route wins and the profile counts
// it; the play and the win are captured for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

TEST(HardLevels, TheFirstHardLevelIsWonThroughTheMenusByItsStoredRoute) {
    using soak::Click;
    std::string dir = CopyGameFolder("hard-play", {.noPlayerGhosts = true});
    fs::path shots = fs::path(GameDir).parent_path() / "screens";
    fs::create_directories(shots);
    std::string route = CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                                      "/levels/ZB_V.R.N/level17' --first-frame 0 --after '+0 lbutton down'");
    ASSERT_NE(route.find("+0 lbutton down"), std::string::npos) << route;
    // A look at the punk partway, between two of the route's lines (a "+0"
    // line moves no key on the frame count).
    size_t half = route.find('\n', route.size() / 2) + 1;
    route.insert(half, "+0 capture " + (shots / "hard17_play.png").string() + "\n");
    std::string s = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(500, 450) + soak::ListShown +
                    Click(500, 50) + soak::LevelScreenShown + "+1 mouse 880 765\n" + route + "+1 lbutton up\n" +
                    "+0 waitregion 100 260 900 440 143 73 73 0\n" +  // the result screen's panel
                    "+2 capture " + (shots / "hard17_win.png").string() + "\n+1 log won\n+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 40000);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find(" won\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(shots / "hard17_play.png") && fs::exists(shots / "hard17_win.png"));
    // The win is counted for level 17 and its ghost is kept.
    EXPECT_TRUE(fs::exists(dir + "/Data/levels/ZB_V.R.N/level17/ghost.pg"));
    fs::remove_all(dir);
}
