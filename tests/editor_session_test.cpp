// A whole editor session through the editor's real entry: a level built from
// empty with the mouse, undone and redone, saved as a draft that the game
// refuses, test-played, proved and saved; then the saved folder passes the
// level tool's check, and the game plays it with --level and is won with the
// stored solution, keeping its own ghost in the folder and the profile as it
// was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "profile/settings.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/editor_script.h"
#include "tests/test_support.h"
#include "tests/tool_run.h"

namespace fs = std::filesystem;

namespace {

using editor_script::Key;
using editor_script::Press;
using editor_script::Drag;

using soak::Click;

RunResult RunEditor(const std::string& dir, const std::string& level, const std::string& script) {
    std::string scriptPath = dir + "/editor.script";
    WriteText(scriptPath, script);
    RunResult r;
    r.exitCode = RunProgram({HeadlessEditor, "--dir", dir, "--level", level, "--script", scriptPath,
                             "--max-frames", "20000"},
                            dir + "/editor.out", dir + "/editor.err");
    r.out = ReadText(dir + "/editor.out");
    r.err = ReadText(dir + "/editor.err");
    return r;
}

// The level area of a capture (the message strip at the top left out).
std::vector<unsigned char> LevelArea(const std::string& path) {
    Pixels p = ReadCapture(path);
    std::vector<unsigned char> area;
    for (int row = 0; row + 24 < p.height; ++row)  // bottom row first
        area.insert(area.end(), p.rgb.begin() + size_t(row) * p.width * 3,
                    p.rgb.begin() + size_t(row + 1) * p.width * 3);
    return area;
}

}  // namespace

