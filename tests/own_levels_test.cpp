// The player's own levels on disk: their folder, their name and record files,
// the list "My levels" shows, and the copies, renames and deletes the level
// browser makes, none of which may leave a level half-made or lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/level_folder.h"
#include "profile/own_levels.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the test from a folder of its own: the player's files go there.
struct InScratch {
    fs::path before = fs::current_path();
    std::string dir;
    explicit InScratch(const std::string& tag) : dir(MakeScratchDir(tag)) { fs::current_path(dir); }
    ~InScratch() { fs::current_path(before); }
};

void MakeLevel(const std::string& folder, bool proved) {
    fs::create_directories(folder);
    WriteText(folder + "/level.txt", "0 0\n80 710\n1\n0 1000 760\n");
    if (proved) WriteText(folder + "/solution.txt", "17 R\n6 RU\n");
    else WriteText(folder + "/draft.txt", "not proved\n");
}

}  // namespace

TEST(OwnLevels, AboutAndRecordGoBothWaysAndDamageReadsAsEmpty) {
    InScratch scratch("own_files");
    std::string folder = scratch.dir + "/Tower";
    MakeLevel(folder, true);
    OwnLevelAbout about;
    EXPECT_FALSE(ReadOwnLevelAbout(folder, about));
    EXPECT_EQ(about.name, "Tower");  // the folder's name when there is no file
    ASSERT_TRUE(WriteOwnLevelAbout(folder, {"Tower of Boxes", "Mo"}));
    EXPECT_EQ(ReadText(folder + "/about.txt"), "name Tower of Boxes\nauthor Mo\n");
    ASSERT_TRUE(ReadOwnLevelAbout(folder, about));
    EXPECT_EQ(about.author, "Mo");

    ASSERT_TRUE(WriteOwnLevelRecord(folder, {3, 7, 12.5}));
    EXPECT_EQ(ReadText(folder + "/record.txt"), "wins 3\nlosses 7\nbest 12.500\n");
    OwnLevelRecord record = ReadOwnLevelRecord(folder);
    EXPECT_EQ(record.wins, 3);
    EXPECT_EQ(record.losses, 7);
    EXPECT_DOUBLE_EQ(record.best, 12.5);

    for (const char* damaged : {"wins -3\nlosses x\nbest nan\n", "wins 99999999999\n", "\x01\x02", ""}) {
        WriteText(folder + "/record.txt", damaged);
        OwnLevelRecord read = ReadOwnLevelRecord(folder);
        EXPECT_EQ(read.wins, 0) << damaged;
        EXPECT_EQ(read.losses, 0) << damaged;
        EXPECT_EQ(read.best, 0) << damaged;
    }
    WriteText(folder + "/about.txt", "name ../../etc\nauthor " + std::string(80, 'a') + "\n");
    EXPECT_FALSE(ReadOwnLevelAbout(folder, about));
    EXPECT_EQ(about.name, "Tower");
    EXPECT_EQ(about.author, "");
}

TEST(OwnLevels, ListedByNameWithTheirStateAndFreeNamesFound) {
    InScratch scratch("own_list");
    EXPECT_TRUE(ListOwnLevels().empty());
    MakeLevel(OwnLevelFolder("beta"), true);
    MakeLevel(OwnLevelFolder("Alpha"), false);
    fs::create_directories(OwnLevelFolder("empty"));  // no level file: not a level
    WriteOwnLevelRecord(OwnLevelFolder("beta"), {1, 0, 9});
    std::vector<OwnLevel> levels = ListOwnLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].about.name, "Alpha");
    EXPECT_FALSE(levels[0].proved);
    EXPECT_EQ(levels[1].about.name, "beta");
    EXPECT_TRUE(levels[1].proved);
    EXPECT_TRUE(levels[1].passed());

    EXPECT_EQ(FreeOwnLevelName("Gamma"), "Gamma");
    EXPECT_EQ(FreeOwnLevelName("BETA"), "BETA 2");  // one folder on Windows
    EXPECT_EQ(FreeOwnLevelName("a/b"), "level");
    MakeLevel(OwnLevelFolder(std::string(32, 'x')), true);
    EXPECT_EQ(FreeOwnLevelName(std::string(32, 'x')), std::string(30, 'x') + " 2");
}

