// A whole session played by the mouse and the keyboard through the real
// program entry, from start-up with no profile to "Exit", and the files it
// leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "render/image_io.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const char* const FirstLevel = "/Data/levels/ZB_V.R.N/level1";
const char* const GuardLevel = "/Data/levels/ZB_V.R.N/level5";

using soak::BackShown;
using soak::Click;
using soak::LevelScreenShown;
using soak::ListShown;
using soak::MainMenuShown;
using soak::OptionsShown;
using soak::PackMenuShown;
const std::string ResultScreenShown = "+0 waitregion 100 260 900 440 143 73 73 0\n";

std::string Session(const std::string& dir, const std::string& solutionKeys) {
    std::string s;
    auto copy = [&](const std::string& name) { s += "+0 copy Data\\settings.save " + dir + "/" + name + "\n"; };
    // The intro: "Cool Fire", and the loading screen half-way.
    s += "0 waitpixel 110 555 150 150 150\n+0 capture " + dir + "/intro.png\n";
    s += "+1 mouse 250 580\n+0 lbutton down\n+1 lbutton up\n+128 capture " + dir + "/loading.png\n";
    s += MainMenuShown + "+0 capture " + dir + "/menu.png\n";
    copy("settings-start.save");
    // "Play", "Easy", level 1, the world ghost, "Play".
    s += Click(500, 150) + "+2 log pack menu\n" + Click(500, 250) + ListShown + Click(500, 50) + LevelScreenShown;
    s += Click(82, 612) + "+2 capture " + dir + "/level-screen.png\n";
    s += "+1 mouse 880 765\n" + solutionKeys + "+1 lbutton up\n";
    s += ResultScreenShown + "+1 capture " + dir + "/win.png\n";
    copy("settings-win.save");
    s += "+0 copy " + std::string("Data\\levels\\ZB_V.R.N\\level1\\ghost.pg ") + dir + "/ghost-first.pg\n";
    // 'R', held for a while: the level restarts until it is let go, and the
    // same run again is no faster than the stored ghost.
    s += "+1 key R down\n+40ms key R up\n";
    std::string again = solutionKeys.substr(solutionKeys.find('\n') + 1);  // without its press
    // The capture goes after every key of the first frame: an output line
    // holds back the input lines behind it until that frame is shown.
    size_t firstFrameEnd = 0;
    while (again.compare(firstFrameEnd, 3, "+0 ") == 0) firstFrameEnd = again.find('\n', firstFrameEnd) + 1;
    again.insert(firstFrameEnd, "+0 capture " + dir + "/play-old.bmp\n");
    s += again + ResultScreenShown + "+1 capture " + dir + "/win-slower.png\n";
    copy("settings-slower.save");
    // 'Z': the pack menu at once; level 5, lost to its guard by walking on.
    s += "+1 key Z down\n+1 key Z up\n" + PackMenuShown + "+1 capture " + dir + "/pack.png\n";
    s += Click(500, 250) + ListShown + Click(500, 450) + LevelScreenShown + Click(880, 765);
    s += "+5 key RIGHT down\n" + ResultScreenShown + "+0 key RIGHT up\n+1 capture " + dir + "/loss.png\n";
    copy("settings-loss.save");
    s += "+1 key Z down\n+1 key Z up\n" + PackMenuShown + Click(70, 765) + MainMenuShown;
    // "Statistics".
    s += Click(500, 350) + BackShown + "+0 capture " + dir + "/statistics.png\n" + Click(70, 765) + MainMenuShown;
    // "Options": "Darkness" mode and skin 2.
    s += Click(500, 250) + OptionsShown + Click(62, 362) + "+2 log darkness\n";
    copy("settings-darkness.save");
    s += Click(582, 262) + "+2 capture " + dir + "/options.png\n";
    copy("settings-skin.save");
    // The punk: hair red at the bottom of its track (254), clothes green half-way.
    s += Click(250, 605) + "+3 capture " + dir + "/punk-custom.png\n";
    s += "+1 mouse 350 524\n+0 lbutton down\n+2 lbutton up\n+1 mouse 600 400\n+0 lbutton down\n+2 lbutton up\n";
    s += "+2 capture " + dir + "/punk-custom-moved.png\n" + Click(600, 680) + OptionsShown;
    copy("settings-punk.save");
    // The ghost at 50 %: knob x 500.
    s += Click(750, 605) + "+3 mouse 500 300\n+0 lbutton down\n+2 lbutton up\n+2 capture " + dir + "/ghost-custom.png\n";
    s += Click(700, 580) + OptionsShown;
    copy("settings-ghost.save");
    s += Click(70, 765) + MainMenuShown;
    // "Play" again in the new look; 'Z' during play.
    s += Click(500, 150) + "+2 log pack again\n" + Click(500, 250) + ListShown + Click(500, 50) + LevelScreenShown;
    s += "+2 capture " + dir + "/level-screen-new.png\n" + Click(880, 765);
    s += "+40 capture " + dir + "/play-new.png\n+0 capture " + dir + "/play-new.bmp\n";
    s += "+1 key Z down\n+1 key Z up\n" + PackMenuShown + Click(70, 765) + MainMenuShown;
    s += "+1 log exit\n+1 mouse 500 650\n+0 lbutton down\n";
    return s;
}

