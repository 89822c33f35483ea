// The options screen's tick-box groups, polled pass by pass with a scripted
// mouse on the headless platform.
#include "platform/gl.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "menus/options.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "tests/test_support.h"

namespace {

// Put in the save file before a pass; a file that still reads exactly this afterwards was not
// saved to.
const char* const Sentinel = "untouched\n";

struct Pixel {
    int r, g, b;
};

// Reads what the last Pass drew, so call it before the next Pass starts from a cleared frame.
Pixel Probe(int x, int y) {
    unsigned char rgb[3];
    ReadBackPixel(x, y, rgb);
    return Pixel{rgb[0], rgb[1], rgb[2]};
}

// The box's light face shows at its inner corner when it is drawn.
bool BoxDrawn(const CheckBox& box) {
    Pixel p = Probe(int(box.x) + 3, int(box.y) + 3);
    return p.r == 230 && p.g == 230 && p.b == 230;
}

// A dark pixel of the tick's first stroke, near its middle.
bool TickShown(const CheckBox& box) {
    // For a box at x 50 and 25 wide, cx is int(50 + 9.375) = 59.
    int cx = int(box.x + 3 * box.width / 8), cy = int(box.y + 0.57 * box.height);
    // One dark pixel in this 7 by 7 window is enough, so the stroke may lie up to three pixels off
    // the computed point.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            Pixel p = Probe(cx + dx, cy + dy);
            if (p.r < 80 && p.g < 80 && p.b < 80) return true;
        }
    return false;
}

// Gives each test an open menu, start settings and a scratch working directory. The mouse and the
// working directory outlive a test, so TearDown must put both back.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        home = std::filesystem::current_path();
        dir = MakeScratchDir("options");
        std::filesystem::create_directories(dir + "/Data");
        std::filesystem::current_path(dir);
        SetStartValues(settings);
        // The button must be up before the menu opens: a press held at opening picks nothing until
        // it is let go, and a test's first click would be lost.
        SetLeftButton(false);
        SetMouse(0, 0);
        OpenOptionsMenu(menu, settings);
    }
    void TearDown() override {
        // Expects an open menu, so a test that closes it must open it again before it ends.
        CloseOptionsMenu(menu);
        SetLeftButton(false);
        SetMouse(0, 0);
        std::filesystem::current_path(home);
    }

    std::string SavePath() const { return dir + "/Data/settings.save"; }
    void MarkFile() { WriteText(SavePath(), Sentinel); }
    // Means something only after MarkFile, since any text other than the sentinel counts as a
    // save.
    bool FileRewritten() const { return ReadText(SavePath()) != Sentinel; }

    // One pass of the screen from a cleared frame, with the pointer held at
    // (x, y) or not held at all.
    bool Pass(int x, int y, bool held) {
        // Presenting comes before the poll, not after it, so that this pass's drawing is still
        // there for BoxDrawn and TickShown to read.
        PresentFrame();
        SetMouse(x, y);
        SetLeftButton(held);
        bool back = PollOptionsMenu(menu, settings);
        return back;
    }
    static int CentreX(const CheckBox& box) { return int(box.x + box.width / 2); }
    static int CentreY(const CheckBox& box) { return int(box.y + box.height / 2); }

    // SetUp opens the menu before a test can change the settings; opening it again makes the ticks
    // follow the changed values.
    void Reopen() {
        CloseOptionsMenu(menu);
        OpenOptionsMenu(menu, settings);
    }

    std::filesystem::path home;
    std::string dir;
    Settings settings;
    OptionsMenu menu;
};

TEST_F(OptionsTest, LabelsAndPlacesOfTheBoxes) {
    const char* lighting[] = {" - V.R.N mode", " - \"Lights off\" mode", " - \"Darkness\" mode", " - Hardcore mode"};
    const char* skins[] = {" - V.R.N skin", " - Original skin", " - Fuck Yeah skin"};
    // The loops run to the menu's own counts, so a box added to a group needs its label in the
    // array above, or the read goes past its end.
    for (int i = 0; i < LightingBoxCount; ++i) {
        EXPECT_STREQ(menu.lightingBoxes[i].label, lighting[i]);
        EXPECT_EQ(menu.lightingBoxes[i].x, 50);
        EXPECT_EQ(menu.lightingBoxes[i].y, 150 + 100 * i);
        EXPECT_EQ(menu.lightingBoxes[i].width, 25);
    }
    for (int i = 0; i < SkinBoxCount; ++i) {
        EXPECT_STREQ(menu.skinBoxes[i].label, skins[i]);
        EXPECT_EQ(menu.skinBoxes[i].x, 570);
        EXPECT_EQ(menu.skinBoxes[i].y, 150 + 100 * i);
    }
}

