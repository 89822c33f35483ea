// The player's files survive a game killed at any moment: the real program
// entry plays a level that ends at once, again and again (with 'R' held, every
// result screen starts the next attempt), and is killed with SIGKILL at a
// random moment among its win or loss screens. Afterwards "settings.save" and
// the level's "ghost.pg" must read whole and hold either what was there before
// a save or what that save wrote, never a mix or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "profile/settings.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "world/ghost.h"

namespace fs = std::filesystem;

namespace {

// Each test kills the game this many times; a round takes several seconds,
// most of them the intro. Under AddressSanitizer every round takes about twice
// as long, and a fifth of the kills keeps each test within its time limit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SANITIZED_BUILD)
constexpr int KillsPerTest = 10;
#else
constexpr int KillsPerTest = 50;
#endif

// A kill comes this long, at most, after the first result screen has saved:
// soon, within the first few milliseconds, where the win screen writes the
// ghost, or late, anywhere among the next screens.
constexpr int SoonKillUs = 5000;
constexpr int LatestKillUs = 250000;

// The third level of the new pack's "Easy" list, the one the script plays.
const char* const LevelFolder = "Data/levels/ZB_V.R.N/level3";
constexpr int PlayedLevel = 3;

// The player starts on the exit of a level without boxes: won at once.
const char* const WonAtOnce = "0 0\n500 600\n1 0 0 0 0\n0 1000 650\n500 600\n";
// The player starts in a guard's catch zone: lost at once.
const char* const LostAtOnce = "0 0\n500 600\n1 0 1 0 0\n0 1000 650\n500 600 0 1000\n900 100\n";

// A stored run far slower than any win, so the first win of every run of the
// game writes its own ghost over it.
const char* const SlowGhost = "0.500000 100 600 70 \n999.000000 120 600 0 \n";

// The intro, then "Play" on the main menu, "Easy" (whose list opens with the
// third tile under the still held button), "Play" on the level screen; then
// 'R' held, so each result screen ends at once and the same level starts
// again. The intro is "Fast Loading" with each of its frames taking a second
// of game time, so the fire thins to its fewest sparks within ten frames:
// the game starts 50 times a test, and the fire frames are not what it looks
// at. Back at the main menu a present takes the harness's usual millisecond.
std::string HoldRestartScript() {
    const std::string press = "+0 lbutton down\n+1 lbutton up\n";
    return "0 waitpixel 610 555 150 150 150\n+0 step 1000\n+1 mouse 750 580\n+1 lbutton down\n+1 lbutton up\n"
           "+0 waitpixel 404 629 150 150 150\n+0 step 1\n+1 mouse 500 150\n" + press + "+2 mouse 500 250\n" + press +
           "+0 waitpixel 784 744 150 150 150\n+1 mouse 880 765\n" + press + "+1 key R down\n";
}

bool AllGhosts(int, int) { return true; }

// The profile the game starts each round from: counters of every level set,
// no level passed yet.
Settings StartProfile() {
    Settings s;
    SetStartValues(s);
    s.lightingMode = 3;
    s.skin = 2;
    s.ghostTransparency = 150;
    s.hairColour = {10, 20, 30};
    for (int i = 0; i < OldPackLevels; ++i) {
        s.oldPackWins[i] = 10 + i;
        s.oldPackLosses[i] = 20 + i;
    }
    for (int i = 0; i < NewPackLevels; ++i) {
        s.newPackWins[i] = 30 + i;
        s.newPackLosses[i] = 60 + i;
    }
    return s;
}

// Empty when the loaded profile is one the game may have written: the start
// profile with only the played level's passed flag and counters moved on by
// the result screens of one run. Otherwise what differs.
std::string NotAWrittenState(const Settings& got, const Settings& start, bool won) {
    Settings expected = start;
    const int i = PlayedLevel - 1;
    if (won) {
        expected.newPackPassed[i] = got.newPackWins[i] > start.newPackWins[i];
        expected.newPackWins[i] = std::max(got.newPackWins[i], start.newPackWins[i]);
    } else {
        expected.newPackLosses[i] = std::max(got.newPackLosses[i], start.newPackLosses[i]);
    }
    std::string diff;
    auto check = [&](bool same, const char* what) {
        if (!same) diff += std::string(what) + " ";
    };
    check(got.lightingMode == expected.lightingMode, "lightingMode");
    check(got.skin == expected.skin, "skin");
    check(got.ghostShown == expected.ghostShown, "ghostShown");
    check(got.ghostTransparency == expected.ghostTransparency, "ghostTransparency");
    check(std::memcmp(&got.hairColour, &expected.hairColour, sizeof(Colour)) == 0, "hairColour");
    check(std::memcmp(got.oldPackPassed, expected.oldPackPassed, sizeof got.oldPackPassed) == 0, "oldPackPassed");
    check(std::memcmp(got.newPackPassed, expected.newPackPassed, sizeof got.newPackPassed) == 0, "newPackPassed");
    check(std::memcmp(got.oldPackWins, expected.oldPackWins, sizeof got.oldPackWins) == 0, "oldPackWins");
    check(std::memcmp(got.oldPackLosses, expected.oldPackLosses, sizeof got.oldPackLosses) == 0, "oldPackLosses");
    check(std::memcmp(got.newPackWins, expected.newPackWins, sizeof got.newPackWins) == 0, "newPackWins");
    check(std::memcmp(got.newPackLosses, expected.newPackLosses, sizeof got.newPackLosses) == 0, "newPackLosses");
    return diff;
}

// The game in a child process whose id we keep, to kill it.
pid_t StartGame(const std::string& dir, const std::string& scriptPath) {
    std::string out = dir + "/run.out", err = dir + "/run.err";
    pid_t pid = fork();
    if (pid != 0) return pid;
    FILE* o = std::freopen(out.c_str(), "w", stdout);
    FILE* e = std::freopen(err.c_str(), "w", stderr);
    if (!o || !e) _exit(126);
    execl(HeadlessGame, "headless_game", "--dir", dir.c_str(), "--script", scriptPath.c_str(), "--intro", "manual",
          "--max-frames", "2000000", static_cast<char*>(nullptr));
    _exit(127);
}

// The count of result screens the saved profile shows, or -1 while the file
// does not read whole.
int SavedScreens(const std::string& dir, const Settings& start, bool won) {
    Settings s;
    SetStartValues(s);
    if (ParseSettingsText(ReadText(dir + "/Data/settings.save"), s, AllGhosts) != SettingsFileNumbers) return -1;
    const int i = PlayedLevel - 1;
    return won ? s.newPackWins[i] - start.newPackWins[i] : s.newPackLosses[i] - start.newPackLosses[i];
}

// Waits until the profile shows at least `screens` result screens; false when
// the game ended or the time ran out first.
bool WaitForScreens(pid_t pid, const std::string& dir, const Settings& start, bool won, int screens,
                    std::string& why) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < until) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            why = "the game ended by itself (status " + std::to_string(status) + "): " + ReadText(dir + "/run.err");
            return false;
        }
        if (SavedScreens(dir, start, won) >= screens) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    why = "no result screen within three minutes: " + ReadText(dir + "/run.err");
    return false;
}

