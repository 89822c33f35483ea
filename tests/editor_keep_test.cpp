// The editor keeps the maker's work, through its real entry: leaving a level
// with unsaved changes asks first ('N', Escape, the window's close button),
// a new level is one undo step, a killed editor leaves an autosave that the
// next start offers back, a failed save says why and saves to My levels, a
// draft saved over a proved level leaves the proved files as they were, proofs
// at other rates that no longer win are removed, and "Play in game" starts the
// game straight on its level screen beside the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/editor_script.h"
#include "tests/test_support.h"
#include "tests/tool_run.h"

namespace fs = std::filesystem;

namespace {

using editor_script::Key;
using editor_script::Press;

// A floor from edge to edge, a box just behind the start and the exit ahead:
// won by a step back and a walk forward (no key held from the start wins).
const std::string FloorLevel = "0 0\n100 700\n1\n0\n0\n1\n0\n0 1000 760\n40 750\n260 710\n";
// The same with a second box on the way to the exit: a change of the level.
const std::string FloorLevelWithBox =
    "0 0\n100 700\n1\n0\n0\n2\n0\n0 1000 760\n40 750\n180 740\n260 710\n";
// A new level (no floor) with that box.
const std::string NewLevelWithBox = "0 0\n60 700\n0\n0\n0\n1\n0\n180 750\n940 710\n";
// The press that makes that change: the box tool, a press at (180, 750).
const std::string PlaceBox = "+1 key 4 down\n+1 key 4 up\n" + Press(180, 750);

// The ask panel's buttons for leaving ("Save", "Discard", "Stay"), and for a
// failed save ("Save to My levels", "Stay").
const int LeaveButtonY = 410, SaveButtonX = 300, DiscardButtonX = 500, StayButtonX = 700;

struct EditorRun {
    int exitCode = -1;
    std::string out, err;
};

EditorRun RunEditorScript(const std::string& dir, const std::string& level, const std::string& script,
                          long maxFrames = 20000, const std::string& editor = HeadlessEditor) {
    std::string scriptPath = dir + "/editor.script";
    // The editor's first frames before the script's keys: a press before its
    // loop starts is taken as old.
    WriteText(scriptPath, "+3 mouse 500 600\n" + script);
    EditorRun r;
    r.exitCode = RunProgram({editor, "--dir", dir, "--level", level, "--script", scriptPath, "--max-frames",
                             std::to_string(maxFrames)},
                            dir + "/editor.out", dir + "/editor.err");
    r.out = ReadText(dir + "/editor.out");
    r.err = ReadText(dir + "/editor.err");
    return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A level folder holding the floor level as it was last saved.
std::string SavedLevel(const std::string& dir, const std::string& name, const std::string& text = FloorLevel) {
    std::string level = dir + "/" + name;
    fs::create_directories(level);
    WriteText(level + "/level.txt", text);
    WriteText(level + "/draft.txt", "not proved\n");
    return level;
}

// The level area of a capture: the message strip and the status bar left out.
std::vector<unsigned char> LevelArea(const std::string& path) {
    Pixels p = ReadCapture(path);
    std::vector<unsigned char> area;
    for (int row = 30; row + 30 < p.height; ++row)  // bottom row first
        area.insert(area.end(), p.rgb.begin() + size_t(row) * p.width * 3,
                    p.rgb.begin() + size_t(row + 1) * p.width * 3);
    return area;
}

// A proved level made through the editor: the floor level proved and saved.
std::string ProvedLevel(const std::string& dir, const std::string& name) {
    std::string level = SavedLevel(dir, name);
    std::string s = Key("P") + "+0 waitregion 0 30 1000 760 120 255 140 0\n" + Key("S") + Key("ESCAPE");
    EditorRun r = RunEditorScript(dir, level, s);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(level + "/solution.txt")) << r.err;
    EXPECT_FALSE(fs::exists(level + "/draft.txt"));
    return level;
}

std::string AutosaveDir(const std::string& dir) { return dir + "/levels/autosave"; }

}  // namespace

