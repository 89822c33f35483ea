// The editor's browser of My levels and its command line, through the
// editor's real entry: from an empty save folder a campaign level copied,
// duplicated, renamed (a refused name changing nothing), deleted after its
// question, a new level made and saved, a level exported; --export's bundle
// read back whole, and its refusals and a file given as the level folder
// ending with one line and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process.h"
#include "profile/level_bundle.h"
#include "profile/own_levels.h"
#include "tests/build_paths.h"
#include "tests/editor_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using editor_script::Key;
using editor_script::Type;
using editor_script::ClearField;
using editor_script::EditorShown;

std::string Click(int x, int y) {
    return "+1 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n+0 lbutton down\n+1 lbutton up\n";
}

RunResult RunEditorWith(const std::string& dir, const std::vector<std::string>& args, const std::string& script = "") {
    std::vector<std::string> command = {HeadlessEditor, "--dir", dir, "--max-frames", "20000"};
    command.insert(command.end(), args.begin(), args.end());
    if (!script.empty()) {
        WriteText(dir + "/browser.script", script);
        command.insert(command.end(), {"--script", dir + "/browser.script"});
    }
    RunResult r;
    r.exitCode = RunProgram(command, dir + "/editor.out", dir + "/editor.err");
    r.out = ReadText(dir + "/editor.out");
    r.err = ReadText(dir + "/editor.err");
    return r;
}

int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Pixels of that colour in a rectangle of a capture (y down).
int PixelsOf(const std::string& capture, int x1, int y1, int x2, int y2, int r, int g, int b) {
    Pixels p = ReadCapture(capture);
    if (p.width < x2 || p.height < y2) return -1;
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const unsigned char* px = &p.rgb[(size_t(p.height - 1 - y) * p.width + x) * 3];
            count += px[0] == r && px[1] == g && px[2] == b;
        }
    return count;
}

// A proved level: the first level of the old pack, with a name of its own.
void MakeProvedLevel(const std::string& folder, const std::string& name, const std::string& author) {
    fs::create_directories(folder);
    for (const char* file : {"level.txt", "solution.txt", "wghost.pg"})
        fs::copy_file(std::string(GameDir) + "/Data/levels/ZB1/level1/" + file, folder + "/" + file);
    ASSERT_TRUE(WriteOwnLevelAbout(folder, {name, author}));
}

// The browser's places, as it draws them.
const int ButtonX = 870;
const int NewY = 122, DuplicateY = 238, RenameY = 296, DeleteY = 354, ExportY = 470;
const int YesX = 430, NoX = 570, AnswerY = 420;
const int Hard22X = 780, Hard22Y = 485;  // in the campaign's pick list
int RowY(int row) { return 130 + 26 * row + 13; }

}  // namespace

