// Where each level's record lives in the profile, and which levels have none
// (a level folder played on its own keeps no wins or losses).
#include <gtest/gtest.h>

#include "profile/level_slot.h"

// Each case pairs a slot with the exact addresses its lookups must return, taken from one local
// Settings, so a shifted index or a mixed-up pack shows as a different pointer. Level numbers
// count from 1 and the arrays from 0: old pack level 6 is index 5, and level 7 must give null.
// Slots with a record are then written through the pointers and read back by value.
TEST(LevelSlots, EachLevelHasItsOwnRecordAndOthersNone) {
    Settings s{};
    struct Case {
        LevelSlot slot;
        bool *passed;
        int *wins, *losses;
    } cases[] = {
        {{OldPack, 1}, &s.oldPackPassed[0], &s.oldPackWins[0], &s.oldPackLosses[0]},
        {{OldPack, 6}, &s.oldPackPassed[5], &s.oldPackWins[5], &s.oldPackLosses[5]},
        {{NewPack, 1}, &s.newPackPassed[0], &s.newPackWins[0], &s.newPackLosses[0]},
        {{NewPack, 24}, &s.newPackPassed[23], &s.newPackWins[23], &s.newPackLosses[23]},
        {{OldPack, 7}, nullptr, nullptr, nullptr},
        {{NewPack, 0}, nullptr, nullptr, nullptr},
        {{NewPack, 25}, nullptr, nullptr, nullptr},
        {{0, 3}, nullptr, nullptr, nullptr},  // a level folder outside the packs
        {{3, 3}, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.slot.pack << " level " << c.slot.number);
        EXPECT_EQ(PassedFlag(s, c.slot), c.passed);
        EXPECT_EQ(WinCounter(s, c.slot), c.wins);
        EXPECT_EQ(LossCounter(s, c.slot), c.losses);
        EXPECT_EQ(InPack(c.slot), c.passed != nullptr);
        // The writes go straight into the Settings; 7 and 9 differ so that swapped counters fail.
        if (c.wins) {
            *c.wins = 7;
            *c.losses = 9;
            *c.passed = true;
            EXPECT_EQ(LevelWins(s, c.slot), 7);
            EXPECT_EQ(LevelLosses(s, c.slot), 9);
            EXPECT_TRUE(LevelPassed(s, c.slot));
        } else {
            // Without a record these readers must answer 0 and false, not follow the null pointer.
            EXPECT_EQ(LevelWins(s, c.slot), 0);
            EXPECT_FALSE(LevelPassed(s, c.slot));
        }
    }
    EXPECT_EQ(OwnGhostIn("data\\levels\\ZB1\\level3"), "data\\levels\\ZB1\\level3\\ghost.pg");
    EXPECT_EQ(LevelTextIn("my levels\\tower"), "my levels\\tower\\level.txt");
}