std::vector<long> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long> numbers;
    long n;
    while (in >> n) numbers.push_back(n);
    return numbers;
}

// Positions in the settings file's 103 numbers.
constexpr size_t Lighting = 0, SkinAt = 1, Hair = 2, Clothes = 5, Shown = 11, Alpha = 12;
constexpr size_t NewPassed = 19, NewWins = 55, NewLosses = 79;

bool IsFlag(size_t i) { return i >= 13 && i < 43; }

// The layout the game writes: 26 lines, a blank before each line break from line 9 on.
void ExpectLayout(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 26u) << name;
    EXPECT_EQ(Numbers(text).size(), 103u) << name;
    for (size_t i = 8; i < lines.size(); ++i)
        if (!lines[i].empty()) EXPECT_EQ(lines[i].back(), ' ') << name << " line " << i + 1;
    EXPECT_TRUE(lines[1].empty() && lines[5].empty() && lines[7].empty() && lines[13].empty()) << name;
}

// Mean of one channel over a rectangle in drawing coordinates.
double Mean(const Pixels& p, int channel, int x1, int y1, int x2, int y2) {
    double sum = 0;
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            sum += p.rgb[(size_t(p.height - 1 - y) * size_t(p.width) + size_t(x)) * 3 + size_t(channel)];
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels of exactly one colour in a rectangle in drawing coordinates.
int CountColour(const Pixels& p, int r, int g, int b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const unsigned char* px = &p.rgb[(size_t(p.height - 1 - y) * size_t(p.width) + size_t(x)) * 3];
            n += px[0] == r && px[1] == g && px[2] == b;
        }
    return n;
}

struct SessionRun {
    std::string dir;
    RunResult result;
};

SessionRun PlaySession(const std::string& tag, const std::string& keys) {
    SessionRun run;
    run.dir = CopyGameFolder(tag, {.noProfile = true, .noPlayerGhosts = true});
    run.result = RunHeadlessGame(run.dir, Session(run.dir, keys), 12000, "--intro manual");
    return run;
}

}  // namespace

