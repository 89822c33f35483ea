// How hard a proved level is to play, through the real entries: the editor's
// panel gives the difficulty measure of its proof (the same numbers the
// measure gives for the saved proof), warns when a key change must fall on
// one exact frame, and a level of My levels keeps the measure in
// difficulty.txt, saved from the editor or imported, for its level screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/process.h"
#include "profile/level_bundle.h"
#include "profile/own_levels.h"
#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

std::string Key(const std::string& name) { return "+1 key " + name + " down\n+1 key " + name + " up\n"; }

// Two ledges over nothing, the exit on the far one. Across a gap of 60 the
// jump has frames to spare; across 140, a frame less of run-up falls short
// and a frame more walks off the edge, so every win takes off on one frame.
std::string GapLevel(int gap) {
    return "0 0\n100 450\n2\n0\n0\n0\n0\n0 400 500\n" + std::to_string(400 + gap) + " 1000 500\n900 450\n";
}

const FramePacing HeadlessPacing{PacingHeadless, 0, StoredGhostClockStartMs};

// The measure of the folder's stored proof, as the level tool takes it.
Difficulty MeasureFolder(const std::string& folder) {
    auto level = std::make_unique<Level>();
    EXPECT_TRUE(ReadLevel(folder, *level));
    InputSequence inputs;
    std::string why;
    EXPECT_TRUE(ParseInputs(ReadText(folder + "/solution.txt"), inputs, why)) << why;
    return MeasureDifficulty(*level, HeadlessPacing, inputs);
}

// The editor's line of the measure, as it prints it.
std::string MeasureLine(const Difficulty& d) {
    char line[200];
    std::snprintf(line, sizeof line, "proof measure score %.1f group %s key-changes %d frame-exact %d three-shift %.3f",
                  d.score, DifficultyGroup(d.score), d.keyChanges, d.oneFrameChanges, d.threeShift);
    return line;
}

std::string MeasureFileText(const Difficulty& d) {
    char line[120];
    std::snprintf(line, sizeof line, "difficulty %.1f %s %d %.3f\n", d.score, DifficultyGroup(d.score),
                  d.oneFrameChanges, d.threeShift);
    return line;
}

// The editor on the level folder with the script; its standard output.
std::string RunEditorOn(const std::string& dir, const std::string& folder, const std::string& script) {
    WriteText(dir + "/editor.script", script);
    int code = RunProgram({HeadlessEditor, "--dir", dir, "--level", folder, "--script", dir + "/editor.script",
                           "--max-frames", "200000"},
                          dir + "/editor.out", dir + "/editor.err");
    std::string out = ReadText(dir + "/editor.out");
    EXPECT_EQ(code, 0) << ReadText(dir + "/editor.err") << out;
    return out;
}

// The pixels of a capture inside the rectangle (x1, y1)-(x2, y2), y down.
std::vector<unsigned char> Area(const std::string& path, int x1, int y1, int x2, int y2) {
    Pixels p = ReadCapture(path);
    EXPECT_EQ(p.width, 1000) << path;
    std::vector<unsigned char> area;
    for (int y = y1; y < y2 && y < p.height; ++y) {
        size_t row = size_t(p.height - 1 - y) * size_t(p.width) * 3;
        area.insert(area.end(), p.rgb.begin() + long(row) + x1 * 3, p.rgb.begin() + long(row) + x2 * 3);
    }
    return area;
}

// Waits for the proof's path on the level, then captures.
const std::string ProvedShown = "+0 waitregion 0 30 1000 760 120 255 140 0\n";
// The panel's place at the top right, under the message strip.
constexpr int PanelX1 = 560, PanelY1 = 32, PanelX2 = 990, PanelY2 = 100;

}  // namespace

// Proved and saved in a folder of My levels: the panel shows, the printed
// numbers are the measure's of the saved proof, difficulty.txt keeps them, and the
// fairness warning comes exactly when a key change is frame-exact.
TEST(EditorDifficulty, ThePanelGivesTheMeasureOfTheProofAndMyLevelsKeepsIt) {
    std::string dir = CopyGameFolder("editor-difficulty");
    std::string folder = dir + "/levels/own/Gap";
    fs::create_directories(folder);
    WriteText(folder + "/level.txt", GapLevel(60));
    std::string s = "+1 mouse 500 400\n+1 capture " + dir + "/before.bmp\n" + Key("P") + ProvedShown + "+2 capture " +
                    dir + "/proved.bmp\n" + Key("S") + "+1 key 0x1B down\n";
    std::string out = RunEditorOn(dir, folder, s);

    Difficulty d = MeasureFolder(folder);
    ASSERT_TRUE(d.wins);
    EXPECT_NE(out.find(MeasureLine(d)), std::string::npos) << out;
    EXPECT_EQ(out.find("must fall on one exact frame") != std::string::npos, d.oneFrameChanges > 0) << out;
    EXPECT_NE(Area(dir + "/before.bmp", PanelX1, PanelY1, PanelX2, PanelY2),
              Area(dir + "/proved.bmp", PanelX1, PanelY1, PanelX2, PanelY2))
        << "the panel shows once the level is proved";

    EXPECT_EQ(ReadText(folder + "/difficulty.txt"), MeasureFileText(d));

    // Opened again, the stored proof is measured anew: the same numbers.
    std::string reopened = RunEditorOn(dir, folder, "+2 capture " + dir + "/reopened.bmp\n+1 key 0x1B down\n");
    EXPECT_EQ(Area(dir + "/proved.bmp", PanelX1, PanelY1, PanelX2, PanelY2),
              Area(dir + "/reopened.bmp", PanelX1, PanelY1, PanelX2, PanelY2));
    fs::remove_all(dir);
}

