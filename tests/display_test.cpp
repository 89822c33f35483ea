// The 1000 x 800 picture in windows of any size: the letterbox, the pointer
// through high-DPI drawables and the bars, the first window on small
// desktops, the stored preferences, and the whole menu clicked through
// scaled, fullscreen and high-DPI windows by the real entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/preferences.h"
#include "render/image_io.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
    const char* name;
    int width, height, scale;
    bool fullscreen;
    // A window point on the bars whose unscaled reading (game units) would
    // press something, where the shape has such a point.
    int barX, barY;
};

// The window size the shape ends up with, and its drawable.
void WindowOf(const Shape& s, int& w, int& h, int& dw, int& dh) {
    w = s.fullscreen ? 1920 : s.width;
    h = s.fullscreen ? 1080 : s.height;
    dw = w * s.scale;
    dh = h * s.scale;
}

// The window point that shows game point (gx, gy), worked out here from the
// letterbox's definition rather than by the platform's own mapping.
void GameToWindow(const Shape& s, int gx, int gy, int& wx, int& wy) {
    int w, h, dw, dh;
    WindowOf(s, w, h, dw, dh);
    double scale = std::min(double(dw) / 1000.0, double(dh) / 800.0);
    double left = (dw - 1000.0 * scale) / 2, top = (dh - 800.0 * scale) / 2;
    wx = int(std::lround((left + (gx + 0.5) * scale) * w / dw));
    wy = int(std::lround((top + (gy + 0.5) * scale) * h / dh));
}

std::string WindowClick(const Shape& s, int gx, int gy) {
    int wx, wy;
    GameToWindow(s, gx, gy, wx, wy);
    return "+1 wmouse " + std::to_string(wx) + " " + std::to_string(wy) + "\n+0 wbutton down\n+50ms wbutton up\n";
}

// The intro's "Cool Fire" (which grabs the screen for the fire), every
// button of the main menu and its screen's "Back", a press on the bars, and
// "Exit", all through the window; captures of the picture and the window.
std::string MenuTour(const Shape& s, const std::string& out) {
    std::string t = "0 window " + std::to_string(s.width) + " " + std::to_string(s.height) + " " +
                    std::to_string(s.scale) + "\n";
    if (s.fullscreen) t += "0 fullscreen on\n";
    t += "0 waitpixel 110 555 150 150 150\n" + WindowClick(s, 250, 580);
    t += soak::MainMenuShown + "+60 capture " + out + "/menu.bmp\n+0 capturewindow " + out + "/window.png\n";
    if (s.barX >= 0) {
        // A press on the bars: the main menu stays, "Exit" unlit.
        t += "+1 wmouse " + std::to_string(s.barX) + " " + std::to_string(s.barY) +
             "\n+0 wbutton down\n+50ms wbutton up\n+30 probe 404 629\n";
    }
    struct Button {
        int y;
        std::string shown;
        const char* name;
    } buttons[] = {{150, soak::PackMenuShown, "play"},    {250, soak::OptionsShown, "options"},
                   {350, soak::BackShown, "statistics"}, {450, soak::BackShown, "about"},
                   {550, soak::BackShown, "titles"}};
    for (const Button& b : buttons)
        t += WindowClick(s, 500, b.y) + b.shown + "+2 log " + b.name + "\n" + WindowClick(s, 70, 765) +
             soak::MainMenuShown;
    int wx, wy;
    GameToWindow(s, 500, 650, wx, wy);
    t += "+1 log exit\n+1 wmouse " + std::to_string(wx) + " " + std::to_string(wy) + "\n+0 wbutton down\n";
    return t;
}

const Shape Shapes[] = {
    {"1000x800", 1000, 800, 1, false, -1, -1},
    {"1366x768", 1366, 768, 1, false, 100, 150},
    {"fullscreen", 1000, 800, 1, true, 150, 200},
    {"highdpi", 700, 900, 2, false, 500, 150},  // bars above and below; (500, 150) is "Play" unscaled
};

}  // namespace

TEST(Letterbox, FitsThePictureAndMapsThePointer) {
    struct Case {
        int w, h;
        Letterbox box;
    } cases[] = {
        {1000, 800, {0, 0, 1000, 800}},    {1366, 768, {203, 0, 960, 768}}, {1920, 1080, {285, 0, 1350, 1080}},
        {1400, 1800, {0, 340, 1400, 1120}}, {500, 400, {0, 0, 500, 400}},   {1, 1, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Letterbox b = FitPicture(c.w, c.h);
        EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.width, c.box.width) << c.w << "x" << c.h;
        EXPECT_EQ(b.height, c.box.height) << c.w << "x" << c.h;
    }
    int gx = -1, gy = -1;
    // A 2x drawable under a 1366 x 768 window: its pointer is in window units.
    EXPECT_TRUE(WindowToGame(683, 384, 1366, 768, 2732, 1536, gx, gy));
    EXPECT_EQ(gx, 500);
    EXPECT_EQ(gy, 400);
    EXPECT_TRUE(WindowToGame(203, 0, 1366, 768, 1366, 768, gx, gy));
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
    EXPECT_FALSE(WindowToGame(202, 10, 1366, 768, 1366, 768, gx, gy)) << "the left bar";
    EXPECT_FALSE(WindowToGame(1163, 10, 1366, 768, 1366, 768, gx, gy)) << "the right bar";
    EXPECT_FALSE(WindowToGame(500, 150, 700, 900, 1400, 1800, gx, gy)) << "the top bar of a high-DPI window";
    EXPECT_FALSE(WindowToGame(10, 10, 0, 0, 0, 0, gx, gy)) << "a window of no size";
}