TEST(Session, FromStartUpToExit) {
    std::string keys = CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                                     "/levels/ZB_V.R.N/level1' --first-frame 0 --after '+0 lbutton down'");
    ASSERT_NE(keys.find("+0 lbutton down"), std::string::npos) << keys;
    // Captures as BMP, to read them back here.
    SessionRun a = PlaySession("session-a", keys);
    const std::string& dir = a.dir;
    ASSERT_EQ(a.result.exitCode, 0) << a.result.err << "\n" << a.result.out;
    EXPECT_NE(a.result.out.find("exit"), std::string::npos) << a.result.out;
    for (const char* shot : {"intro", "loading", "menu", "level-screen", "win", "win-slower", "pack", "loss",
                             "statistics", "options", "punk-custom", "punk-custom-moved", "ghost-custom",
                             "level-screen-new", "play-new"})
        EXPECT_TRUE(fs::exists(dir + "/" + shot + ".png")) << shot;

    // The profile after each step.
    struct Step {
        const char* file;
        long lighting, skin, passed, wins, guardLosses;
    } steps[] = {
        {"settings-start.save", 1, 1, 0, 0, 0},    {"settings-win.save", 1, 1, 1, 1, 0},
        {"settings-slower.save", 1, 1, 1, 2, 0},   {"settings-loss.save", 1, 1, 1, 2, 1},
        {"settings-darkness.save", 3, 1, 1, 2, 1}, {"settings-skin.save", 3, 2, 1, 2, 1},
        {"settings-punk.save", 3, 2, 1, 2, 1},     {"settings-ghost.save", 3, 2, 1, 2, 1},
    };
    for (const Step& step : steps) {
        std::string text = ReadText(dir + "/" + step.file);
        ExpectLayout(text, step.file);
        std::vector<long> n = Numbers(text);
        if (n.size() != 103) continue;
        EXPECT_EQ(n[Lighting], step.lighting) << step.file;
        EXPECT_EQ(n[SkinAt], step.skin) << step.file;
        EXPECT_EQ(n[NewPassed] % 2, step.passed) << step.file;
        EXPECT_EQ(n[NewWins], step.wins) << step.file;
        EXPECT_EQ(n[NewLosses + 4], step.guardLosses) << step.file;  // level 5
        for (size_t i = 13; i < 43; ++i)
            if (i != NewPassed) EXPECT_EQ(n[i] % 2, 0) << step.file << " flag " << i;
    }
    std::vector<long> punk = Numbers(ReadText(dir + "/settings-punk.save"));
    ASSERT_EQ(punk.size(), 103u);
    EXPECT_EQ(punk[Hair], 254) << "hair red dragged to the bottom of its track";
    EXPECT_EQ(punk[Clothes + 1], 130) << "clothes green half-way down";
    std::vector<long> ghost = Numbers(ReadText(dir + "/settings-ghost.save"));
    ASSERT_EQ(ghost.size(), 103u);
    EXPECT_EQ(ghost[Shown], 1);
    EXPECT_EQ(ghost[Alpha], 127) << "the knob at 50 %";
    std::vector<long> last = Numbers(ReadText(dir + "/Data/settings.save"));
    ASSERT_EQ(last.size(), 103u);
    for (size_t i = 0; i < last.size(); ++i)
        if (!IsFlag(i)) EXPECT_EQ(last[i], ghost[i]) << "nothing changes after the ghost options, number " << i;

    // The player's ghost: written by the first win (the world ghost's run,
    // sample for sample), and kept on the slower win.
    std::string level = dir + FirstLevel;
    EXPECT_EQ(ReadText(dir + "/ghost-first.pg"), ReadText(level + "/wghost.pg"));
    EXPECT_EQ(ReadText(level + "/ghost.pg"), ReadText(dir + "/ghost-first.pg"));
    EXPECT_FALSE(fs::exists(dir + GuardLevel + "/ghost.pg"));

    // In play, the new look: the darkness mode dims the far corners.
    Pixels before = ReadCapture(dir + "/play-old.bmp");
    Pixels after = ReadCapture(dir + "/play-new.bmp");
    ASSERT_GT(after.width, 0);
    ASSERT_GT(before.width, 0);
    double farBefore = Mean(before, 0, 800, 600, 1000, 800) + Mean(before, 2, 800, 600, 1000, 800);
    double farAfter = Mean(after, 0, 800, 600, 1000, 800) + Mean(after, 2, 800, 600, 1000, 800);
    EXPECT_LT(farAfter, farBefore) << "the spot light leaves the far corner darker";
    // The punk at the start, around (40..130, 640..770): hair (254, 0, 0) and
    // clothes (0, 130, 0) after the recolouring, neither before it.
    EXPECT_GT(CountColour(after, 254, 0, 0, 40, 640, 130, 770), 50) << "the recoloured hair in play";
    EXPECT_GT(CountColour(after, 0, 130, 0, 40, 640, 130, 770), 50) << "the recoloured clothes in play";
    EXPECT_EQ(CountColour(before, 254, 0, 0, 40, 640, 130, 770), 0);
    EXPECT_EQ(CountColour(before, 0, 130, 0, 40, 640, 130, 770), 0);

    // The same script again gives the same files, but for the random flag numbers.
    SessionRun b = PlaySession("session-b", keys);
    ASSERT_EQ(b.result.exitCode, 0) << b.result.err;
    std::vector<long> na = Numbers(ReadText(a.dir + "/Data/settings.save"));
    std::vector<long> nb = Numbers(ReadText(b.dir + "/Data/settings.save"));
    ASSERT_EQ(na.size(), nb.size());
    for (size_t i = 0; i < na.size(); ++i) {
        if (IsFlag(i)) EXPECT_EQ(na[i] % 2, nb[i] % 2) << i;
        else EXPECT_EQ(na[i], nb[i]) << i;
    }
    EXPECT_EQ(ReadText(a.dir + FirstLevel + "/ghost.pg"), ReadText(b.dir + FirstLevel + "/ghost.pg"));
}
