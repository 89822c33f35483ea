// The quick look at whether a level can be won at all: it never refuses a
// level of the campaign, and it refuses levels that clearly cannot be won,
// saying why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proof/reach.h"
#include "proof/replay.h"
#include "tests/build_paths.h"

namespace {

std::unique_ptr<Level> FromText(const std::string& text) {
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    std::string problems;
    EXPECT_TRUE(ParseLevelText(*level, text.data(), text.size(), problems)) << problems;
    level->playerX = level->startX;
    level->playerY = level->startY;
    return level;
}

}  // namespace

TEST(Reach, NeverRefusesACampaignLevel) {
    int levels = 0;
    for (int i = 1; i <= 30; ++i) {
        std::string folder = std::string(SourceDir) + "/levels/" +
                             (i <= 6 ? "ZB1/level" + std::to_string(i) : "ZB_V.R.N/level" + std::to_string(i - 6));
        auto level = std::make_unique<Level>();
        ASSERT_TRUE(ReadLevel(folder, *level)) << folder;
        ReachVerdict verdict = CheckReach(*level);
        EXPECT_FALSE(verdict.impossible) << folder << ": " << verdict.why;
        ++levels;
    }
    EXPECT_EQ(levels, 30);
}

TEST(Reach, RefusesLevelsThatCannotBeWon) {
    struct Case {
        const char* name;
        const char* text;
        const char* why;  // "" when the level may be won
    };
    const Case cases[] = {
        // A floor, the exit behind a wall from the top of the screen to the floor.
        {"exit walled off", "0 0\n100 710\n1\n1\n0\n0\n0\n0 1000 760\n700 0 800\n800 710\n",
         "the exit cannot be reached from the start"},
        // The same wall, but the level wraps across: round the other way.
        {"walled off, wrapping", "1 0\n100 710\n1\n1\n0\n0\n0\n0 1000 760\n700 0 800\n800 710\n", ""},
        // A box hanging high over an empty floor.
        {"box out of reach", "0 0\n100 710\n1\n0\n0\n1\n0\n0 1000 760\n500 200\n800 710\n",
         "box 1 can never be touched"},
        // The same box over a strong trampoline: reached.
        {"box over a trampoline", "0 0\n100 710\n1\n0\n0\n1\n1\n0 1000 760\n500 200\n450 600 750 1200\n800 710\n", ""},
        // The exit hanging high over the floor's end, nothing to climb.
        {"exit out of reach", "0 0\n100 710\n1\n0\n0\n0\n0\n0 600 760\n800 400\n",
         "the exit cannot be reached from the start"},
        // Wrapping down: off the floor's end, out at the bottom, in at the top,
        // falling past the exit.
        {"exit out of reach, wrapping down", "0 1\n100 710\n1\n0\n0\n0\n0\n0 600 760\n800 400\n", ""},
    };
    for (const Case& c : cases) {
        ReachVerdict verdict = CheckReach(*FromText(c.text));
        EXPECT_EQ(verdict.impossible, *c.why != 0) << c.name << ": " << verdict.why;
        EXPECT_EQ(verdict.why, c.why) << c.name;
    }
}

// The measured rises that the look leaves room above: a jump of a few punk
// heights, a stronger trampoline throwing higher.
TEST(Reach, MeasuresTheHighestJumpAndBounces) {
    EXPECT_GT(HighestJump(), 50);
    EXPECT_LT(HighestJump(), 400);
    EXPECT_GT(HighestBounce(800), HighestBounce(400));
    EXPECT_GT(HighestBounce(400), 0);
}
