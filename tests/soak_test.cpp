// The soak run's script, short: it must find every screen it waits for, end
// with "Exit", and leave no GL error behind. The benchmark runs it long and
// prints the memory figures.
#include <gtest/gtest.h>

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