TEST_F(OptionsTest, StoredRewardSkinWithoutTheRewardShowsNoSkinTickUntilAnotherIsPicked) {
    settings.skin = 3;
    // All levels but one are passed, so a reward test that looked only at the last flag, or at any
    // single other one, would fail here.
    for (int i = 0; i < NewPackLevels; ++i) settings.newPackPassed[i] = i != 17;
    Reopen();

    EXPECT_FALSE(Pass(10, 10, false));
    EXPECT_TRUE(BoxDrawn(menu.skinBoxes[0]));
    EXPECT_TRUE(BoxDrawn(menu.skinBoxes[1]));
    EXPECT_FALSE(BoxDrawn(menu.skinBoxes[2]));
    EXPECT_FALSE(TickShown(menu.skinBoxes[0]));
    EXPECT_FALSE(TickShown(menu.skinBoxes[1]));
    // Finding this tick shows that the probe works, which gives the two missing skin ticks their
    // meaning.
    EXPECT_TRUE(TickShown(menu.lightingBoxes[0]));

    // The hidden box cannot be clicked.
    MarkFile();
    Pass(CentreX(menu.skinBoxes[2]), CentreY(menu.skinBoxes[2]), true);
    // Skin 3 is what this box would store, so the value would be 3 even after a pick; the
    // untouched file below is what proves that none happened.
    EXPECT_EQ(settings.skin, 3);
    EXPECT_FALSE(FileRewritten());

    // The button is still down from the pass before: a press that began on the hidden box picks as
    // soon as it slides onto a visible one.
    Pass(CentreX(menu.skinBoxes[0]), CentreY(menu.skinBoxes[0]), true);
    EXPECT_EQ(settings.skin, 1);
    EXPECT_TRUE(menu.skinBoxes[0].ticked);
    EXPECT_FALSE(menu.skinBoxes[1].ticked);
    EXPECT_FALSE(menu.skinBoxes[2].ticked);
    EXPECT_TRUE(FileRewritten());

    Pass(10, 10, false);
    EXPECT_TRUE(TickShown(menu.skinBoxes[0]));
}

TEST_F(OptionsTest, TheWholeNewPackShowsTheRewardSkinWhichCanBePicked) {
    settings.skin = 2;
    Reopen();
    Pass(10, 10, false);
    EXPECT_FALSE(BoxDrawn(menu.skinBoxes[2]));

    // The reward is tested on every pass, so it shows as soon as it is won.
    for (bool& passed : settings.newPackPassed) passed = true;
    Pass(10, 10, false);
    EXPECT_TRUE(BoxDrawn(menu.skinBoxes[2]));
    // Winning the reward shows its box but does not pick it; the stored skin is still 2.
    EXPECT_FALSE(TickShown(menu.skinBoxes[2]));

    MarkFile();
    Pass(CentreX(menu.skinBoxes[2]), CentreY(menu.skinBoxes[2]), true);
    EXPECT_EQ(settings.skin, 3);
    EXPECT_FALSE(menu.skinBoxes[1].ticked);
    EXPECT_TRUE(menu.skinBoxes[2].ticked);
    EXPECT_TRUE(FileRewritten());
    Pass(10, 10, false);
    EXPECT_TRUE(TickShown(menu.skinBoxes[2]));
}

TEST_F(OptionsTest, HoldingATickedBoxKeepsItAndSavesOnEveryPass) {
    settings.lightingMode = 2;
    Reopen();
    const CheckBox& box = menu.lightingBoxes[1];
    for (int pass = 0; pass < 3; ++pass) {
        // Marked again on every pass, so a single save on the first pass would not satisfy the
        // loop.
        MarkFile();
        // The box's corner counts as inside it.
        Pass(int(box.x), int(box.y + box.height), true);
        EXPECT_TRUE(FileRewritten()) << "pass " << pass;
        EXPECT_EQ(settings.lightingMode, 2);
        for (int i = 0; i < LightingBoxCount; ++i) EXPECT_EQ(menu.lightingBoxes[i].ticked, i == 1);
    }
    // The parsed text is laid over start values, whose lighting mode is 1, so the 2 can only have
    // come from the saved file.
    Settings loaded;
    SetStartValues(loaded);
    ParseSettingsText(ReadText(SavePath()), loaded, [](int, int) { return true; });
    EXPECT_EQ(loaded.lightingMode, 2);
}