TEST(OwnLevels, CopyRenameAndDeleteLeaveNothingHalfMade) {
    InScratch scratch("own_edit");
    std::string campaign = scratch.dir + "/campaign/level3";
    MakeLevel(campaign, true);
    WriteText(campaign + "/ghost.pg", "the player's own ghost stays behind");
    std::string why;
    ASSERT_TRUE(CopyLevelFiles(campaign, OwnLevelFolder("Copy"), why)) << why;
    EXPECT_TRUE(fs::exists(OwnLevelFolder("Copy") + "/solution.txt"));
    EXPECT_FALSE(fs::exists(OwnLevelFolder("Copy") + "/ghost.pg"));
    EXPECT_FALSE(CopyLevelFiles(campaign, OwnLevelFolder("Copy"), why));  // never over a level
    EXPECT_FALSE(CopyLevelFiles(scratch.dir + "/nothing", OwnLevelFolder("Other"), why));
    EXPECT_FALSE(fs::exists(OwnLevelFolder("Other")));

    ASSERT_TRUE(RenameOwnLevel("Copy", "copy", why)) << why;  // a change of case alone
    OwnLevelAbout about;
    ASSERT_TRUE(ReadOwnLevelAbout(OwnLevelFolder("copy"), about));
    EXPECT_EQ(about.name, "copy");
    MakeLevel(OwnLevelFolder("Taken"), true);
    EXPECT_FALSE(RenameOwnLevel("copy", "Taken", why));
    EXPECT_FALSE(RenameOwnLevel("copy", "a:b", why));
    EXPECT_TRUE(fs::exists(OwnLevelFolder("copy") + "/level.txt"));

    LevelBundle bundle;
    ASSERT_TRUE(BundleFromFolder(OwnLevelFolder("copy"), bundle, why)) << why;
    EXPECT_EQ(bundle.name, "copy");
    MakeLevel(OwnLevelFolder("Draft"), false);
    EXPECT_FALSE(BundleFromFolder(OwnLevelFolder("Draft"), bundle, why));
    EXPECT_NE(why.find("not proved"), std::string::npos);

    ASSERT_TRUE(DeleteOwnLevel("copy", why)) << why;
    EXPECT_FALSE(fs::exists(OwnLevelFolder("copy")));
    EXPECT_FALSE(DeleteOwnLevel("copy", why));
    EXPECT_FALSE(DeleteOwnLevel("", why));
}

// difficulty.txt: written and read back, kept by a rename and a copy,
// removed when the measure is dropped, and read as no measure when any of
// its words is unsound.
TEST(OwnLevels, TheMeasureGoesBothWaysAndDamageReadsAsNone) {
    InScratch scratch("own_measure");
    std::string folder = OwnLevelFolder("Gap");
    MakeLevel(folder, true);
    EXPECT_FALSE(ReadOwnLevelMeasure(folder).known);
    ASSERT_TRUE(WriteOwnLevelMeasure(folder, OwnLevelMeasure{true, 71.66, "Medium", 4, 0.19}));
    EXPECT_EQ(ReadText(folder + "/difficulty.txt"), "difficulty 71.7 Medium 4 0.190\n");
    std::string why;
    ASSERT_TRUE(RenameOwnLevel("Gap", "Gap two", why)) << why;
    ASSERT_TRUE(CopyLevelFiles(OwnLevelFolder("Gap two"), OwnLevelFolder("Gap three"), why)) << why;
    for (const char* name : {"Gap two", "Gap three"}) {
        OwnLevelMeasure m = ReadOwnLevelMeasure(OwnLevelFolder(name));
        EXPECT_TRUE(m.known) << name;
        EXPECT_NEAR(m.score, 71.7, 1e-9) << name;
        EXPECT_EQ(m.group, "Medium") << name;
        EXPECT_EQ(m.frameExact, 4) << name;
        EXPECT_NEAR(m.threeShift, 0.19, 1e-9) << name;
    }
    // Dropped (an unproved save), the file goes.
    ASSERT_TRUE(WriteOwnLevelMeasure(OwnLevelFolder("Gap two"), OwnLevelMeasure{}));
    EXPECT_FALSE(fs::exists(OwnLevelFolder("Gap two") + "/difficulty.txt"));

    // CR LF, and words past the four, left for later kinds of the line.
    std::string path = OwnLevelFolder("Gap three") + "/difficulty.txt";
    WriteText(path, "difficulty 12.5 Easy 0 1.000 more\r\n");
    EXPECT_TRUE(ReadOwnLevelMeasure(OwnLevelFolder("Gap three")).known);
    for (const char* damaged : {"", "difficulty", "difficulty 12.5 Easy 0", "score 12.5 Easy 0 0.5",
                                "difficulty x Easy 0 0.5", "difficulty 12.5 Ea-sy 0 0.5", "difficulty 12.5 Easy -1 0.5",
                                "difficulty 12.5 Easy 0 1.5", "difficulty nan Easy 0 0.5", "difficulty 1e9 Easy 0 0.5",
                                "difficulty 12.5 Easy 0 inf"}) {
        WriteText(path, std::string(damaged) + "\n");
        EXPECT_FALSE(ReadOwnLevelMeasure(OwnLevelFolder("Gap three")).known) << damaged;
    }
}
