// The menus through the real program entry: a scripted session from the main
// menu into a level, back with 'Z', and out with "Exit".
#include "platform/gl.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "menus/level_screen.h"
#include "render/draw.h"
#include "render/image_io.h"
#include "render/text.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Region {
    int x1, y1, x2, y2;
};

const Region YourTimeRegion{590, 112, 1000, 162};
const unsigned char TextColour[3] = {200, 100, 0};

// Which pixels of a region show exactly the colour, in a frame read back
// (bottom row first).
std::vector<bool> MaskOf(const std::vector<unsigned char>& rgb, Region r, const unsigned char colour[3]) {
    std::vector<bool> mask;
    for (int y = r.y2 - 1; y >= r.y1; --y)
        for (int x = r.x1; x < r.x2; ++x) {
            const unsigned char* p = &rgb[(size_t(799 - y) * 1000 + size_t(x)) * 3];
            mask.push_back(p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2]);
        }
    return mask;
}

std::vector<bool> CaptureMask(const std::string& file, Region r) {
    std::vector<unsigned char> bytes, rgb;
    int w = 0, h = 0;
    std::string why;
    if (!ReadWholeFile(file, bytes) || !DecodeBmp(bytes.data(), bytes.size(), w, h, rgb, why) || w != 1000 || h != 800) {
        ADD_FAILURE() << "cannot read the capture " << file << " " << why;
        return {};
    }
    return MaskOf(rgb, r, TextColour);
}

// The mask of one line of the level screen drawn alone.
std::vector<bool> LineMask(Region r, int x, int y, const char* text) {
    EnsureHeadlessGl();
    glClear(GL_COLOR_BUFFER_BIT);
    int font = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
    SetColour(Colour{float(TextColour[0]), float(TextColour[1]), float(TextColour[2])});
    PrintText(x, y, font, text);
    std::vector<unsigned char> rgb(1000 * 800 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1000, 800, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    FreeFontLists(font);
    glClear(GL_COLOR_BUFFER_BIT);
    return MaskOf(rgb, r, TextColour);
}

// "probe <frame> <x> <y> <r> <g> <b>" lines of a run, in order.
std::vector<std::vector<int>> Probes(const std::string& out) {
    std::vector<std::vector<int>> probes;
    std::istringstream in(out);
    std::string word;
    while (in >> word)
        if (word == "probe") {
            std::vector<int> p(6);
            for (int& v : p) in >> v;
            probes.push_back(p);
        }
    return probes;
}

bool IsButtonFace(const std::vector<int>& probe) {
    return probe[3] == 150 && probe[4] == 150 && probe[5] == 150;
}

}  // namespace

// A win, then 'Z' on the win screen: the pack menu opens at once; the level
// screen now shows the time of the run just stored; a held "Back" leaves to
// the main menu, and "Exit" ends the game with code 0.
TEST(MenuFlow, FromTheMainMenuToALevelAndBack) {
    std::string dir = CopyGameFolder("menuflow", {.noProfile = true,
                                                  .noPlayerGhosts = true,
                                                  .fixtureLevel = "walk",
                                                  .levelFolder = "Data/levels/ZB_V.R.N/level3"});
    std::string level = dir + "/Data/levels/ZB_V.R.N/level3";
    const std::string press = "+0 lbutton down\n+1 lbutton up\n";
    const std::string levelScreen = "+0 waitpixel 784 744 150 150 150\n";
    std::string script =
        "0 waitpixel 404 629 150 150 150\n"
        "+1 mouse 500 150\n" + press +
        // "Easy" opens its list, whose third tile (level 3) lies under the
        // pointer while the button is still held.
        "+2 mouse 500 250\n" + press + levelScreen +
        "+1 capture " + dir + "/before.bmp\n"
        "+1 mouse 880 765\n" + press +
        "+0 key RIGHT down\n"
        "+0 waitregion 100 260 900 440 143 73 73 0\n"
        "+0 key RIGHT up\n"
        "+1 key Z down\n"
        "+0 waitpixel 404 229 150 150 150\n"
        "+0 key Z up\n"
        "+1 probe 404 229\n"
        "+0 probe 404 629\n"
        "+0 capture " + dir + "/pack.png\n"
        "+1 mouse 500 250\n" + press + levelScreen +
        "+1 capture " + dir + "/after.bmp\n"
        "+1 mouse 70 765\n" + press +
        "+1 probe 404 629\n"
        "+1 probe 404 129\n"
        "+1 mouse 500 650\n" + press +
        "+5 log still running\n";
    RunResult r = RunHeadlessGame(dir, script, 6000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("still running"), std::string::npos) << "\"Exit\" ends the game";

    std::vector<std::vector<int>> probes = Probes(r.out);
    ASSERT_EQ(probes.size(), 4u) << r.out;
    EXPECT_TRUE(IsButtonFace(probes[0])) << "the pack menu's \"Easy\"";
    EXPECT_FALSE(IsButtonFace(probes[1])) << "no \"Exit\": the pack menu opened without a click";
    EXPECT_TRUE(IsButtonFace(probes[2])) << "its held \"Back\" shows the main menu";
    EXPECT_TRUE(IsButtonFace(probes[3]));

    ASSERT_TRUE(fs::exists(level + "/ghost.pg"));
    int seconds = int(GhostFileTime((level + "/ghost.pg").c_str()));
    std::string yourTime = "Your time - " + std::to_string(seconds) + " sec";
    EXPECT_EQ(CaptureMask(dir + "/before.bmp", YourTimeRegion), LineMask(YourTimeRegion, 600, 150, "Level not Passed"));
    EXPECT_EQ(CaptureMask(dir + "/after.bmp", YourTimeRegion), LineMask(YourTimeRegion, 600, 150, yourTime.c_str()))
        << yourTime;
    fs::remove_all(dir);
}
