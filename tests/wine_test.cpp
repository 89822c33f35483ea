// The Windows build, played under Wine beside the Linux one: the same script
// through the real entry gives the same profile, ghost and pictures; a game
// folder that cannot be written saves under %APPDATA% and loses nothing; the
// damaged-file table holds for the Windows readers. scripts/wine_check.sh
// builds the Windows game, starts an X server and Wine's prefix, and runs
// these with ZORBLAT_WINDOWS_BUILD set; elsewhere they are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "profile/settings.h"
#include "render/image_io.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

const char* const Wine = "/usr/bin/wine";

std::string WindowsBuild() {
    const char* dir = std::getenv("ZORBLAT_WINDOWS_BUILD");
    return dir ? dir : "";
}

#define REQUIRE_WINDOWS_BUILD()                                                     \
    if (WindowsBuild().empty()) GTEST_SKIP() << "no Windows build (scripts/wine_check.sh runs these)"

// Wine shows the Linux file system as drive Z:.
std::string OnZ(const std::string& path) { return "Z:" + path; }

// The keys of level 1's stored solution, pressing the level screen's "Play"
// first; a capture of the level's first frame goes after the keys of that frame.
std::string SolutionKeys(const std::string& capture) {
    std::string keys = CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                                     "/levels/ZB_V.R.N/level1' --first-frame 0 --after '+0 lbutton down'");
    size_t firstFrameEnd = 0;
    while (keys.compare(firstFrameEnd, 3, "+0 ") == 0) firstFrameEnd = keys.find('\n', firstFrameEnd) + 1;
    keys.insert(firstFrameEnd, "+0 capture " + capture + "\n");
    return keys;
}

const std::string ResultScreenShown = "+0 waitregion 100 260 900 440 143 73 73 0\n";

// From the main menu to level 1, won with its stored solution, and "Exit";
// the pictures and the player's files go to `out`.
std::string Session(const std::string& out) {
    std::string s = soak::MainMenuShown + "+0 capture " + out + "/menu.bmp\n";
    s += Click(500, 150) + soak::PackMenuShown + Click(500, 250) + soak::ListShown + Click(500, 50) +
         soak::LevelScreenShown + "+2 capture " + out + "/level-screen.bmp\n";
    s += "+1 mouse 880 765\n" + SolutionKeys(out + "/level1.bmp") + "+1 lbutton up\n";
    s += ResultScreenShown + "+1 capture " + out + "/win.bmp\n";
    s += "+0 copy Data\\settings.save " + out + "/settings.save\n";
    s += "+0 copy Data\\levels\\ZB_V.R.N\\level1\\ghost.pg " + out + "/ghost.pg\n";
    s += "+1 key Z down\n+1 key Z up\n" + soak::PackMenuShown + Click(70, 765) + soak::MainMenuShown;
    s += "+1 mouse 500 650\n+0 lbutton down\n";
    return s;
}

// A fresh copy of a game folder: no profile and no player's ghosts.
std::string FreshCopy(const std::string& from, const std::string& tag) {
    return CopyGameFolder(tag, {.noProfile = true, .noPlayerGhosts = true, .from = from});
}