// Each way of leaving, each answer: Stay keeps the editor on the level (a save
// afterwards writes the change), Discard goes on without saving, Save writes
// the level and goes on. Answered by key or by a click on the button.
TEST(EditorKeep, LeavingWithUnsavedChangesAsksFirst) {
    std::string dir = CopyGameFolder("editor-keep-leave");
    struct Case {
        const char* name;
        std::string leave;      // the script lines that leave
        std::string answer;     // and that answer
        bool ends;              // the editor ends, rather than staying or making a new level
        std::string answered;   // level.txt once answered
        std::string afterward;  // what the editor does next, when it goes on
    };
    std::string stay = Key("ESCAPE"), discard = Key("D"), save = Key("S");
    std::string clickStay = soak::Click(StayButtonX, LeaveButtonY);
    std::string clickDiscard = soak::Click(DiscardButtonX, LeaveButtonY);
    std::string clickSave = soak::Click(SaveButtonX, LeaveButtonY);
    // After 'N' and Discard, 'U' brings the changed level back.
    std::vector<Case> cases = {
        {"escape-stay", Key("ESCAPE"), stay, false, FloorLevel, Key("S")},
        {"escape-discard", Key("ESCAPE"), discard, true, FloorLevel, ""},
        {"escape-save", Key("ESCAPE"), clickSave, true, FloorLevelWithBox, ""},
        {"close-stay", "+1 close\n", clickStay, false, FloorLevel, Key("S")},
        {"close-discard", "+1 close\n", clickDiscard, true, FloorLevel, ""},
        {"close-save", "+1 close\n", save, true, FloorLevelWithBox, ""},
        {"new-stay", Key("N"), stay, false, FloorLevel, Key("S")},
        {"new-discard", Key("N"), discard, false, FloorLevel, Key("U") + Key("S")},
        {"new-save", Key("N"), save, false, FloorLevelWithBox, Key("U") + Key("S")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string level = SavedLevel(dir, c.name);
        std::string s = PlaceBox + "+1 mouse 500 600\n" + c.leave + "+3 capture " + dir + "/" + c.name + ".bmp\n" +
                        c.answer + "+3 copy " + level + "/level.txt " + dir + "/answered.txt\n+1 log going on\n" +
                        c.afterward + Key("ESCAPE");
        fs::remove(dir + "/answered.txt");
        EditorRun r = RunEditorScript(dir, level, s);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Has(r.out, "going on"), !c.ends) << r.out;
        EXPECT_EQ(c.ends ? ReadText(level + "/level.txt") : ReadText(dir + "/answered.txt"), c.answered);
        // Where the editor went on, the change was still there to save.
        if (!c.ends) EXPECT_EQ(ReadText(level + "/level.txt"), FloorLevelWithBox);
        EXPECT_FALSE(fs::exists(AutosaveDir(dir) + "/level.txt")) << "nothing unsaved is left: no autosave";
    }
    // The panel over the level: its edge shows where the level was drawn.
    for (const Case& c : cases) {
        Pixels shown = ReadCapture(dir + "/" + c.name + ".bmp");
        ASSERT_EQ(shown.width, 1000);
        size_t at = (size_t(shown.height - 1 - 400) * shown.width + 179) * 3;
        EXPECT_EQ(std::vector<unsigned char>(shown.rgb.begin() + at, shown.rgb.begin() + at + 3),
                  (std::vector<unsigned char>{230, 150, 60})) << c.name;
    }

    // Without changes nothing is asked: Escape and the close button end the
    // editor at once, and 'N' makes a new level.
    // A new level left empty holds nothing to lose either.
    for (const std::string& leave : {Key("ESCAPE"), std::string("+1 close\n")})
        for (const std::string& level : {SavedLevel(dir, "unchanged"), dir + "/never-saved"}) {
            EditorRun r = RunEditorScript(dir, level, leave + "+5 log still here\n", 2000);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_FALSE(Has(r.out, "still here")) << level;
        }
    fs::remove_all(dir);
}

