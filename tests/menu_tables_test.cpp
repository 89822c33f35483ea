// The menus' rules that need no window: the statistics and the punk
// coefficient, the level screen's lines and paths, and the level lists.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "menus/info_screens.h"
#include "menus/level_screen.h"
#include "menus/pack_menu.h"
#include "profile/settings.h"
#include "tests/test_support.h"
#include "world/ghost.h"

namespace {

// Hands each test a Settings of its own, so counters changed in one test never reach another. The
// tests below count on its start values: counters at 0, no level passed and a ghost transparency
// of 100, which shows as 39%.
Settings StartSettings() {
    Settings s;
    SetStartValues(s);
    return s;
}

// The expected numbers follow wins / (losses + 1) * 100 with the fraction cut off. The added 1
// keeps a player without losses from dividing by zero: 1 win and 0 losses give 100, while 7 wins
// and 9 losses give 7/10, so 70. The status line is chosen from that coefficient alone.
TEST(Statistics, PunkCoefficientAndStatus) {
    struct Case {
        long long wins, losses, coefficient;
        const char* status;
    } cases[] = {
        {0, 0, 0, "Your status - emo"},
        {1, 0, 100, "Your status - Vexdal"},
        {1, 1, 50, "Your status - punk"},
        {7, 9, 70, "Your status - Vexdal"},
        {1, 3, 25, "Your status - pro"},
        {1, 19, 5, "Your status - gamer"},
        // The rounded quotient lands just below 0.53, so the product truncates to 52.
        {53, 99, 52, "Your status - punk"},
        {0, 1000, 0, "Your status - emo"},
    };
    for (const Case& c : cases) {
        long long k = PunkCoefficient(c.wins, c.losses);
        EXPECT_EQ(k, c.coefficient) << c.wins << "/" << c.losses;
        EXPECT_STREQ(StatusLine(k), c.status) << c.wins << "/" << c.losses;
    }
}

// The pairs sit on both sides of each threshold: 5, 25, 50 and 70 are the first values of their
// status. Negative values fall into the lowest status and the highest one has no upper limit.
TEST(Statistics, StatusBoundaries) {
    struct Case {
        long long k;
        const char* status;
    } cases[] = {{-3, "emo"}, {4, "emo"}, {5, "gamer"}, {24, "gamer"}, {25, "pro"},
                 {49, "pro"}, {50, "punk"}, {69, "punk"}, {70, "Vexdal"}, {100000, "Vexdal"}};
    for (const Case& c : cases) EXPECT_EQ(std::string(StatusLine(c.k)), std::string("Your status - ") + c.status) << c.k;
}

// The counters are spread over both packs and over the first and last new level, so a loop that
// stops short or misses a pack changes a sum: wins are 2 + 3 + 5 = 10, losses 1 + 4 + 4 = 9.
TEST(Statistics, SumsBothPacksAndCountsFlagsAlone) {
    Settings s = StartSettings();
    s.oldPackWins[0] = 2;
    s.oldPackWins[5] = 3;
    s.newPackWins[23] = 5;
    s.oldPackLosses[2] = 1;
    s.newPackLosses[0] = 4;
    s.newPackLosses[16] = 4;
    // A passed flag counts even when the level's wins counter is 0.
    s.oldPackPassed[1] = true;
    s.newPackPassed[0] = true;
    s.newPackPassed[23] = true;
    Statistics st = ComputeStatistics(s);
    EXPECT_EQ(st.allWins, 10);
    EXPECT_EQ(st.allLosses, 9);
    EXPECT_EQ(st.oldPassed, 1);
    EXPECT_EQ(st.newPassed, 2);
    // 10 wins over 9 + 1 losses is exactly 1, so 100%, which lies in the range of the top status.
    EXPECT_EQ(st.coefficient, 100);

    char lines[StatisticsLineCount][StatisticsLineSize];
    FormatStatisticsLines(st, lines);
    // The texts are compared letter by letter, so the spelling on the screen is part of what is
    // held fixed here.
    EXPECT_STREQ(lines[0], "All wins - 10");
    EXPECT_STREQ(lines[1], "All loses - 9");
    EXPECT_STREQ(lines[2], "Old levels passed - 1/6");
    EXPECT_STREQ(lines[3], "New levels passed - 2/24");
    EXPECT_STREQ(lines[4], "Punk koeficient - 100%");
    EXPECT_STREQ(lines[5], "Your status - Vexdal");
}

TEST(Statistics, DamagedCountersNeitherOverflowNorDivideByZero) {
    Settings s = StartSettings();
    // Two such counters already exceed an int, so the sums have to be made in 64 bits.
    for (int i = 0; i < NewPackLevels; ++i) s.newPackWins[i] = INT_MAX;
    Statistics full = ComputeStatistics(s);
    EXPECT_EQ(full.allWins, 24LL * INT_MAX);
    // Without losses the divisor is 1, so the coefficient is the sum times 100. That is about
    // 5.15e12, which a double still holds exactly.
    EXPECT_EQ(full.coefficient, 2400LL * INT_MAX);

    // Losses summing to -1 would make the divisor 0.
    s = StartSettings();
    s.oldPackWins[0] = 5;
    s.oldPackLosses[0] = -1;
    Statistics damaged = ComputeStatistics(s);
    EXPECT_EQ(damaged.allLosses, -1);
    // Losses + 1 would be 0 here; the expected 500 is 5 wins over a divisor of 1, times 100.
    EXPECT_EQ(damaged.coefficient, 500);
}

TEST(LevelScreenText, LinesFromSettingsAndTimes) {
    Settings s = StartSettings();
    s.currentPack = 2;
    s.currentLevel = 17;
    // Levels count from 1 and the counters from 0, so level 17 uses index 16.
    s.newPackWins[16] = 3;
    s.newPackLosses[16] = 4;
    s.oldPackWins[5] = 99;  // the old pack's level 6 must not show for new-pack levels
    LevelScreenText t;
    // Times lose their fraction and are not rounded: 12.9 shows as 12. The transparency is the
    // start value 100 as a share of 255, about 39.2%.
    FormatLevelScreenText(s, 1000000.0, 12.9, true, t);
    EXPECT_STREQ(t.title, "Level 17");
    EXPECT_STREQ(t.wins, "Wins - 3");
    EXPECT_STREQ(t.losses, "Loses - 4");
    EXPECT_STREQ(t.worldTime, "World time - 1000000 sec");
    EXPECT_STREQ(t.yourTime, "Your time - 12 sec");
    EXPECT_STREQ(t.transparency, "Ghost transparensy - 39%");
    EXPECT_STREQ(t.punkCaption, "Your punk is -");

    // With the passed flag false the own time is ignored, although 12.9 is still handed in. The
    // same text struct is filled again, so each call has to overwrite the earlier lines.
    FormatLevelScreenText(s, 33.99, 12.9, false, t);
    EXPECT_STREQ(t.yourTime, "Level not Passed");
    EXPECT_STREQ(t.worldTime, "World time - 33 sec");

    // Pack 1 turns to the old pack's counters: level 6 reads index 5, the 99 set above.
    s.currentPack = 1;
    s.currentLevel = 6;
    FormatLevelScreenText(s, 0, 0, true, t);
    EXPECT_STREQ(t.wins, "Wins - 99");
}

// The percentage is alpha / 255: 128 gives 50.2, shown as 50, and the two ends give exactly 0 and
// 100.
TEST(LevelScreenText, Transparency) {
    struct Case {
        int alpha;
        const char* line;
    } cases[] = {{100, "Ghost transparensy - 39%"}, {255, "Ghost transparensy - 100%"}, {0, "Ghost transparensy - 0%"},
                 {128, "Ghost transparensy - 50%"}};
    Settings s = StartSettings();
    LevelScreenText t;
    for (const Case& c : cases) {
        s.ghostTransparency = (unsigned char)c.alpha;
        FormatLevelScreenText(s, 0, 0, false, t);
        EXPECT_STREQ(t.transparency, c.line);
    }
}

// Levels 0, 7 and 25 would index just before or just past their pack's counters. Since every real
// counter holds 7, clamping to the nearest level or reading the other pack would show 7 and not 0.
TEST(LevelScreenText, LevelOutsideItsPackShowsNoCounters) {
    struct Case {
        int pack, level;
    } cases[] = {{1, 0}, {1, 7}, {2, 25}, {0, -3}, {3, 100500}};
    Settings s = StartSettings();
    for (int i = 0; i < OldPackLevels; ++i) s.oldPackWins[i] = 7;
    for (int i = 0; i < NewPackLevels; ++i) s.newPackWins[i] = 7;
    LevelScreenText t;
    for (const Case& c : cases) {
        s.currentPack = c.pack;
        s.currentLevel = c.level;
        FormatLevelScreenText(s, 0, 0, false, t);
        EXPECT_STREQ(t.wins, "Wins - 0") << c.pack << " " << c.level;
    }
}

TEST(LevelScreenText, PathsByPack) {
    struct Case {
        int pack, level;
        const char *world, *own, *folder;
    } cases[] = {
        {1, 3, "Data\\levels\\ZB1\\level3\\wghost.pg", "Data\\levels\\ZB1\\level3\\ghost.pg", "data\\levels\\ZB1\\level3"},
        {2, 17, "Data\\levels\\ZB_V.R.N\\level17\\wghost.pg", "Data\\levels\\ZB_V.R.N\\level17\\ghost.pg",
         "data\\levels\\ZB_V.R.N\\level17"},
        // Every pack but the old one is the new pack.
        {0, 5, "Data\\levels\\ZB_V.R.N\\level5\\wghost.pg", "Data\\levels\\ZB_V.R.N\\level5\\ghost.pg",
         "data\\levels\\ZB_V.R.N\\level5"},
    };
    // The comparison is exact, so the backslashes and the difference between "Data" in the ghost
    // paths and "data" in the folder count as well.
    for (const Case& c : cases) {
        LevelPaths p;
        MakeLevelPaths(c.pack, c.level, p);
        EXPECT_STREQ(p.worldGhost, c.world);
        EXPECT_STREQ(p.ownGhost, c.own);
        EXPECT_STREQ(p.folder, c.folder);
    }
}

TEST(LevelScreenText, GhostFileTimeIsTheLastSample) {
    std::string dir = MakeScratchDir("ghosttime");
    std::string two = dir + "/two.pg", empty = dir + "/empty.pg";
    WriteText(two, "0.500000 10 20 0 \n12.900000 30 40 5 \n");
    WriteText(empty, "");
    // The sample's time passes through a float before it becomes a double, so the expected value
    // is the float nearest to 12.9, about 12.8999996, and not the double 12.9.
    EXPECT_DOUBLE_EQ(GhostFileTime(two.c_str()), double(12.9f));
    // A ghost without samples and a ghost that does not exist give the same time, 1000000 seconds,
    // so callers need no separate error value.
    EXPECT_EQ(GhostFileTime(empty.c_str()), 1000000.0);
    EXPECT_EQ(GhostFileTime((dir + "/missing.pg").c_str()), 1000000.0);
    std::filesystem::remove_all(dir);
}

TEST(LevelLists, TilesMapToLevelsOfTheirPack) {
    struct Case {
        int list;
        const char* label;
        int tiles, pack, firstLevel, lastLevel;
    } cases[] = {{0, "Zorblat1", 6, 1, 1, 6}, {1, "Easy", 8, 2, 1, 8}, {2, "Medium", 8, 2, 9, 16},
                 {3, "Hard", 8, 2, 17, 24}};
    // The first and the last tile pin the whole mapping, first level plus tile index: the last
    // tile of "Hard" is 17 + 7 = 24.
    for (const Case& c : cases) {
        const LevelList& l = LevelLists[c.list];
        EXPECT_STREQ(l.label, c.label);
        EXPECT_EQ(l.tiles, c.tiles);
        EXPECT_EQ(l.pack, c.pack);
        EXPECT_EQ(TileLevel(l, 0), c.firstLevel);
        EXPECT_EQ(TileLevel(l, l.tiles - 1), c.lastLevel);
    }
}

// A tile shows its level number until that level is passed in the list's own pack. Passing level 1
// of the old pack leaves tile 0 of "Easy" at 1, and passing level 17 leaves its neighbours 16 and
// 18 alone.
TEST(LevelLists, PassedFlagsOfTheRightPack) {
    Settings s = StartSettings();
    s.oldPackPassed[0] = true;
    s.newPackPassed[16] = true;
    EXPECT_EQ(TileShownNumber(s, LevelLists[0], 0), PassedShownNumber);
    EXPECT_EQ(TileShownNumber(s, LevelLists[1], 0), 1);
    EXPECT_EQ(TileShownNumber(s, LevelLists[3], 0), PassedShownNumber);
    EXPECT_EQ(TileShownNumber(s, LevelLists[3], 1), 18);
    EXPECT_EQ(TileShownNumber(s, LevelLists[2], 7), 16);

    char text[32];
    int dx = 0;
    // dx is the caption's distance from the tile's left edge: on a tile at x = 400, "PASSED"
    // starts at 435 and a "level - N" caption at 450.
    FormatTileCaption(PassedShownNumber, text, sizeof text, dx);
    EXPECT_STREQ(text, "PASSED");
    EXPECT_EQ(dx, 35);
    FormatTileCaption(17, text, sizeof text, dx);
    EXPECT_STREQ(text, "level - 17");
    EXPECT_EQ(dx, 50);
}

}  // namespace