TEST_F(OptionsTest, PickingMovesTheTickWithinItsGroupOnly) {
    settings.lightingMode = 1;
    settings.skin = 2;
    Reopen();
    // A press sliding down the lighting boxes picks each in turn; the last stays.
    for (int i = 0; i < LightingBoxCount; ++i) {
        Pass(CentreX(menu.lightingBoxes[i]), CentreY(menu.lightingBoxes[i]), true);
        // Boxes count from 0 and stored values from 1: box 2 stores mode 3.
        EXPECT_EQ(settings.lightingMode, i + 1);
    }
    for (int i = 0; i < LightingBoxCount; ++i) EXPECT_EQ(menu.lightingBoxes[i].ticked, i == 3);
    EXPECT_EQ(settings.skin, 2);
    EXPECT_TRUE(menu.skinBoxes[1].ticked);
}

// The main menu's "Options" button reaches over the "Original skin" box: the
// press that opened the screen picks nothing until it is let go.
TEST_F(OptionsTest, APressHeldWhenTheScreenOpensPicksNothing) {
    settings.skin = 1;
    CloseOptionsMenu(menu);
    // The second skin box spans x 570 to 595 and starts at y 250, so this point lies inside it.
    // Pointer and button are set before opening, so the menu meets a press already held.
    SetMouse(590, 260);
    SetLeftButton(true);
    OpenOptionsMenu(menu, settings);
    MarkFile();
    for (int pass = 0; pass < 3; ++pass) Pass(590, 260, true);
    EXPECT_EQ(settings.skin, 1);
    EXPECT_TRUE(menu.skinBoxes[0].ticked);
    EXPECT_FALSE(menu.skinBoxes[1].ticked);
    EXPECT_FALSE(FileRewritten());
    // One pass with the button up is enough for the next press to count.
    Pass(590, 260, false);
    Pass(590, 260, true);
    EXPECT_EQ(settings.skin, 2);
    EXPECT_TRUE(FileRewritten());
}

TEST_F(OptionsTest, StoredValuesOutsideTheGroupsTickNothing) {
    // Lighting modes run from 1 to 4 and skins from 1 to 3, so 0 and 5 lie outside both groups.
    // The last value is the smallest int, for which an index worked out as value - 1 would
    // overflow.
    const int values[] = {0, -1, 5, 4000, -2147483647 - 1};
    for (int value : values) {
        settings.lightingMode = value;
        settings.skin = value;
        // With the reward won the third skin box is on show, so its missing tick is due to the
        // value and not to hiding.
        for (bool& passed : settings.newPackPassed) passed = true;
        Reopen();
        Pass(10, 10, false);
        for (const CheckBox& box : menu.lightingBoxes) EXPECT_FALSE(box.ticked) << value;
        for (const CheckBox& box : menu.skinBoxes) EXPECT_FALSE(box.ticked) << value;
        for (const CheckBox& box : menu.lightingBoxes) EXPECT_FALSE(TickShown(box)) << value;
    }
}

TEST_F(OptionsTest, BackLeavesAndEveryFontIsReleased) {
    // The bases are copied out so that they can still be asked about once the menu is closed.
    int fonts[] = {menu.lightingBoxes[0].fontBase, menu.skinBoxes[2].fontBase, menu.customizePunk.fontBase,
                   menu.customizeGhost.fontBase, menu.back.fontBase};
    for (int base : fonts) EXPECT_TRUE(FontIsMade(base)) << base;
    // One pixel outside the button's corner on both axes does nothing; the corner itself, with the
    // button still held, leaves the screen.
    EXPECT_FALSE(Pass(119, 739, true));
    EXPECT_TRUE(Pass(120, 740, true));
    CloseOptionsMenu(menu);
    for (int base : fonts) EXPECT_FALSE(FontIsMade(base)) << base;
    // TearDown closes the menu, so it is given an open one.
    OpenOptionsMenu(menu, settings);
}

}  // namespace