TEST(EditorDifficulty, AFrameExactProofIsProvedWithTheFairnessWarning) {
    std::string dir = CopyGameFolder("editor-difficulty-exact");
    std::string folder = dir + "/gap";
    fs::create_directories(folder);
    WriteText(folder + "/level.txt", GapLevel(140));
    // The warning is drawn in the warnings' colour on the message strip.
    std::string s = "+1 mouse 500 400\n" + Key("P") + "+0 waitregion 0 0 700 24 255 110 90 0\n" + ProvedShown +
                    "+2 capture " + dir + "/warned.png\n" + Key("S") + "+1 key 0x1B down\n";
    std::string out = RunEditorOn(dir, folder, s);
    Difficulty d = MeasureFolder(folder);
    ASSERT_TRUE(d.wins);
    EXPECT_NE(out.find(MeasureLine(d)), std::string::npos) << out;
    ASSERT_GE(d.oneFrameChanges, 1);
    std::string warning = "proof proved, but " + std::to_string(d.oneFrameChanges) +
                          (d.oneFrameChanges == 1 ? " key change" : " key changes") +
                          " must fall on one exact frame: is it fair?";
    EXPECT_NE(out.find(warning), std::string::npos) << out;
    // A folder outside My levels keeps no measure.
    EXPECT_FALSE(fs::exists(folder + "/difficulty.txt"));
    fs::remove_all(dir);
}

// The proof the editor keeps is the kindest route found from the solver's
// win: on two small ledges up to the exit the solver's fastest win hops up on
// exact frames, and the saved proof asks for none.
TEST(EditorDifficulty, TheProofKeptIsTheKindestRouteNotTheSolversWin) {
    const std::string steps = "0 0\n100 710\n3\n0\n0\n0\n0\n0 1000 760\n188 278 689\n9 173 615\n91 565\n";
    std::string dir = CopyGameFolder("editor-difficulty-kind");
    std::string folder = dir + "/levels/own/Steps";
    fs::create_directories(folder);
    WriteText(folder + "/level.txt", steps);
    std::string out = RunEditorOn(dir, folder, "+1 mouse 500 400\n" + Key("P") + ProvedShown + Key("S") + "+1 key 0x1B down\n");
    auto level = std::make_unique<Level>();
    ASSERT_TRUE(ReadLevel(folder, *level));
    SolveResult solved;
    ASSERT_TRUE(SolveLevel(*level, HeadlessPacing, SolveLimits{}, solved));
    EXPECT_GT(MeasureDifficulty(*level, HeadlessPacing, solved.inputs).oneFrameChanges, 0);
    Difficulty kept = MeasureFolder(folder);
    ASSERT_TRUE(kept.wins) << out;
    EXPECT_EQ(kept.oneFrameChanges, 0) << ReadText(folder + "/solution.txt");
    EXPECT_NE(out.find(MeasureLine(kept)), std::string::npos) << out;
    fs::remove_all(dir);
}

// An imported level is measured as it comes in; its level screen in My levels
// shows the measure, and a level without one shows none (and still opens).
TEST(EditorDifficulty, AnImportedLevelKeepsItsMeasureForItsLevelScreen) {
    std::string game = CopyGameFolder("difficulty-import", {.noPlayerGhosts = true});
    std::string scratch = MakeScratchDir("difficulty-import-files");
    std::string pack = std::string(SourceDir) + "/levels/ZB1/level1";
    LevelBundle bundle =
        NormalizedBundle(LevelBundle{"Tower", "Mo", ReadText(pack + "/level.txt"), ReadText(pack + "/solution.txt")});
    WriteText(scratch + "/tower.zlevel", FormatBundle(bundle));
    RunResult imported = RunHeadlessGame(game, "", 1000, "--import " + scratch + "/tower.zlevel");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    std::string folder = game + "/levels/own/Tower";
    EXPECT_EQ(ReadText(folder + "/difficulty.txt"), MeasureFileText(MeasureFolder(pack)));

    auto levelScreen = [&](const std::string& capture) {
        std::string s = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(800, 550) +
                        "+0 waitpixel 300 120 150 150 150\n" + Click(500, 135) + soak::LevelScreenShown + "+5 capture " +
                        capture + "\n+1 close\n";
        RunResult r = RunHeadlessGame(game, s);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    };
    levelScreen(scratch + "/measured.bmp");
    fs::remove(folder + "/difficulty.txt");
    levelScreen(scratch + "/unmeasured.bmp");
    // The measure's lines under the punk's caption.
    EXPECT_NE(Area(scratch + "/measured.bmp", 60, 390, 300, 480), Area(scratch + "/unmeasured.bmp", 60, 390, 300, 480));
    fs::remove_all(game);
}