// Stay leaves the level as it was, changes and all: saved after the answer,
// the change is there (the table's "stay" rows), and Discard after 'N' keeps
// the history: 'U' brings the level back even without changes to ask about.
TEST(EditorKeep, NewLevelIsOneUndoStep) {
    std::string dir = CopyGameFolder("editor-keep-new");
    std::string level = SavedLevel(dir, "lvl", FloorLevelWithBox);
    std::string cap = "+2 capture " + dir + "/";
    std::string s = "+1 mouse 500 600\n" + cap + "before.bmp\n" + Key("N") + cap + "new.bmp\n" + Key("U") + cap +
                    "undone.bmp\n" + Key("I") + Key("S") + Key("ESCAPE") + Key("D");
    EditorRun r = RunEditorScript(dir, level, s);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(LevelArea(dir + "/before.bmp"), LevelArea(dir + "/new.bmp"));
    EXPECT_EQ(LevelArea(dir + "/before.bmp"), LevelArea(dir + "/undone.bmp")) << "'U' brings the level back";
    // 'I' redoes the new level, and 'S' saves it.
    EXPECT_EQ(ReadText(level + "/level.txt"), "0 0\n60 700\n0\n0\n0\n0\n0\n940 710\n") << "a new level";
    fs::remove_all(dir);
}

// A killed editor (ended by --max-frames, nothing cleaned up) leaves its work
// in the autosave; the next start offers it, for whatever folder it is started
// on, and Restore opens that folder's level with the work as unsaved changes.
TEST(EditorKeep, AutosaveAfterAKillIsOfferedAndRestored) {
    std::string dir = CopyGameFolder("editor-keep-autosave");
    std::string level = SavedLevel(dir, "lvl");
    std::string other = SavedLevel(dir, "other");
    // The change, then 6 s of the game clock for the autosave to be written.
    EditorRun killed = RunEditorScript(dir, level, PlaceBox + "+600 log waited\n", 700);
    ASSERT_EQ(killed.exitCode, 3) << killed.err;
    EXPECT_EQ(ReadText(AutosaveDir(dir) + "/level.txt"), FloorLevelWithBox);
    EXPECT_EQ(ReadText(AutosaveDir(dir) + "/for.txt"), level + "\n");
    EXPECT_EQ(ReadText(level + "/level.txt"), FloorLevel) << "the level file is untouched";

    // Started on another folder: the offer, then Restore and 'S'.
    std::string s = "+3 capture " + dir + "/offer.png\n" + Key("R") + "+2 capture " + dir + "/restored.png\n" +
                    Key("S") + Key("ESCAPE");
    EditorRun restored = RunEditorScript(dir, other, s);
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(ReadText(level + "/level.txt"), FloorLevelWithBox) << "restored as unsaved changes, and saved";
    EXPECT_EQ(ReadText(other + "/level.txt"), FloorLevel);
    EXPECT_FALSE(fs::exists(AutosaveDir(dir) + "/level.txt")) << "a save that works removes the autosave";

    // Killed again; this time the offer is discarded: the autosave goes, and
    // the editor opens its own folder.
    WriteText(level + "/level.txt", FloorLevel);
    RunEditorScript(dir, level, PlaceBox + "+600 log waited\n", 700);
    ASSERT_TRUE(fs::exists(AutosaveDir(dir) + "/level.txt"));
    EditorRun discarded = RunEditorScript(dir, other, Key("D") + "+2 log asked\n" + Key("ESCAPE"));
    EXPECT_EQ(discarded.exitCode, 0) << discarded.err;
    EXPECT_TRUE(Has(discarded.out, "asked"));
    EXPECT_FALSE(fs::exists(AutosaveDir(dir) + "/level.txt"));
    EXPECT_FALSE(fs::exists(AutosaveDir(dir) + "/for.txt"));

    // The close button while the offer is up ends the editor and keeps the work.
    WriteText(level + "/level.txt", FloorLevel);
    RunEditorScript(dir, level, PlaceBox + "+600 log waited\n", 700);
    EditorRun closed = RunEditorScript(dir, other, "+3 close\n+5 log after\n");
    EXPECT_EQ(closed.exitCode, 0) << closed.err;
    EXPECT_FALSE(Has(closed.out, "after"));
    EXPECT_EQ(ReadText(AutosaveDir(dir) + "/level.txt"), FloorLevelWithBox);
    fs::remove_all(dir);
}