// Runs the Windows harness under Wine in `dir`; with readOnly, the game
// folder is mounted read-only for the run (in a mount namespace of its own,
// with a Wine server of its own, since the server is the one that opens files).
RunResult RunUnderWine(const std::string& dir, const std::string& script, bool readOnly = false) {
    WriteText(dir + "/input.script", script);
    std::vector<std::string> wine = {Wine, OnZ(WindowsBuild() + "/headless_game.exe"), "--dir", OnZ(dir),
                                     "--script", OnZ(dir + "/input.script"), "--max-frames", "20000"};
    std::vector<std::string> arguments;
    if (readOnly) {
        RunProgram({"/usr/bin/wineserver", "-k"}, "/dev/null", "/dev/null");
        RunProgram({"/usr/bin/wineserver", "-w"}, "/dev/null", "/dev/null");
        // Exit code 90: the machine refuses the namespace or the mount (a
        // chroot, a container). Wine keeps its prefix to the user who made it,
        // so the run cannot move to an unprivileged player instead.
        arguments = {"/bin/sh", "-c",
                     "unshare -m /bin/sh -c 'exit 0' 2>/dev/null || exit 90; exec unshare -m /bin/sh -c "
                     "'mount --bind -o ro \"$0\" \"$0\" || exit 90; \"$@\"; code=$?; wineserver -w; exit $code' \"$0\" \"$@\"",
                     dir};
    }
    arguments.insert(arguments.end(), wine.begin(), wine.end());
    std::string outDir = MakeScratchDir("wine-output");
    RunResult result;
    result.exitCode = RunProgram(arguments, outDir + "/out", outDir + "/err");
    result.out = ReadText(outDir + "/out");
    result.err = ReadText(outDir + "/err");
    return result;
}

std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// The settings file with its pass flags (random numbers whose parity is the
// flag) replaced by the flag itself: what must match between two systems
// whose random generators differ.
std::string SettingsWithoutParityNumbers(const std::string& text) {
    std::istringstream lines(WithoutCarriageReturns(text));
    std::string line, out;
    int number = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            bool flag = number >= 13 && number < 43;
            out += flag ? (std::atol(word.c_str()) % 2 ? "odd" : "even") : word;
            out += ' ';
            ++number;
        }
        out += '\n';
    }
    return out;
}

// Pixels whose colour differs by more than `level` in some channel.
long PixelsApart(const Pixels& a, const Pixels& b, int level) {
    long apart = 0;
    for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > level;
        apart += differs;
    }
    return apart;
}

std::string AppDataSaves() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix) return "";
    std::error_code ec;
    for (const auto& user : fs::directory_iterator(std::string(prefix) + "/drive_c/users", ec)) {
        fs::path roaming = user.path() / "AppData" / "Roaming";
        if (fs::is_directory(roaming)) return (roaming / "zorblat").string();
    }
    return "";
}

}  // namespace

// The same session on Linux and under Wine: exit code 0 on both, the same
// profile but for the random parity numbers and the line ends, the same
// ghost, and the same pictures within a small tolerance.
TEST(Wine, SessionMatchesTheLinuxGame) {
    REQUIRE_WINDOWS_BUILD();
    std::string linuxDir = FreshCopy(GameDir, "wine-linux");
    std::string linuxOut = MakeScratchDir("wine-linux-out");
    RunResult linuxRun = RunHeadlessGame(linuxDir, Session(linuxOut), 20000);
    ASSERT_EQ(linuxRun.exitCode, 0) << linuxRun.err;

    std::string windowsDir = FreshCopy(WindowsBuild() + "/game", "wine-windows");
    std::string windowsOut = MakeScratchDir("wine-windows-out");
    // The harness clicks through the intro's "Cool Fire" first, on both.
    RunResult wineRun = RunUnderWine(windowsDir, Session(windowsOut));
    ASSERT_EQ(wineRun.exitCode, 0) << wineRun.err;

    std::string windowsSettings = ReadText(windowsOut + "/settings.save");
    EXPECT_NE(windowsSettings.find("\r\n"), std::string::npos) << "text mode on Windows writes CR LF";
    EXPECT_EQ(SettingsWithoutParityNumbers(windowsSettings), SettingsWithoutParityNumbers(ReadText(linuxOut + "/settings.save")));
    std::string windowsGhost = ReadText(windowsOut + "/ghost.pg");
    EXPECT_GT(windowsGhost.size(), 100u);
    EXPECT_EQ(WithoutCarriageReturns(windowsGhost), ReadText(linuxOut + "/ghost.pg"));

    // FreeType rasterises the same glyphs on both; llvmpipe may round a
    // blended edge differently, so a pixel may be off by a few levels, and a
    // few hundred (under 0.05 % of the picture) by more.
    for (const char* name : {"menu.bmp", "level-screen.bmp", "level1.bmp", "win.bmp"}) {
        Pixels onLinux = ReadCapture(linuxOut + "/" + name), onWindows = ReadCapture(windowsOut + "/" + name);
        ASSERT_EQ(onLinux.width, 1000) << name;
        ASSERT_EQ(onWindows.width, 1000) << name;
        ASSERT_EQ(onWindows.height, onLinux.height) << name;
        long apart = PixelsApart(onLinux, onWindows, 4);
        std::printf("%s: %ld pixels more than 4 levels apart, %ld apart at all\n", name, apart,
                    PixelsApart(onLinux, onWindows, 0));
        EXPECT_LE(apart, 400) << name;
    }
    fs::remove_all(linuxDir);
    fs::remove_all(windowsDir);
}

