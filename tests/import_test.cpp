// "zorblat --import <file>" through the real entry (the headless harness): a
// shared level is taken into My levels only when it is whole, the game can
// start it, its proof wins it and no held key set does; every refusal is one
// line on standard error and leaves the player's files as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "platform/process.h"
#include "profile/level_bundle.h"
#include "proof/inputs.h"
#include "proof/level_share.h"
#include "proof/replay.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "world/ghost.h"

namespace fs = std::filesystem;

namespace {

std::string PackLevel(const char* file) { return ReadText(std::string(SourceDir) + "/levels/ZB1/level1/" + file); }

// A bundle of the old pack's first level, proved by its stored solution.
LevelBundle GoodBundle(const std::string& name = "Tower of Boxes") {
    return NormalizedBundle(LevelBundle{name, "Mo", PackLevel("level.txt"), PackLevel("solution.txt")});
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(entry.path(), dir).string();
        files[rel] = entry.is_regular_file() ? ReadText(entry.path().string()) : "<folder>";
    }
    return files;
}

// headless_game --import with its outputs kept outside the game folder.
RunResult RunImport(const std::string& game, const std::vector<std::string>& args) {
    std::string out = MakeScratchDir("import-out");
    std::vector<std::string> arguments = {HeadlessGame, "--dir", game};
    arguments.insert(arguments.end(), args.begin(), args.end());
    RunResult r;
    r.exitCode = RunProgram(arguments, out + "/out", out + "/err");
    r.out = ReadText(out + "/out");
    r.err = ReadText(out + "/err");
    return r;
}

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// The world ghost the editor's save writes for a level folder's proof.
std::string EditorGhost(const std::string& folder) {
    Level level;
    EXPECT_TRUE(ReadLevel(folder, level));
    InputSequence inputs;
    std::string why;
    EXPECT_TRUE(ParseInputs(ReadText(folder + "/solution.txt"), inputs, why)) << why;
    RunReport run;
    PlayInputs(level, ProofPacing, inputs, 0, run);
    return FormatGhostSamples(run.samples);
}

}  // namespace

TEST(ImportCommand, BadInputIsRefusedWithOneLineAndNothingWritten) {
    std::string game = CopyGameFolder("import-bad", {.noPlayerGhosts = true});
    std::string files = MakeScratchDir("import-files");
    auto file = [&](const std::string& name, const std::string& text) {
        WriteText(files + "/" + name, text);
        return files + "/" + name;
    };
    LevelBundle good = GoodBundle();
    std::string goodText = FormatBundle(good);
    std::string damaged = goodText;
    damaged[damaged.find("0 0")] = '9';  // the CRC no longer matches
    LevelBundle notWinning = good;
    notWinning.proofText = "10 -\n";
    // An open floor with the exit to the right: holding Right wins it.
    LevelBundle heldWins = good;
    heldWins.levelText = "0 0\n100 710\n1\n0\n0\n0\n0\n0 1000 760\n700 710\n";
    heldWins.proofText = "400 R\n";
    LevelBundle cutShort = good;
    cutShort.levelText = "0 0\n100 710\n5\n";  // counts with nothing after them
    LevelBundle tooLong = good;
    tooLong.proofText = "179999 -\n10 R\n";  // over an hour of frames
    LevelBundle pathName = good;
    pathName.name = "../Tower";
    LevelBundle foreignName = good;
    foreignName.name = "T\xc3\xbcrm";
    std::string code = BundleCode(good);
    std::string damagedCode = code;
    damagedCode[10] = damagedCode[10] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        const char* says;  // in the one line on standard error
    };
    const std::vector<Case> cases = {
        {"no such file", {"--import", files + "/missing.zlevel"}, 1, "no such file"},
        {"damaged file", {"--import", file("damaged.zlevel", damaged)}, 1, ""},
        {"damaged code", {"--import", file("damaged.txt", damagedCode)}, 1, ""},
        {"not a level at all", {"--import", file("notes.txt", "hello\n")}, 1, "not a shared level"},
        {"huge file", {"--import", file("huge.zlevel", std::string(300000, '7'))}, 1, "too large"},
        {"counts past the limits", {"--import", file("long.zlevel", FormatBundle(tooLong))}, 1, ""},
        {"path characters in the name", {"--import", file("path.zlevel", FormatBundle(pathName))}, 1, ""},
        {"non-ASCII name", {"--import", file("foreign.zlevel", FormatBundle(foreignName))}, 1, ""},
        {"a proof that does not win", {"--import", file("lose.zlevel", FormatBundle(notWinning))}, 1, "does not win"},
        {"held keys win", {"--import", file("held.zlevel", FormatBundle(heldWins))}, 1, "holding R"},
        {"a level the game cannot start", {"--import", file("short.zlevel", FormatBundle(cutShort))}, 1, "damaged"},
        {"no file named", {"--import"}, 2, ""},
    };
    auto before = Snapshot(game);
    for (const Case& c : cases) {
        RunResult r = RunImport(game, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_TRUE(Snapshot(game) == before) << c.what << ": the game folder changed";
    }
}