TEST(Letterbox, FirstWindowFitsTheDesktop) {
    struct Case {
        int usableW, usableH, w, h;
    } cases[] = {
        {1920, 1040, 1000, 800}, {1000, 800, 1000, 800}, {1366, 688, 860, 688},
        {1280, 760, 950, 760},   {900, 1200, 900, 720},  {0, 0, 1000, 800},  // no desktop known
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        FirstWindowSize(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(PreferencesFile, ReadsWhatItKnowsAndSkipsTheRest) {
    struct Case {
        const char* text;
        int w, h;
        bool fullscreen;
        int music, effects;
        bool muted;
    } cases[] = {
        {"window 1366 768\nfullscreen 1\n", 1366, 768, true, 80, 100, false},
        {"window 1366 768\r\nfullscreen 0\r\nmusic 0\r\neffects 55\r\nmute 1\r\n", 1366, 768, false, 0, 55, true},
        {"volume 80\nwindow 800 640\n", 800, 640, false, 80, 100, false},  // a later choice, and no fullscreen line
        {"window 99 768\nfullscreen 2\nmusic 101\neffects -1\nmute 2\n", 0, 0, false, 80, 100, false},  // out of range
        {"window 1366\nfullscreen\nmusic\nmute\n", 0, 0, false, 80, 100, false},  // cut short
        {"window -5 99999999999\nmusic 99999999999\n", 0, 0, false, 80, 100, false},
        {"", 0, 0, false, 80, 100, false},
    };
    for (const Case& c : cases) {
        Preferences p;
        ParsePreferences(c.text, p);
        EXPECT_EQ(p.windowWidth, c.w) << c.text;
        EXPECT_EQ(p.windowHeight, c.h) << c.text;
        EXPECT_EQ(p.fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(p.musicVolume, c.music) << c.text;
        EXPECT_EQ(p.effectsVolume, c.effects) << c.text;
        EXPECT_EQ(p.muted, c.muted) << c.text;
    }
    Preferences p{1200, 960, true, 30, 70, true}, back;
    ParsePreferences(FormatPreferences(p), back);
    EXPECT_EQ(FormatPreferences(back), "window 1200 960\nfullscreen 1\nmusic 30\neffects 70\nmute 1\n");
}

// Every main-menu button clicked through each window: the same game, the
// same pictures (the intro's grab included), and nothing pressed on the bars.
TEST(WindowShapes, EveryMainMenuButtonThroughScaledWindows) {
    std::string dir = CopyGameFolder("shapes");
    std::vector<unsigned char> reference;
    for (const Shape& s : Shapes) {
        std::string out = MakeScratchDir(std::string("shapes-") + s.name);
        RunResult r = RunHeadlessGame(dir, MenuTour(s, out), 12000, "--intro manual");
        ASSERT_EQ(r.exitCode, 0) << s.name << "\n" << r.err << r.out;
        size_t at = 0;
        for (const char* step : {"play", "options", "statistics", "about", "titles", "exit"}) {
            size_t found = r.out.find(std::string(" ") + step + "\n", at);
            EXPECT_NE(found, std::string::npos) << s.name << ": " << step << "\n" << r.out;
            at = found == std::string::npos ? at : found;
        }
        if (s.barX >= 0) EXPECT_NE(r.out.find("404 629 150 150 150"), std::string::npos) << s.name << "\n" << r.out;

        Pixels menu = ReadCapture(out + "/menu.bmp");
        ASSERT_EQ(menu.width, 1000) << s.name;
        if (reference.empty()) reference = menu.rgb;
        EXPECT_TRUE(menu.rgb == reference) << s.name << ": the picture differs from the 1000 x 800 window's";
        std::vector<unsigned char> png;
        ASSERT_TRUE(ReadWholeFile(out + "/window.png", png)) << s.name;
        // The window capture is as large as the drawable.
        int w, h, dw, dh;
        WindowOf(s, w, h, dw, dh);
        auto be32 = [&](size_t at) { return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]); };
        EXPECT_EQ(be32(16), dw) << s.name;
        EXPECT_EQ(be32(20), dh) << s.name;
    }
    fs::remove_all(dir);
}