// An unzipped game under Program Files cannot write its folder: the profile
// and the ghost go to %APPDATA%\zorblat\ and are read from there next time,
// and the game folder is left as it was.
TEST(Wine, ReadOnlyGameFolderSavesUnderAppData) {
    REQUIRE_WINDOWS_BUILD();
    std::string saves = AppDataSaves();
    ASSERT_FALSE(saves.empty()) << "no AppData folder in WINEPREFIX";
    fs::remove_all(saves);
    std::string dir = FreshCopy(WindowsBuild() + "/game", "wine-readonly");
    std::string first = MakeScratchDir("wine-readonly-first"), second = MakeScratchDir("wine-readonly-second");

    RunResult run = RunUnderWine(dir, Session(first), true);
    if (run.exitCode == 90) GTEST_SKIP() << "this machine refuses a mount namespace, so no folder is read-only to Wine";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the game folder cannot be written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir + "/Data/settings.save"));
    EXPECT_FALSE(fs::exists(dir + "/Data/levels/ZB_V.R.N/level1/ghost.pg"));
    std::string saved = ReadText(saves + "/Data/settings.save");
    EXPECT_EQ(saved, ReadText(first + "/settings.save"));
    EXPECT_EQ(ReadText(saves + "/Data/levels/ZB_V.R.N/level1/ghost.pg"), ReadText(first + "/ghost.pg"));
    EXPECT_GT(ReadText(first + "/ghost.pg").size(), 100u);

    // The second game reads the first one's profile: level 1 won twice.
    run = RunUnderWine(dir, Session(second), true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Settings once, twice;
    SetStartValues(once);
    SetStartValues(twice);
    auto all = [](int, int) { return true; };
    ASSERT_EQ(ParseSettingsText(ReadText(first + "/settings.save"), once, all), SettingsFileNumbers);
    ASSERT_EQ(ParseSettingsText(ReadText(saves + "/Data/settings.save"), twice, all), SettingsFileNumbers);
    EXPECT_EQ(once.newPackWins[0], 1);
    EXPECT_EQ(twice.newPackWins[0], 2);
    EXPECT_TRUE(twice.newPackPassed[0]);
    EXPECT_FALSE(fs::exists(dir + "/Data/settings.save"));
    fs::remove_all(dir);
    fs::remove_all(saves);
}

// The damaged-file table of the Linux tests, built for Windows, under Wine.
TEST(Wine, DamagedFilesGiveTheSameOutcomes) {
    REQUIRE_WINDOWS_BUILD();
    std::string out = MakeScratchDir("wine-damaged");
    int code = RunProgram({Wine, OnZ(WindowsBuild() + "/windows_tests.exe")}, out + "/out", out + "/err");
    std::string printed = ReadText(out + "/out");
    std::printf("%s", printed.substr(printed.size() > 3000 ? printed.size() - 3000 : 0).c_str());
    EXPECT_EQ(code, 0) << printed << ReadText(out + "/err");
    EXPECT_NE(printed.find("[  PASSED  ]"), std::string::npos);
}