// A save that cannot be written says why, and "Save to My levels" keeps the
// level there under its folder's name, made unique.
TEST(EditorKeep, FailedSaveSaysWhyAndSavesToMyLevels) {
    std::string dir = CopyGameFolder("editor-keep-failed");
    WriteText(dir + "/blocker", "a file where a folder should be\n");
    fs::create_directories(dir + "/levels/own/lvl");  // the name is taken: "lvl 2"
    WriteText(dir + "/levels/own/lvl/level.txt", FloorLevel);
    struct Case {
        const char* name;
        std::string folder;
        std::string why;
        std::string mine;
        std::string saved;
    };
    std::vector<Case> cases = {
        {"file-in-the-way", dir + "/blocker/lvl", "a file named \"blocker\" is in the way", "lvl 2", NewLevelWithBox},
        {"read-only", dir + "/locked/tower", "the folder cannot be written", "tower", FloorLevelWithBox},
    };
    fs::create_directories(dir + "/locked/tower");
    WriteText(dir + "/locked/tower/level.txt", FloorLevel);
    fs::permissions(dir + "/locked/tower", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec);
    // Running as root, a folder of mode 0555 can be written still.
    bool readOnlyHolds = !fs::exists(dir + "/locked/tower") ||
                         RunProgram({"/bin/sh", "-c", "touch '" + dir + "/locked/tower/t' 2>/dev/null"}, "", "") != 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "read-only" && !readOnlyHolds) continue;
        std::string s = PlaceBox + Key("S") + "+3 capture " + dir + "/" + c.name + ".png\n" + Key("M") +
                        "+2 log after\n" + Key("ESCAPE");
        EditorRun r = RunEditorScript(dir, c.folder, s);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(Has(r.err, c.why)) << r.err;
        EXPECT_EQ(ReadText(dir + "/levels/own/" + c.mine + "/level.txt"), c.saved) << r.err;
        EXPECT_EQ(ReadText(dir + "/levels/own/" + c.mine + "/about.txt"), "name " + c.mine + "\nauthor\n");
        // Stay keeps the level open and unsaved: Escape then asks about it.
        std::string stay = PlaceBox + Key("S") + Key("ESCAPE") + "+2 log stayed\n" + Key("ESCAPE") + Key("D");
        EditorRun stayed = RunEditorScript(dir, c.folder, stay);
        EXPECT_EQ(stayed.exitCode, 0) << stayed.err;
        EXPECT_TRUE(Has(stayed.out, "stayed"));
    }
    fs::permissions(dir + "/locked/tower", fs::perms::owner_all);
    fs::remove_all(dir);
}

