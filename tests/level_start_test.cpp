// A level whose file cannot be read does not start: the level screen says
// which file and goes back to the list, and nothing is counted or saved. A
// damaged but readable level plays what could be read. Through the real entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;
using soak::LevelScreenShown;
using soak::ListShown;
using soak::MainMenuShown;
using soak::PackMenuShown;

// Spoils five level files in one copied game folder, plays them in a single headless run and
// checks its output, error text and saved files. One script opens the levels in turn from the same
// list and tags each outcome with a log line that the later checks search for. SettingsNumbers
// turns the saved profile into integers and stops at the first token that is not one, so its size
// has to be checked before an index is trusted.
std::vector<long> SettingsNumbers(const std::string& path) {
    std::istringstream in(ReadText(path));
    std::vector<long> numbers;
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

}  // namespace

TEST(LevelStart, UnreadableLevelsDoNotStartAndDamagedOnesPlay) {
    std::string dir = CopyGameFolder("level-start");
    std::string easy = dir + "/Data/levels/ZB_V.R.N/level";
    struct Case {
        int level;
        const char* what;
        bool starts;
    } cases[] = {
        {1, "missing", false},
        {2, "empty", false},
        {3, "words, no number", false},
        {4, "cut in half", true},
        {5, "counts far past 100", true},
    };
    fs::remove(easy + "1/level.txt");
    WriteText(easy + "2/level.txt", "");
    WriteText(easy + "3/level.txt", "no level here\r\n\t\n");
    std::string four = ReadText(easy + "4/level.txt");
    WriteText(easy + "4/level.txt", four.substr(0, four.size() / 2));
    // After the flags and the start come only four of the five counts: 999999, -5, 100000 and 7.
    WriteText(easy + "5/level.txt", "0 0\n100 700\n999999\n-5\n100000\n7\n");

    std::string s = MainMenuShown + Click(500, 150) + PackMenuShown + Click(500, 250) + ListShown;
    for (const Case& c : cases) {
        // The rows are 100 apart from y 50, so level 3 is clicked at 250.
        s += Click(500, 50 + 100 * (c.level - 1)) + LevelScreenShown + Click(880, 765);
        // A played level is left with Z and lands on the pack menu, so the list is opened again.
        // Both branches must end on the list, where the next click goes.
        if (c.starts)
            s += "+30 log played " + std::to_string(c.level) + "\n+1 key Z down\n+1 key Z up\n" + PackMenuShown +
                 Click(500, 250) + ListShown;
        else
            s += ListShown + "+1 log back " + std::to_string(c.level) + "\n";
    }
    s += Click(70, 765) + PackMenuShown + Click(70, 765) + MainMenuShown + "+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 30000);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = "\"data\\levels\\ZB_V.R.N\\level" + std::to_string(c.level) + "\\level.txt\"";
        std::string said = "Zorblat: This level cannot be played: " + file;
        // Checks both ways: the message must be there for levels 1 to 3 and absent for 4 and 5.
        EXPECT_EQ(r.err.find(said) != std::string::npos, !c.starts) << r.err;
        std::string logged = std::string(c.starts ? "played " : "back ") + std::to_string(c.level) + "\n";
        EXPECT_NE(r.out.find(logged), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(easy + std::to_string(c.level) + "/ghost.pg"));
    }
    EXPECT_NE(r.err.find("level1\\level.txt\" cannot be read"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("level2\\level.txt\" holds no level"), std::string::npos) << r.err;
    // No win or loss anywhere: the 60 counters after the 43 other numbers stay 0.
    std::vector<long> numbers = SettingsNumbers(dir + "/Data/settings.save");
    // With any other size, index 43 might not be the first counter.
    ASSERT_EQ(numbers.size(), 103u);
    for (size_t i = 43; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 0) << "counter " << i;
}