TEST(ImportCommand, AGoodLevelIsWrittenWholeWithTheGhostOfItsProof) {
    std::string game = CopyGameFolder("import-good", {.noPlayerGhosts = true});
    std::string files = MakeScratchDir("import-good-files");
    std::string path = files + "/tower.zlevel";
    WriteText(path, FormatBundle(GoodBundle()));
    RunResult r = RunImport(game, {"--import", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string folder = game + "/levels/own/Tower of Boxes";
    EXPECT_EQ(Lines(r.out), 1u);
    EXPECT_NE(r.out.find("Tower of Boxes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(folder), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadText(folder + "/level.txt"), GoodBundle().levelText);
    EXPECT_EQ(ReadText(folder + "/solution.txt"), GoodBundle().proofText);
    EXPECT_EQ(ReadText(folder + "/about.txt"), "name Tower of Boxes\nauthor Mo\n");
    // Recorded from the replay, as the editor's save records it.
    EXPECT_EQ(ReadText(folder + "/wghost.pg"), EditorGhost(folder));
    EXPECT_EQ(ReadText(folder + "/wghost.pg"), ReadText(std::string(SourceDir) + "/levels/ZB1/level1/wghost.pg"));
    // Nothing half-made is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(game + "/levels/own")) ++entries;
    EXPECT_EQ(entries, 1u);

    // The same level again changes nothing; a different level of that name is
    // kept beside it under a free name.
    auto before = Snapshot(game);
    r = RunImport(game, {"--import", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("already in My levels"), std::string::npos) << r.err;
    EXPECT_TRUE(Snapshot(game) == before);
    LevelBundle other = GoodBundle();
    other.levelText = ReadText(std::string(SourceDir) + "/levels/ZB1/level2/level.txt");
    other.proofText = ReadText(std::string(SourceDir) + "/levels/ZB1/level2/solution.txt");
    WriteText(files + "/other.zlevel", FormatBundle(NormalizedBundle(other)));
    r = RunImport(game, {"--import", files + "/other.zlevel"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Tower of Boxes 2"), std::string::npos) << r.out;
    EXPECT_EQ(ReadText(game + "/levels/own/Tower of Boxes 2/about.txt"), "name Tower of Boxes 2\nauthor Mo\n");
    EXPECT_EQ(ReadText(folder + "/level.txt"), GoodBundle().levelText);
}

// The menu's choices on a clashing name, in this process: asking writes
// nothing; replacing puts the new level whole in the old one's place.
TEST(ImportBundle, AClashAsksAndAReplaceTakesTheOldLevelsPlace) {
    fs::path before = fs::current_path();
    std::string dir = MakeScratchDir("import-replace");
    fs::current_path(dir);  // the player's files go here
    LevelBundle first = GoodBundle("Tower");
    LevelBundle second = first;
    second.levelText = ReadText(std::string(SourceDir) + "/levels/ZB1/level2/level.txt");
    second.proofText = ReadText(std::string(SourceDir) + "/levels/ZB1/level2/solution.txt");
    second = NormalizedBundle(second);
    ASSERT_EQ(ImportBundle(first, NameClash::Ask).kind, ImportKind::Imported);
    std::string folder = dir + "/levels/own/Tower";
    WriteText(folder + "/record.txt", "wins 4\nlosses 2\nbest 9.000\n");
    auto kept = Snapshot(dir);

    EXPECT_EQ(ImportBundle(first, NameClash::Replace).kind, ImportKind::Already);
    ImportOutcome asked = ImportBundle(second, NameClash::Ask);
    EXPECT_EQ(asked.kind, ImportKind::Clash);
    EXPECT_TRUE(Snapshot(dir) == kept);

    ImportOutcome replaced = ImportBundle(second, NameClash::Replace);
    EXPECT_EQ(replaced.kind, ImportKind::Imported) << replaced.message;
    EXPECT_EQ(ReadText(folder + "/level.txt"), second.levelText);
    EXPECT_FALSE(fs::exists(folder + "/record.txt"));  // the old level's record went with it
    EXPECT_EQ(ReadText(folder + "/wghost.pg"), EditorGhost(folder));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir + "/levels/own")) ++entries;
    EXPECT_EQ(entries, 1u);
    fs::current_path(before);
}
