// Where the driver has no framebuffer objects the picture is drawn straight
// into the window, and grabs (the fire, the punk, skin 2's cone) read the
// window's pixels: the window is kept at exactly 1000 x 800. ZORBLAT_NO_FRAMEBUFFER
// takes that path on a driver that has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "profile/settings.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

// Sets an environment variable for the children started in its scope.
struct ScopedEnvironment {
    std::string name;
    ScopedEnvironment(const std::string& n, const std::string& value) : name(n) { setenv(n.c_str(), value.c_str(), 1); }
    ~ScopedEnvironment() { unsetenv(name.c_str()); }
};

}  // namespace

// The same session with and without framebuffer objects shows the same
// pictures: the level list's fire tiles, the level screen's punk, and a level
// in skin 2 with its guards' cones and a burning box, all made by grabs.
TEST(NoFramebuffer, GrabsReadThePictureAsTheFramebufferPathDoes) {
    Settings chosen{};
    SetStartValues(chosen);
    chosen.skin = 2;
    chosen.hairColour = Colour{200, 30, 160};
    std::string shots[2];
    for (int without = 0; without < 2; ++without) {
        std::string dir = CopyGameFolder("nofbo", {.noProfile = true, .noPlayerGhosts = true, .fixtureLevel = "busy",
                                                   .levelFolder = "Data/levels/ZB_V.R.N/level1"});
        WriteText(dir + "/Data/settings.save", FormatSettingsText(chosen));
        std::string s = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(500, 250) +
                        soak::ListShown + "+0 capture " + dir + "/list.bmp\n" + Click(500, 50) +
                        soak::LevelScreenShown + "+0 capture " + dir + "/screen.bmp\n" + Click(880, 765) +
                        "+5 key RIGHT down\n+25 capture " + dir + "/level.bmp\n+0 close\n";
        RunResult r;
        {
            ScopedEnvironment variable("ZORBLAT_NO_FRAMEBUFFER", without ? "1" : "0");
            r = RunHeadlessGame(dir, s, 6000);
        }
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_EQ(r.err.find("no framebuffer objects") != std::string::npos, without == 1) << r.err;
        shots[without] = dir;
    }
    // The two targets sample a stretched texture differently at some texel
    // edges (a line of pixels here and there); a grab from the wrong place
    // would change whole sprites. So no 50 x 50 square may differ by more than
    // a tenth of its pixels.
    for (const char* shot : {"list.bmp", "screen.bmp", "level.bmp"}) {
        Pixels with = ReadCapture(shots[0] + "/" + shot), without = ReadCapture(shots[1] + "/" + shot);
        ASSERT_EQ(with.rgb.size(), 1000u * 800u * 3u) << shot;
        ASSERT_EQ(without.rgb.size(), with.rgb.size()) << shot;
        int squares[16][20] = {};
        int worst = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1000; ++x) {
                size_t i = (size_t(y) * 1000 + size_t(x)) * 3;
                bool far = false;
                for (size_t c = 0; c < 3; ++c)
                    far = far || std::abs(int(with.rgb[i + c]) - int(without.rgb[i + c])) > 4;
                if (far) worst = std::max(worst, ++squares[y / 50][x / 50]);
            }
        EXPECT_LE(worst, 250) << shot << " differs without framebuffer objects";
    }
    if (!HasFailure())
        for (const std::string& dir : shots) fs::remove_all(dir);
}

// The game itself on SDL's offscreen window, with a stored window of
// 1500 x 1200 and fullscreen: without framebuffer objects it keeps its window
// at 1000 x 800, and leaves the stored choices as they were.
TEST(NoFramebuffer, TheGameKeepsItsWindowAtThePicturesSize) {
    std::string dir = CopyGameFolder("nofbo-window");
    fs::copy_file(std::string(GameDir) + "/zorblat", dir + "/zorblat");
    const std::string stored = "window 1500 1200\nfullscreen 1\n";
    WriteText(dir + "/Data/preferences.txt", stored);
    int code = RunProgram({"/usr/bin/env", "ZORBLAT_NO_FRAMEBUFFER=1", "SDL_VIDEODRIVER=offscreen",
                           "SDL_AUDIODRIVER=dummy", "/usr/bin/timeout", "3", dir + "/zorblat"},
                          dir + "/run.out", dir + "/run.err");
    std::string err = ReadText(dir + "/run.err");
    EXPECT_EQ(code, 124) << "still running when stopped\n" << err;
    EXPECT_NE(err.find("no framebuffer objects: the picture is drawn straight into the window, kept at 1000 x 800"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadText(dir + "/Data/preferences.txt"), stored);
    fs::remove_all(dir);
}
