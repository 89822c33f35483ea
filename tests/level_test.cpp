// Reading "level.txt": the layout, and damaged files that must not crash.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/test_support.h"
#include "world/level.h"

namespace {

// Feeds level text to ParseLevelText and checks the fields it fills, from sound layouts to counts
// out of range, missing numbers and words in place of numbers. The text runs flags, start, five
// counts, the platforms, walls, guards, boxes and trampolines, then the exit, so a right value
// late in the text shows that the reader kept its place. This Parse hands back the result and the
// problems for damaged input; the shorter one expects a whole level. The last test goes through
// LoadLevelObjects and a real file.
std::unique_ptr<Level> Parse(const std::string& text, bool& whole, std::string& problems) {
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    whole = ParseLevelText(*level, text.data(), text.size(), problems);
    return level;
}

// A text that is not whole fails the test but does not end it, so the caller still gets the level
// to check.
std::unique_ptr<Level> Parse(const std::string& text) {
    bool whole;
    std::string problems;
    auto level = Parse(text, whole, problems);
    EXPECT_TRUE(whole) << problems;
    return level;
}

}  // namespace

TEST(LevelFile, ReadsEveryTableInOrder) {
    auto level = Parse(
        "1 0\n"
        "120 650\n"
        "2\n1\n1\n2\n1\n"
        "0 1000 750\n300 500 600\n"
        "480 500 700\n"
        "400 550 300 700\n"
        "350 720\n610 580\n"
        "100 250 740 80\n"
        "900 700\n");
    EXPECT_TRUE(level->wrapX);
    EXPECT_FALSE(level->wrapY);
    EXPECT_EQ(level->startX, 120);
    EXPECT_EQ(level->startY, 650);
    ASSERT_EQ(level->platformCount, 2);
    EXPECT_EQ(level->platforms[1].x1, 300);
    EXPECT_EQ(level->platforms[1].x2, 500);
    EXPECT_EQ(level->platforms[1].y, 600);
    ASSERT_EQ(level->wallCount, 1);
    EXPECT_EQ(level->walls[0].x, 480);
    EXPECT_EQ(level->walls[0].y1, 500);
    EXPECT_EQ(level->walls[0].y2, 700);
    ASSERT_EQ(level->guardCount, 1);
    EXPECT_EQ(level->guards[0].x, 400);
    EXPECT_EQ(level->guards[0].y, 550);
    EXPECT_EQ(level->guards[0].minX, 300);
    EXPECT_EQ(level->guards[0].maxX, 700);
    // The text gives a guard four numbers and no speed, so -10 has to come from the level code.
    EXPECT_EQ(level->guards[0].speed, -10);
    ASSERT_EQ(level->boxCount, 2);
    EXPECT_EQ(level->boxes[1].x, 610);
    EXPECT_EQ(level->boxes[1].y, 580);
    EXPECT_FALSE(level->boxes[1].burning);
    ASSERT_EQ(level->trampolineCount, 1);
    // Written x1, x2, y, strength: each number lands in its own field.
    EXPECT_EQ(level->trampolines[0].y, 740);
    EXPECT_EQ(level->trampolines[0].x1, 100);
    EXPECT_EQ(level->trampolines[0].x2, 250);
    EXPECT_EQ(level->trampolines[0].strength, 80);
    EXPECT_EQ(level->exitX, 900);
    EXPECT_EQ(level->exitY, 700);
}

TEST(LevelFile, AllCountsZeroLeaveOnlyTheExit) {
    // Five zero counts follow the start 10 20, so 640 and 480 are already the exit.
    auto level = Parse("0 0 10 20 0 0 0 0 0 640 480   anything after the exit is ignored");
    EXPECT_EQ(level->platformCount + level->wallCount + level->guardCount + level->boxCount +
                  level->trampolineCount,
              0);
    EXPECT_EQ(level->exitX, 640);
    EXPECT_EQ(level->exitY, 480);
}

TEST(LevelFile, OnlyAWrapFlagOfExactlyOneIsOn) {
    struct Case {
        const char* flags;
        bool x, y;
    } cases[] = {{"1 1", true, true}, {"2 1", false, true}, {"1 -1", true, false}, {"0 2", false, false}};
    for (const Case& c : cases) {
        auto level = Parse(std::string(c.flags) + " 0 0 0 0 0 0 0 5 5");
        EXPECT_EQ(level->wrapX, c.x) << c.flags;
        EXPECT_EQ(level->wrapY, c.y) << c.flags;
    }
}

