// A level's whole journey through the real entries: made in the editor from
// its browser of My levels, proved, saved and exported as a file and a code;
// then, in a second game folder with no levels of its own, the code pasted
// into My levels, the level listed, opened and won with its stored solution,
// its wins and best time kept in its folder, and the profile's file the same
// bytes as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "profile/level_bundle.h"
#include "profile/own_levels.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/editor_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using editor_script::Key;
using editor_script::Press;
using editor_script::Drag;
using editor_script::Type;
using editor_script::ClearField;
using editor_script::EditorShown;

using soak::Click;

// The first tile of My levels, its plain face.
const std::string FirstTileShown = "+0 waitpixel 300 120 150 150 150\n";

// The code the run printed with "printclipboard".
std::string PrintedCode(const std::string& out) {
    std::istringstream in(out);
    std::string line, code;
    while (std::getline(in, line))
        if (line.rfind("clipboard ", 0) == 0) code = line.substr(line.find(' ', 10) + 1);
    return code;
}

}  // namespace

TEST(LevelTravel, MadeProvedExportedImportedElsewhereAndWon) {
    // The maker's game folder: no profile, no levels of their own.
    std::string maker = CopyGameFolder("travel-maker", {.noProfile = true, .noPlayerGhosts = true});
    std::string captures = MakeScratchDir("travel-captures");
    auto capture = [&](const std::string& name) { return "+2 capture " + captures + "/" + name + ".png\n"; };

    // 1. A new level from the browser, built with the mouse: a floor, a wall
    // too high to jump with a trampoline before it, a box behind the start.
    std::string s = Click(870, 122) + ClearField() + Type("Hop") + Key("0x0D") + Type("Mo") + Key("0x0D") + EditorShown;
    s += Press(0, 760) + Drag(150, 760, 1000, 760);
    s += Key("2") + Press(700, 560) + Drag(700, 660, 700, 760);
    s += Key("5") + Press(560, 760);
    s += Key("4") + Press(150, 740);
    s += Key("6") + Press(400, 700) + "+1 mouse 500 300\n";
    // 2. Proved (the winning path drawn), saved into My levels.
    s += Key("P") + "+0 waitregion 0 30 1000 760 120 255 140 0\n" + Key("S") + capture("maker-proved");
    // 3. Exported: the file in the shared folder, the code on the clipboard.
    s += Key("O") + "+2 printclipboard\n" + capture("maker-exported") + Key("ESCAPE") + capture("maker-browser") +
         "+2 close\n";
    WriteText(maker + "/travel.script", s);
    int code = RunProgram({HeadlessEditor, "--dir", maker, "--script", maker + "/travel.script", "--max-frames", "20000"},
                          maker + "/editor.out", maker + "/editor.err");
    ASSERT_EQ(code, 0) << ReadText(maker + "/editor.err");
    std::string out = ReadText(maker + "/editor.out");
    std::string folder = maker + "/levels/own/Hop";
    ASSERT_TRUE(LevelFolderProved(folder)) << out;
    LevelBundle fromFile, fromCode;
    std::string why;
    ASSERT_TRUE(ReadBundle(ReadText(maker + "/levels/shared/Hop.zlevel"), fromFile, why)) << why;
    std::string chatCode = PrintedCode(out);
    ASSERT_TRUE(ReadBundleCode(chatCode, fromCode, why)) << why << "\n" << out;
    EXPECT_EQ(fromCode.levelText, fromFile.levelText);
    EXPECT_EQ(fromCode.proofText, ReadText(folder + "/solution.txt"));
    EXPECT_EQ(fromCode.author, "Mo");

    // 4. A second game folder with no levels of its own: the code pasted into My levels.
    std::string player = CopyGameFolder("travel-player", {.noPlayerGhosts = true});
    ASSERT_FALSE(fs::exists(player + "/levels/own"));
    std::string g = soak::MainMenuShown + "+0 copy Data\\settings.save " + captures + "/before.save\n";
    g += Click(500, 150) + soak::PackMenuShown + Click(800, 550) + "+20 capture " + captures + "/player-empty.png\n";
    g += "+1 clipboard " + chatCode + "\n+1 key 0x11 down\n+1 key V down\n+1 key V up\n+1 key 0x11 up\n";
    // 5. Listed.
    g += FirstTileShown + capture("player-imported");
    // 6. Opened and won with its stored solution (the import wrote it beside the level).
    std::string imported = player + "/levels/own/Hop";
    g += Click(500, 135) + soak::LevelScreenShown + capture("player-level-screen") + "+1 mouse 880 765\n";
    g += "@SOLUTION@";
    g += "+1 lbutton up\n" + soak::ResultShown + capture("player-won");
    g += "+10 key Z down\n+1 key Z up\n" + soak::PackMenuShown + "+5 close\n";
    // The solution's keys come from the imported folder, which exists only
    // once the run has pasted the code: the same proof is in the bundle.
    std::string solutionFolder = MakeScratchDir("travel-solution") + "/Hop";
    fs::create_directories(solutionFolder);
    WriteText(solutionFolder + "/level.txt", fromCode.levelText);
    WriteText(solutionFolder + "/solution.txt", fromCode.proofText);
    std::string keys =
        CommandOutput("'" + LevelToolPath() + "' script '" + solutionFolder + "' --first-frame 0 --after '+0 lbutton down'");
    g.replace(g.find("@SOLUTION@"), 10, keys);
    RunResult r = RunHeadlessGame(player, g);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;

    // 7. Its record in its folder; the profile the same bytes.
    ASSERT_TRUE(LevelFolderProved(imported));
    EXPECT_EQ(ReadText(imported + "/wghost.pg"), ReadText(folder + "/wghost.pg"))
        << "the world ghost made on the receiving side is the maker's";
    OwnLevelRecord record = ReadOwnLevelRecord(imported);
    EXPECT_EQ(record.wins, 1);
    EXPECT_GT(record.best, 0.5);
    EXPECT_TRUE(fs::exists(imported + "/ghost.pg"));
    std::string before = ReadText(captures + "/before.save");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(ReadText(player + "/Data/settings.save"), before);
}
