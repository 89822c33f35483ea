// The soak run's script, short: it must find every screen it waits for, end
// with "Exit", and leave no GL error behind. The benchmark runs it long and
// prints the memory figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak_script.h"
#include "tests/test_support.h"

TEST(Soak, ShortRunFindsEveryScreenAndLeavesNoGlError) {
    std::string dir = CopyGameFolder("soak");
    RunResult run = RunHeadlessGame(dir, soak::Script(1, 2), 3000);
    ASSERT_EQ(run.exitCode, 0) << run.err << "\n" << run.out;
    std::vector<std::string> errors;
    std::istringstream out(run.out);
    std::string word;
    while (out >> word)
        if (word == "memory") {
            long frame = 0, kb = 0;
            std::string error;
            out >> frame >> kb >> error;
            EXPECT_GT(kb, 0);
            errors.push_back(error);
        }
    EXPECT_EQ(errors, (std::vector<std::string>{"0x0", "0x0"})) << run.out;
    // The menus and attempts left with 'R' and 'Z' count no win and no loss:
    // the 60 counters after the 43 other numbers stay 0.
    std::istringstream settings(ReadText(dir + "/Data/settings.save"));
    std::vector<long> numbers;
    for (long n; settings >> n;) numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 103u);
    for (size_t i = 43; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 0) << "counter " << i;
}

// 'R' held restarts the level a hundred times a second without showing a
// frame; memory must not grow with it (software GL once queued every unshown
// frame: 7 MB a second).
TEST(Soak, HoldingRestartKeepsMemoryFlat) {
    std::string dir = CopyGameFolder("soak-hold-r");
    std::string s = soak::MainMenuShown + soak::Click(500, 150) + soak::PackMenuShown + soak::Click(500, 250) +
                    soak::ListShown + soak::Click(500, 50) + soak::LevelScreenShown + soak::Click(880, 765);
    s += "+20 key R down\n+2000ms key R up\n+5 memory\n+0 key R down\n+8000ms key R up\n+5 memory\n+1 close\n";
    RunResult run = RunHeadlessGameForMemory(dir, s, 5000);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream out(run.out);
    std::vector<long> kb;
    for (std::string word; out >> word;)
        if (word == "memory") {
            long frame = 0, resident = 0;
            std::string error;
            out >> frame >> resident >> error;
            kb.push_back(resident);
        }
    ASSERT_EQ(kb.size(), 2u) << run.out;
    std::printf("resident after 2 s and 10 s of 'R' held: %ld, %ld kB\n", kb[0], kb[1]);
    // (Without the fix the second figure was 55 MB above the first.)
    EXPECT_LT(kb[1] - kb[0], 24 * 1024) << "kB after 2 s and 10 s of 'R' held: " << kb[0] << ", " << kb[1];
}