void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
}

// The half-made saves beside the player's files, as paths from the game folder.
std::vector<std::string> Leftovers(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& folder : {std::string("Data"), std::string(LevelFolder)})
        for (const auto& entry : fs::directory_iterator(dir + "/" + folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(folder + "/" + entry.path().filename().string());
    return found;
}

void KillOnResultScreens(bool won, bool soon) {
    std::string dir = CopyGameFolder(won ? "killwin" : "killloss");
    WriteText(dir + "/" + LevelFolder + "/level.txt", won ? WonAtOnce : LostAtOnce);
    std::string ghostPath = dir + "/" + LevelFolder + "/ghost.pg";
    std::string scriptPath = dir + "/input.script";
    WriteText(scriptPath, HoldRestartScript());
    const Settings start = StartProfile();
    const std::string startText = FormatSettingsText(start);

    // The run a win stores is the same every time under the headless clock:
    // take it from one run of the game left to win a few times.
    std::string newGhost;
    if (won) {
        WriteText(dir + "/Data/settings.save", startText);
        WriteText(ghostPath, SlowGhost);
        pid_t pid = StartGame(dir, scriptPath);
        std::string why;
        bool ok = WaitForScreens(pid, dir, start, won, 3, why);
        Kill(pid);
        ASSERT_TRUE(ok) << why;
        newGhost = ReadText(ghostPath);
        std::vector<GhostFrame> samples;
        ASSERT_TRUE(ParseGhostText(newGhost.data(), newGhost.size(), samples)) << newGhost;
        ASSERT_FALSE(samples.empty());
        ASSERT_LT(samples.back().time, 999.0f) << newGhost;
    }

    std::mt19937 random((won ? 13 : 31) + (soon ? 0 : 100));
    int oldGhosts = 0, mostScreens = 0;
    std::set<std::string> leftovers;
    for (int round = 0; round < KillsPerTest; ++round) {
        WriteText(dir + "/Data/settings.save", startText);
        if (won) WriteText(ghostPath, SlowGhost);
        pid_t pid = StartGame(dir, scriptPath);
        std::string why;
        bool ok = WaitForScreens(pid, dir, start, won, 1, why);
        if (ok) std::this_thread::sleep_for(std::chrono::microseconds(random() % (soon ? SoonKillUs : LatestKillUs)));
        Kill(pid);
        ASSERT_TRUE(ok) << "round " << round << ": " << why;

        std::string text = ReadText(dir + "/Data/settings.save");
        Settings got;
        SetStartValues(got);
        ASSERT_EQ(ParseSettingsText(text, got, AllGhosts), SettingsFileNumbers) << "round " << round << ":\n" << text;
        ASSERT_EQ(NotAWrittenState(got, start, won), "") << "round " << round << ":\n" << text;
        mostScreens = std::max(mostScreens, SavedScreens(dir, start, won));
        if (won) {
            std::string ghost = ReadText(ghostPath);
            ASSERT_TRUE(ghost == SlowGhost || ghost == newGhost) << "round " << round << ":\n" << ghost;
            oldGhosts += ghost == SlowGhost;
        } else {
            ASSERT_FALSE(fs::exists(ghostPath)) << "a loss writes no ghost";
        }
        for (const std::string& name : Leftovers(dir)) leftovers.insert(name);
    }
    std::printf("%d %s kills; at most %d result screens before a kill; %d half-made saves left behind; "
                "%d kept the old ghost\n",
                KillsPerTest, soon ? "soon" : "late", mostScreens, int(leftovers.size()), oldGhosts);

    // Each start of the game saves the profile, clearing the half-made
    // profiles of the games killed before it: only the last one's may be left.
    std::vector<std::string> left = Leftovers(dir);
    EXPECT_LE(std::count_if(left.begin(), left.end(),
                            [](const std::string& name) { return name.find("settings.save") != std::string::npos; }),
              1);
    // The next saves of both files clear the rest and write them whole.
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    EXPECT_TRUE(SaveSettings(start));
    if (won) {
        std::vector<GhostFrame> samples;
        LoadGhostSamples((std::string(LevelFolder) + "/ghost.pg").c_str(), samples);
        EXPECT_TRUE(WriteGhostFile((std::string(LevelFolder) + "/ghost.pg").c_str(), samples));
    }
    fs::current_path(previous);
    EXPECT_EQ(Leftovers(dir), std::vector<std::string>{});
    Settings saved;
    SetStartValues(saved);
    EXPECT_EQ(ParseSettingsText(ReadText(dir + "/Data/settings.save"), saved, AllGhosts), SettingsFileNumbers);
    EXPECT_EQ(NotAWrittenState(saved, start, won), "");
    fs::remove_all(dir);
}

}  // namespace

TEST(CrashSafety, KilledJustAfterAWinScreenSaves) { KillOnResultScreens(true, true); }

TEST(CrashSafety, KilledAmongWinScreens) { KillOnResultScreens(true, false); }

TEST(CrashSafety, KilledJustAfterALossScreenSaves) { KillOnResultScreens(false, true); }

TEST(CrashSafety, KilledAmongLossScreens) { KillOnResultScreens(false, false); }