TEST(LevelFile, GuardsMayHaveFractions) {
    // The third count is the guards'. The exit of 5 shows that each fraction was taken as one
    // number.
    auto level = Parse("0 0 0 0 0 0 1 0 0 100.5 200.25 50.75 300 5 5");
    EXPECT_FLOAT_EQ(level->guards[0].x, 100.5f);
    EXPECT_FLOAT_EQ(level->guards[0].y, 200.25f);
    EXPECT_FLOAT_EQ(level->guards[0].minX, 50.75f);
    EXPECT_FLOAT_EQ(level->guards[0].maxX, 300);
    EXPECT_EQ(level->exitX, 5);
}

TEST(LevelFile, CountOf101KeepsOneHundredAndTheRestInStep) {
    std::string text = "0 0 0 0 101 1 0 0 0 ";
    // Platform i is written as i, i + 10, 400. The reader keeps 0 to 99 but must still consume the
    // last one, or its 100 would be taken for the wall's x, which has to be 77.
    for (int i = 0; i < 101; ++i) text += std::to_string(i) + " " + std::to_string(i + 10) + " 400\n";
    text += "77 100 200\n 640 480";
    bool whole;
    std::string problems;
    auto level = Parse(text, whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_NE(problems.find("platform count"), std::string::npos) << problems;
    EXPECT_EQ(level->platformCount, 100);
    EXPECT_EQ(level->platforms[99].x1, 99);
    ASSERT_EQ(level->wallCount, 1);
    EXPECT_EQ(level->walls[0].x, 77);
    EXPECT_EQ(level->exitX, 640);
}

TEST(LevelFile, NegativeOrHugeCountsReadNothing) {
    bool whole;
    std::string problems;
    // A count of -1 becomes 0 and consumes nothing, so 77 100 200 is still the wall and 640 480
    // the exit.
    auto level = Parse("0 0 0 0 -1 1 0 0 0 77 100 200 640 480", whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_EQ(level->platformCount, 0);
    EXPECT_EQ(level->walls[0].x, 77);
    EXPECT_EQ(level->exitX, 640);
    // The guard count is held at 100 although the numbers of just one guard follow.
    level = Parse("0 0 0 0 0 0 2000000000 0 0 1 2 3 4", whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_EQ(level->guardCount, 100);
}

TEST(LevelFile, MissingAndMalformedNumbersReadAsZero) {
    bool whole;
    std::string problems;
    // Cut off in the middle of the second platform.
    auto level = Parse("0 0 120 650 2 0 0 0 0 10 20 30 40", whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_NE(problems.find("missing"), std::string::npos) << problems;
    EXPECT_EQ(level->platformCount, 2);
    // Platform 2 gets 40 as its x1 before the text ends; what is missing reads as 0, while the
    // count stays 2.
    EXPECT_EQ(level->platforms[1].x1, 40);
    EXPECT_EQ(level->platforms[1].x2, 0);
    EXPECT_EQ(level->exitX, 0);

    // A token that is no plain decimal number reads as 0 but still uses up its place: "x1" is the
    // start x, "nan" the platform's x2 and "0x40" the exit x, so 650 and 30 reach their own
    // fields.
    level = Parse("0 0 x1 650 1 0 0 0 0 10 nan 30 0x40 9e99", whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_EQ(level->startX, 0);
    EXPECT_EQ(level->startY, 650);
    EXPECT_EQ(level->platforms[0].x2, 0);
    EXPECT_EQ(level->platforms[0].y, 30);
    EXPECT_EQ(level->exitX, 0);
    EXPECT_EQ(level->exitY, 1000000000) << "held within a billion";

    level = Parse("", whole, problems);
    EXPECT_FALSE(whole);
    EXPECT_EQ(level->platformCount, 0);
}

TEST(LevelFile, LoadingPlacesThePlayerAndReportsADamagedFile) {
    std::string dir = MakeScratchDir("levelfile");
    WriteText(dir + "/level.txt", "0 0 120 650 1 0 0 1 0 0 1000 750 300 700 900");
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    // Traces of earlier play that loading must clear, even when it returns false.
    level->boxes[0].burning = true;
    level->burningBoxes = 3;
    level->playerVX = 5;
    EXPECT_FALSE(LoadLevelObjects(*level, dir.c_str())) << "the exit y is missing";
    EXPECT_EQ(level->playerX, 120);
    EXPECT_EQ(level->playerY, 650);
    EXPECT_EQ(level->playerVX, 0);
    EXPECT_EQ(level->burningBoxes, 0);
    EXPECT_FALSE(level->boxes[0].burning);
    EXPECT_EQ(level->exitX, 900);

    // The level loaded just before had one box; a failed load must not leave it behind.
    EXPECT_FALSE(LoadLevelObjects(*level, (dir + "/no such level").c_str()));
    EXPECT_EQ(level->boxCount, 0);
}