TEST(EditorSession, BuildsProvesAndSavesALevelThatTheGameWins) {
    std::string dir = CopyGameFolder("editor-session");
    std::string level = dir + "/mylevel";
    auto capture = [&](const std::string& name) { return "+2 capture " + dir + "/" + name + ".bmp\n"; };

    std::string s;
    // The floor: a platform at the bottom left, its right end pulled across.
    s += Press(0, 760) + Drag(150, 760, 1000, 760);
    // A wall too high to jump, made taller from its bottom end, a trampoline
    // before it, and a box on the floor behind the start.
    s += Key("2") + Press(700, 560) + Drag(700, 660, 700, 760);
    s += Key("5") + Press(560, 760);
    s += Key("4") + Press(150, 740);
    // The start moved between the box and the wall, so that no key held from
    // the start wins: the box is behind the punk.
    s += Key("6") + Press(400, 700);
    // A ledge high up with a guard on it.
    s += Key("1") + Press(200, 400) + Key("3") + Press(270, 350);
    s += "+1 mouse 500 600\n" + capture("built");
    s += Key("U") + Key("U") + capture("undone") + Key("I") + Key("I") + capture("redone");
    // Saved before it is proved: a draft.
    s += Key("S") + "+2 copy mylevel\\draft.txt " + dir + "/draft-seen.txt\n";
    // Test play: right into the wall (the fire's frames load first), back with 'Z'.
    s += Key("T") + "+270 key RIGHT down\n+60 key RIGHT up\n" + capture("testplay") + Key("Z") + capture("trail");
    // Prove it: the winning path shows when the solver is done.
    s += Key("P") + capture("proving") + "+0 waitregion 0 30 1000 760 120 255 140 0\n" + capture("proved");
    s += Key("S") + capture("saved") + Key("H") + capture("help") + "+1 key 0x1B down\n";

    RunResult editor = RunEditor(dir, level, s);
    ASSERT_EQ(editor.exitCode, 0) << editor.err << editor.out;
    EXPECT_NE(ReadText(dir + "/draft-seen.txt").find("not proved"), std::string::npos) << "saved as a draft first";
    EXPECT_FALSE(fs::exists(level + "/draft.txt")) << "a proved save is no draft";
    EXPECT_EQ(LevelArea(dir + "/built.bmp"), LevelArea(dir + "/redone.bmp")) << "redo gives back what undo took";
    EXPECT_NE(LevelArea(dir + "/built.bmp"), LevelArea(dir + "/undone.bmp"));
    EXPECT_NE(LevelArea(dir + "/testplay.bmp"), LevelArea(dir + "/built.bmp")) << "test play shows the play loop";
    EXPECT_EQ(ReadText(level + "/level.txt"),
              "0 0\n400 700\n2\n1\n1\n1\n1\n"
              "0 1000 760\n200 350 400\n"
              "700 560 760\n"
              "270 350 170 370\n"
              "150 740\n"
              "560 640 760 400\n"
              "940 710\n");

    // Opened again, the level is proved already: its stored proof still wins
    // it, and its path is drawn.
    RunResult reopened = RunEditor(dir, level, "+2 capture " + dir + "/reopened.bmp\n+1 key 0x1B down\n");
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err << reopened.out;
    Pixels shown = ReadCapture(dir + "/reopened.bmp");
    bool path = false;
    for (size_t i = 0; i + 2 < shown.rgb.size(); i += 3)
        path = path || (shown.rgb[i] == 120 && shown.rgb[i + 1] == 255 && shown.rgb[i + 2] == 140);
    EXPECT_TRUE(path) << "the proof's path shows on opening";

    // The saved folder is a proved level as the level tool makes them.
    ToolRun check = RunTool("leveltool", "check '" + level + "'");
    EXPECT_EQ(check.exitCode, 0) << check.out;

    // The game refuses a draft of it, and plays and is won with the proof.
    WriteText(level + "/draft.txt", "not proved\n");
    RunResult refused = RunHeadlessGame(dir, "", 2000, "--level " + level);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("draft"), std::string::npos) << refused.err;
    fs::remove(level + "/draft.txt");

    std::string g = soak::LevelScreenShown + "+1 copy Data\\settings.save " + dir + "/before.save\n" +
                    "+1 mouse 880 765\n";
    g += CommandOutput("'" + LevelToolPath() + "' script '" + level + "' --first-frame 0 --after '+0 lbutton down'");
    // The press on "Play" is let go once the run is won, and the pointer moved off
    // it, before the level screen is back.
    g += "+0 waitregion 100 260 900 440 143 73 73 0\n+1 log won\n+0 lbutton up\n+0 mouse 500 600\n";
    g += "+1 key Z down\n+1 key Z up\n" + soak::LevelScreenShown + "+1 log back\n" + Click(70, 765);
    RunResult game = RunHeadlessGame(dir, g, 3000, "--level " + level);
    ASSERT_EQ(game.exitCode, 0) << game.err << game.out;
    EXPECT_NE(game.out.find("won"), std::string::npos) << game.out;
    EXPECT_NE(game.out.find("back"), std::string::npos) << game.out;
    EXPECT_TRUE(fs::exists(level + "/ghost.pg")) << "the own ghost is kept beside the level";
    // The profile's record of the thirty levels and its choices are as they were.
    Settings before{}, after{};
    auto anyGhost = [](int, int) { return true; };
    ASSERT_EQ(ParseSettingsText(ReadText(dir + "/before.save"), before, anyGhost), SettingsFileNumbers);
    ASSERT_EQ(ParseSettingsText(ReadText(dir + "/Data/settings.save"), after, anyGhost), SettingsFileNumbers);
    auto record = [](const Settings& x) {
        std::vector<int> r(x.oldPackPassed, x.oldPackPassed + 6);
        r.insert(r.end(), x.newPackPassed, x.newPackPassed + 24);
        for (const int* counters : {x.oldPackWins, x.oldPackLosses}) r.insert(r.end(), counters, counters + 6);
        for (const int* counters : {x.newPackWins, x.newPackLosses}) r.insert(r.end(), counters, counters + 24);
        r.insert(r.end(), {x.currentPack, x.currentLevel, x.ghostSource});
        return r;
    };
    EXPECT_EQ(record(after), record(before)) << "the profile is untouched";
    EXPECT_EQ(ReadText(dir + "/Data/settings.save"), ReadText(dir + "/before.save"))
        << "a level of no pack writes no profile: its chosen level stays the campaign's";
    fs::remove_all(dir);
}