// A draft saved over a proved level goes beside it: the level, its proof and
// its world ghost stay byte for byte, the game still plays it, and the editor
// opens the draft next time; proved and saved, the draft becomes the level.
TEST(EditorKeep, DraftOverAProvedLevelKeepsTheProvedFiles) {
    std::string dir = CopyGameFolder("editor-keep-draft");
    std::string level = ProvedLevel(dir, "proved");
    std::string before[3] = {ReadText(level + "/level.txt"), ReadText(level + "/solution.txt"),
                             ReadText(level + "/wghost.pg")};
    ASSERT_FALSE(before[2].empty());

    // A box past the exit: the stored proof no longer wins the draft.
    const std::string draftText = "0 0\n100 700\n1\n0\n0\n2\n0\n0 1000 760\n40 750\n400 740\n260 710\n";
    std::string placeFarBox = "+1 key 4 down\n+1 key 4 up\n" + Press(400, 750);
    EditorRun draft = RunEditorScript(dir, level, placeFarBox + Key("S") + Key("ESCAPE"));
    ASSERT_EQ(draft.exitCode, 0) << draft.err;
    EXPECT_TRUE(Has(draft.out, "draft")) << draft.out;
    EXPECT_EQ(ReadText(level + "/level.draft.txt"), draftText);
    EXPECT_EQ(ReadText(level + "/level.txt"), before[0]);
    EXPECT_EQ(ReadText(level + "/solution.txt"), before[1]);
    EXPECT_EQ(ReadText(level + "/wghost.pg"), before[2]);
    EXPECT_FALSE(fs::exists(level + "/draft.txt")) << "the proved level is no draft";

    // The game plays the proved level: its level screen shows, not a refusal.
    RunResult game = RunHeadlessGame(dir, soak::LevelScreenShown + "+1 log shown\n" + soak::Click(70, 765), 3000,
                                     "--level " + level);
    EXPECT_EQ(game.exitCode, 0) << game.err;
    EXPECT_TRUE(Has(game.out, "shown")) << game.out;

    // Opened again, the editor holds the draft (unproved: no path drawn until
    // 'P'): proved and saved, it replaces the level and the draft goes.
    std::string s = Key("P") + "+0 waitregion 0 30 1000 760 120 255 140 0\n" + Key("S") + Key("ESCAPE");
    EditorRun proved = RunEditorScript(dir, level, s);
    ASSERT_EQ(proved.exitCode, 0) << proved.err;
    EXPECT_EQ(ReadText(level + "/level.txt"), draftText);
    EXPECT_FALSE(fs::exists(level + "/level.draft.txt"));
    EXPECT_TRUE(fs::exists(level + "/wghost.pg"));

    // A folder that never held a proved level saves a draft as before.
    std::string fresh = dir + "/fresh";
    EditorRun first = RunEditorScript(dir, fresh, PlaceBox + Key("S") + Key("ESCAPE"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(fs::exists(fresh + "/level.txt"));
    EXPECT_TRUE(fs::exists(fresh + "/draft.txt"));
    EXPECT_FALSE(fs::exists(fresh + "/level.draft.txt"));
    fs::remove_all(dir);
}

// Saving a proved level keeps each proof at 30, 40 and 60 frames a second only
// while it still wins the level as saved.
TEST(EditorKeep, StaleProofsAtOtherRatesAreRemoved) {
    std::string dir = CopyGameFolder("editor-keep-stale");
    std::string level = ProvedLevel(dir, "proved");
    // A step back and a walk forward wins at 30 and 60 frames a second, with or
    // without the second box; nothing held wins nothing.
    WriteText(level + "/solution30.txt", "1 -\n1 L\n30 R\n");
    WriteText(level + "/solution40.txt", "400 -\n");
    WriteText(level + "/solution60.txt", "1 -\n2 L\n60 R\n");
    // Changed (a box out of the way), proved again and saved.
    std::string s = PlaceBox + Key("P") + "+0 waitregion 0 30 1000 760 120 255 140 0\n" + Key("S") + Key("ESCAPE");
    EditorRun r = RunEditorScript(dir, level, s);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(level + "/solution30.txt"));
    EXPECT_FALSE(fs::exists(level + "/solution40.txt")) << "no win: removed";
    EXPECT_TRUE(fs::exists(level + "/solution60.txt"));
    EXPECT_TRUE(Has(r.out, "removed solution40.txt")) << r.out;
    fs::remove_all(dir);
}

// 'L' starts the game with --from-editor and the window's place; the game so
// started goes to the level's screen with no question from the intro.
TEST(EditorKeep, PlayInGameStartsStraightOnTheLevel) {
    std::string dir = CopyGameFolder("editor-keep-play");
    std::string level = ProvedLevel(dir, "proved");
    // The editor copied beside a stand-in for the game that writes down how it
    // was started.
    std::string bin = dir + "/bin";
    fs::create_directories(bin);
    fs::copy_file(HeadlessEditor, bin + "/headless_editor");
    WriteText(bin + "/zorblat", "#!/bin/sh\necho \"$@\" > '" + dir + "/game-args.txt'\n");
    fs::permissions(bin + "/zorblat", fs::perms::owner_all);
    EditorRun r = RunEditorScript(dir, level, Key("L") + "+100 log waited\n" + Key("ESCAPE"), 20000,
                                  bin + "/headless_editor");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string args = ReadText(dir + "/game-args.txt");
    EXPECT_TRUE(Has(args, "--from-editor")) << args;
    EXPECT_TRUE(Has(args, "--window-at ")) << args;
    EXPECT_TRUE(Has(args, "--level " + level)) << args;

    // The game with --from-editor: the level screen with no click on the intro.
    std::string s = soak::LevelScreenShown + "+1 capture " + dir + "/level-screen.png\n+1 log shown\n" +
                    soak::Click(70, 765);
    RunResult game = RunHeadlessGame(dir, s, 3000, "--from-editor --level " + level);
    EXPECT_EQ(game.exitCode, 0) << game.err;
    EXPECT_TRUE(Has(game.out, "shown")) << game.out;
    fs::remove_all(dir);
}