TEST(EditorBrowser, MakesCopiesRenamesAndDeletesLevelsFromAnEmptySaveFolder) {
    std::string dir = CopyGameFolder("editor-browser", {.noProfile = true, .noPlayerGhosts = true});
    std::string own = dir + "/levels/own";
    auto capture = [&](const std::string& name) { return "+2 capture " + dir + "/" + name + ".bmp\n"; };
    auto keep = [&](const std::string& file, const std::string& as) {
        return "+1 copy levels\\own\\" + file + " " + dir + "/" + as + "\n";
    };

    std::string s = capture("empty");
    // A new level: its name and author typed, made, the editor opened on it;
    // saved there (a draft) and left with Escape, back to the browser.
    s += Click(ButtonX, NewY) + ClearField() + Type("Tower") + Key("0x0D") + Type("Mo") + Key("0x0D") +
         keep("Tower\\about.txt", "new-about.txt") + EditorShown + Key("S") + keep("Tower\\draft.txt", "new-draft.txt") +
         Key("ESCAPE");
    // A campaign level copied from the pick list, then duplicated.
    s += Key("C") + "+1 mouse " + std::to_string(Hard22X) + " " + std::to_string(Hard22Y) + "\n" + capture("campaign");
    s += Click(Hard22X, Hard22Y) + Click(ButtonX, DuplicateY) + capture("duplicated");
    // The copy renamed: a name no system allows is refused with its reason,
    // and Escape leaves the list as it was; then a good name.
    s += "+1 mouse " + std::to_string(ButtonX) + " " + std::to_string(RenameY) + "\n" + capture("before-rename");
    s += Click(ButtonX, RenameY) + ClearField() + Type("con") + capture("rename-typed") + Key("0x0D") +
         capture("rename-refused") + Key("ESCAPE") + capture("rename-escaped");
    s += Key("R") + ClearField() + Type("Ladder-2") + Key("0x0D");
    // "Hard 22 copy" exported; "Tower" deleted: No keeps it, Yes removes it.
    s += Click(100, RowY(0)) + Click(ButtonX, ExportY) + capture("levels");
    s += Click(100, RowY(2)) + Click(ButtonX, DeleteY) + capture("delete-asked") + Click(NoX, AnswerY) +
         keep("Tower\\about.txt", "after-no.txt") + Click(ButtonX, DeleteY) + Click(YesX, AnswerY);
    // A second new level is offered the author typed before; left unsaved,
    // it leaves no folder behind.
    s += Key("N") + ClearField() + Type("Shed") + Key("0x0D") + capture("author-offered") + Key("0x0D") +
         keep("Shed\\about.txt", "shed-about.txt") + Key("ESCAPE") + "+2 close\n";

    RunResult run = RunEditorWith(dir, {}, s);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

    // The new level: about.txt there as the editor opened, then saved.
    EXPECT_EQ(ReadText(dir + "/new-about.txt"), "name Tower\nauthor Mo\n");
    EXPECT_TRUE(fs::exists(dir + "/new-draft.txt"));
    EXPECT_EQ(ReadText(own + "/author.txt"), "Mo\n");
    EXPECT_EQ(ReadText(dir + "/shed-about.txt"), "name Shed\nauthor Mo\n");
    EXPECT_FALSE(fs::exists(own + "/Shed")) << "a new level never saved leaves nothing";
    // The campaign's files, proof and all, under a free name, with no record.
    std::string campaign = std::string(GameDir) + "/Data/levels/ZB_V.R.N/level22";
    for (const char* file : {"level.txt", "solution.txt", "wghost.pg"}) {
        EXPECT_EQ(ReadText(own + "/Hard 22 copy/" + file), ReadText(campaign + "/" + file)) << file;
        EXPECT_EQ(ReadText(own + "/Ladder-2/" + file), ReadText(campaign + "/" + file)) << file;
    }
    EXPECT_TRUE(LevelFolderProved(own + "/Hard 22 copy"));
    EXPECT_FALSE(fs::exists(own + "/Hard 22 copy/record.txt"));
    // The refused name: its reason shown, the list as it was; the good one taken.
    EXPECT_EQ(PixelsOf(dir + "/rename-typed.bmp", 230, 380, 770, 400, 255, 110, 90), 0);
    EXPECT_GT(PixelsOf(dir + "/rename-refused.bmp", 230, 380, 770, 400, 255, 110, 90), 20) << "the reason shows";
    EXPECT_EQ(ReadCapture(dir + "/rename-escaped.bmp").rgb, ReadCapture(dir + "/before-rename.bmp").rgb);
    EXPECT_EQ(ReadText(own + "/Ladder-2/about.txt"), "name Ladder-2\nauthor\n");
    EXPECT_FALSE(fs::exists(own + "/Hard 22 copy 2"));
    // Exported; No kept "Tower", Yes removed it.
    LevelBundle shared;
    std::string why;
    ASSERT_TRUE(ReadBundle(ReadText(dir + "/levels/shared/Hard 22 copy.zlevel"), shared, why)) << why;
    EXPECT_EQ(shared.name, "Hard 22 copy");
    EXPECT_EQ(ReadText(dir + "/after-no.txt"), "name Tower\nauthor Mo\n");
    EXPECT_FALSE(fs::exists(own + "/Tower"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(own))
        if (entry.is_directory()) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Hard 22 copy", "Ladder-2"}));
    fs::remove_all(dir);
}

TEST(EditorBrowser, ExportWritesABundleThatReadsBackAndRefusesWithOneLine) {
    std::string dir = CopyGameFolder("editor-export", {.noProfile = true, .noPlayerGhosts = true});
    std::string tower = dir + "/mine/Tower";
    MakeProvedLevel(tower, "Tower of Boxes", "Mo");
    std::string out = dir + "/out/tower.zlevel";
    fs::create_directories(dir + "/out");

    RunResult ok = RunEditorWith(dir, {"--export", tower, out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(Lines(ok.out), 1) << ok.out;
    LevelBundle read, expected;
    std::string why;
    ASSERT_TRUE(ReadBundle(ReadText(out), read, why)) << why;
    ASSERT_TRUE(BundleFromFolder(tower, expected, why)) << why;
    EXPECT_EQ(read.name, "Tower of Boxes");
    EXPECT_EQ(read.author, "Mo");
    EXPECT_EQ(read.levelText, expected.levelText);
    EXPECT_EQ(read.proofText, expected.proofText);
    EXPECT_EQ(read.levelText, ReadText(tower + "/level.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/out"), fs::directory_iterator{}), 1) << "no temporary left";

    std::string draft = dir + "/mine/Draft";
    MakeProvedLevel(draft, "Draft", "");
    WriteText(draft + "/draft.txt", "not proved\n");
    const struct {
        const char* what;
        std::string folder, file;
    } refusals[] = {
        {"a draft", draft, dir + "/out/draft.zlevel"},
        {"a missing folder", dir + "/mine/none", dir + "/out/none.zlevel"},
        {"a file as the folder", tower + "/level.txt", dir + "/out/file.zlevel"},
        {"a file that cannot be written", tower, dir + "/no/such/folder/t.zlevel"},
    };
    for (const auto& r : refusals) {
        RunResult refused = RunEditorWith(dir, {"--export", r.folder, r.file});
        EXPECT_EQ(refused.exitCode, 1) << r.what;
        EXPECT_EQ(Lines(refused.err), 1) << r.what << ": " << refused.err;
        EXPECT_EQ(refused.out, "") << r.what;
        EXPECT_FALSE(fs::exists(r.file)) << r.what;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/out"), fs::directory_iterator{}), 1);

    // A file where a level folder belongs: a message and no window.
    RunResult file = RunEditorWith(dir, {"--level", tower + "/level.txt"}, "+0 capture " + dir + "/window.bmp\n");
    EXPECT_EQ(file.exitCode, 2);
    EXPECT_EQ(file.err, tower + "/level.txt is a file; give a level folder, or no argument for My levels\n");
    EXPECT_FALSE(fs::exists(dir + "/window.bmp")) << "no window opened";
    fs::remove_all(dir);
}

TEST(EditorBrowser, TheEditorExportsASavedProvedLevelAndItsCode) {
    std::string dir = CopyGameFolder("editor-export-key", {.noProfile = true, .noPlayerGhosts = true});
    std::string tower = dir + "/levels/own/Tower";
    MakeProvedLevel(tower, "Tower", "Mo");
    std::string shared = dir + "/levels/shared/Tower.zlevel";

    // Changed and not saved: it says to save first, and writes nothing (the
    // close then asks about the change: Discard).
    RunResult unsaved =
        RunEditorWith(dir, {"--level", tower},
                      EditorShown + Key("X") + Key("O") + "+2 printclipboard\n+1 close\n" + Key("D"));
    ASSERT_EQ(unsaved.exitCode, 0) << unsaved.err;
    EXPECT_FALSE(fs::exists(shared));

    RunResult run = RunEditorWith(dir, {"--level", tower}, EditorShown + Key("O") + "+2 printclipboard\n+1 key ESCAPE down\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    LevelBundle file, code;
    std::string why;
    ASSERT_TRUE(ReadBundle(ReadText(shared), file, why)) << why;
    size_t at = run.out.find("clipboard ");
    ASSERT_NE(at, std::string::npos) << run.out;
    std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    ASSERT_TRUE(ReadBundleCode(line.substr(line.find(' ', 10) + 1), code, why)) << why << line;
    EXPECT_EQ(code.name, "Tower");
    EXPECT_EQ(code.author, "Mo");
    EXPECT_EQ(code.levelText, file.levelText);
    EXPECT_EQ(code.proofText, file.proofText);
    fs::remove_all(dir);
}
