// The menu kit: tick boxes, the backdrop, the "Back" button and the loop
// pass, through the headless platform with pixel read-back.
#include "platform/gl.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "menus/kit.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/text.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"

namespace {

// Takes window coordinates with y counted down from the top, as the drawing calls do, and reads
// what has been drawn since the last present.
Rgb Probe(int x, int y) {
    unsigned char rgb[3];
    ReadBackPixel(x, y, rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

// Compares each channel by itself, so a colour passes only when all three are within the
// tolerance. The subtraction is done in int, so a darker first colour gives a negative number for
// abs, not a wrapped byte.
bool Near(Rgb a, Rgb b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Pixels of exactly this colour inside a rectangle.
int CountColour(int x1, int y1, int x2, int y2, Rgb colour) {
    // The right and bottom edges are left out: x from 201 to 224 covers the 23 columns 201 to 223.
    int w = x2 - x1, h = y2 - y1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    // Rows are packed with no padding to match the size of px. At GL's default alignment of 4, a
    // row 23 pixels wide (69 bytes) would take 72, and the read would run past the end of the
    // vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts y from the bottom of the 800 high window, so the lowest row wanted starts at 800 -
    // y2. The rows arrive bottom first, which makes no difference to a count.
    glReadPixels(x1, 800 - y2, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3)
        if (px[i] == colour.r && px[i + 1] == colour.g && px[i + 2] == colour.b) ++n;
    return n;
}

std::string ScreenshotDir() {
    std::filesystem::path dir = std::filesystem::path(GameDir).parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The hook, the mouse and the button outlive a single test, so they are reset on both sides of
// each one.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        // The old hook goes before the present below, so that present cannot run it.
        SetPresentHook(nullptr);
        SetLeftButton(false);
        SetMouse(0, 0);
        PresentFrame();
    }
    void TearDown() override {
        // A hook may hold references to a test's locals. Clearing it here covers a test that
        // leaves early through a failed ASSERT.
        SetPresentHook(nullptr);
        SetLeftButton(false);
    }
};

// The picture is for a person to look at: the test checks only that no widget reports a click
// while the button is up and that the file gets written.
TEST_F(KitTest, ScreenWithEveryWidgetAndFontSize) {
    Button plain, lit;
    CreateButton(plain, 40, 30, 200, 60, 30, 42, "Plain button");
    CreateButton(lit, 280, 30, 200, 60, 30, 42, "Lit button");
    CheckBox ticked, unticked;
    CreateCheckBox(ticked, 540, 40, CheckBoxSize, CheckBoxSize, "Ticked", true);
    CreateCheckBox(unticked, 740, 40, CheckBoxSize, CheckBoxSize, "Unticked", false);
    struct Size {
        const char* face;
        int height, width;
    } sizes[] = {{"Freestyle Script", 40, 14}, {"Freestyle Script", 40, 12}, {"Freestyle Script", 50, 17},
                 {"Freestyle Script", 60, 20}, {"Freestyle Script", 80, 20}, {"Milano LET", 80, 30},
                 {"Milano LET", 150, 50}};
    int fonts[7];
    for (int i = 0; i < 7; ++i)
        fonts[i] = MakeFontLists(sizes[i].face, sizes[i].height, sizes[i].width, 0, false, false, false);

    glColor3f(0.25f, 0.25f, 0.3f);
    FillRect(0, 0, 1000, 800);
    // Inside the second button, which spans 280 to 480 across and 30 to 90 down, and outside the
    // first.
    SetMouse(300, 50);
    EXPECT_FALSE(DrawButton(plain));
    EXPECT_FALSE(DrawButton(lit));
    EXPECT_FALSE(DrawCheckBox(ticked));
    EXPECT_FALSE(DrawCheckBox(unticked));
    int y = 150;
    for (int i = 0; i < 7; ++i) {
        // y is the text's baseline, moved down by the font's own height plus a gap of 8: the first
        // line sits at 190, the second at 238 and the last at 698, which still fits the window.
        y += sizes[i].height;
        char line[128];
        std::snprintf(line, sizeof line, "%s %d x %d: Loading - %d%% Back Play", sizes[i].face, sizes[i].height,
                      sizes[i].width, 42);
        glColor3f(1.0f, 0.6f, 0.1f);
        // A bar as tall as the font's nominal height, a quarter of it below the baseline, to judge
        // the glyphs against. For the first line it runs from 160 to 200.
        FillRect(20, y - sizes[i].height + sizes[i].height / 4, 24, y + sizes[i].height / 4);
        glColor3f(1, 1, 0.6f);
        PrintText(30, y, fonts[i], line);
        y += 8;
    }
    std::string file = ScreenshotDir() + "/kit_widgets.png";
    EXPECT_TRUE(CaptureBackBuffer(file));
    std::printf("screenshot: %s\n", file.c_str());
    for (int f : fonts) FreeFontLists(f);
    ReleaseButton(plain);
    ReleaseButton(lit);
    ReleaseCheckBox(ticked);
    ReleaseCheckBox(unticked);
}


// The box is drawn 25 pixels wide: the outline lies on 200 and 224, leaving 23 by 23 inside.
TEST_F(KitTest, CheckBoxColoursTickAndLabel) {
    CheckBox box;
    CreateCheckBox(box, 200, 300, CheckBoxSize, CheckBoxSize, "Option", false);
    SetMouse(0, 0);
    EXPECT_FALSE(DrawCheckBox(box));
    EXPECT_TRUE(Near(Probe(200, 310), Rgb{200, 0, 0}, 0)) << Show(Probe(200, 310));
    EXPECT_TRUE(Near(Probe(224, 310), Rgb{200, 0, 0}, 0));
    EXPECT_TRUE(Near(Probe(212, 300), Rgb{200, 0, 0}, 0));
    EXPECT_TRUE(Near(Probe(212, 324), Rgb{200, 0, 0}, 0));
    EXPECT_EQ(CountColour(201, 301, 224, 324, Rgb{230, 230, 230}), 23 * 23);
    // The label starts at the box's right edge, on the baseline of its bottom edge.
    EXPECT_GT(CountColour(225, 285, 400, 325, Rgb{200, 100, 0}), 30);
    // Nothing in the label's colour may show left of the box's right edge.
    EXPECT_EQ(CountColour(150, 285, 225, 340, Rgb{200, 100, 0}), 0);

    PresentFrame();
    box.ticked = true;
    EXPECT_FALSE(DrawCheckBox(box));
    // The tick's low point is at (x + w/2, y + 0.8 h) = (212.5, 320).
    EXPECT_GT(CountColour(209, 316, 216, 322, Rgb{0, 0, 0}), 3);
    EXPECT_GT(CountColour(201, 301, 224, 324, Rgb{0, 0, 0}), 40);
    EXPECT_EQ(LineWidth(), 2.0f) << "the tick leaves lines 2 wide";
    // Line width is GL state that lasts, so it is put back to 1 for whatever draws next.
    SetColourAndWidth(Colour{0, 0, 0}, 1);
    ReleaseCheckBox(box);
    EXPECT_EQ(box.fontBase, 0);
}

// The clickable area includes both edges, 200 to 225, so it reaches one pixel past the drawn
// outline at 224.
TEST_F(KitTest, CheckBoxEdgesCountAsInside) {
    CheckBox box;
    CreateCheckBox(box, 200, 300, CheckBoxSize, CheckBoxSize, "Edge", false);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{200, 300, true},  {225, 325, true},  {200, 312, true},  {225, 312, true}, {212, 300, true},
                 {212, 325, true},  {199, 312, false}, {226, 312, false}, {212, 299, false}, {212, 326, false},
                 {300, 318, false}};  // on the label, not the box
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A case that hit the box leaves it ticked, so each case starts again from an unticked
        // one.
        box.ticked = false;
        SetMouse(c.x, c.y);
        SetLeftButton(false);
        EXPECT_FALSE(DrawCheckBox(box));
        EXPECT_FALSE(box.ticked);
        SetLeftButton(true);
        EXPECT_EQ(DrawCheckBox(box), c.inside);
        EXPECT_EQ(box.ticked, c.inside);
    }
    ReleaseCheckBox(box);
}

// A small screen with one radio group of three boxes in a row, run in the
// menu loop shape until "Back" is pressed.
struct GroupScreen {
    CheckBox boxes[3];
    std::vector<int> ticksSeen;  // which box the group held after each pass
};

// Drawing a widget is also what reads its input, so one pass of the loop both paints and reacts.
// The loop ends only through "Back"; a caller must arrange that press, here from the present hook
// that runs as the pass ends.
void RunGroupScreen(GroupScreen& screen, const Button& back) {
    for (int i = 0; i < 3; ++i)
        CreateCheckBox(screen.boxes[i], 100 + 150 * i, 400, CheckBoxSize, CheckBoxSize, "Pick", i == 0);
    for (;;) {
        // Asked before the boxes, so the pass that sees "Back" pressed records no tick.
        if (DrawButton(back)) break;
        for (int i = 0; i < 3; ++i)
            if (DrawCheckBox(screen.boxes[i]))
                for (int j = 0; j < 3; ++j)
                    if (j != i) screen.boxes[j].ticked = false;
        // -1 stands for no box ticked and 9 for more than one. With boxes 0 and 2 ticked it goes
        // from -1 to 0 to 9, and a third tick would keep it at 9.
        int ticked = -1;
        for (int i = 0; i < 3; ++i)
            if (screen.boxes[i].ticked) ticked = ticked == -1 ? i : 9;
        screen.ticksSeen.push_back(ticked);
        EndMenuPass(nullptr, MenuPassSleepMs);
    }
    for (CheckBox& box : screen.boxes) ReleaseCheckBox(box);
}

TEST_F(KitTest, SlideOverAGroupLeavesTheLastBoxTicked) {
    Button back;
    CreateBackButton(back);
    // Press left of the first box, slide right over all three with the
    // button held, let go on the far side, then press "Back".
    const int path[] = {60, 100, 112, 125, 190, 250, 262, 400, 412, 425, 480, 600};
    const int steps = int(sizeof path / sizeof path[0]);
    // Makes step 0, the first point of the path, fall on the first present of the screen's loop.
    const long start = PresentedFrames() + 1;
    SetPresentHook([&](long frame) {
        long step = frame - start;
        if (step < steps) {
            SetMouse(path[step], 410);
            SetLeftButton(true);
        } else if (step == steps) {
            SetLeftButton(false);
        } else if (step == steps + 2) {
            // Two steps after the release, so the boxes see passes with the button up before
            // "Back" is pressed. The point lies inside the button's 20 to 120 by 740 to 790.
            SetMouse(50, 760);
            SetLeftButton(true);
        }
    });
    // The first pass runs before any present has called the hook, so it needs a mouse position of
    // its own, clear of every box.
    SetMouse(20, 410);
    GroupScreen screen;
    RunGroupScreen(screen, back);
    SetPresentHook(nullptr);
    SetLeftButton(false);
    ReleaseButton(back);
    // One box is ticked after every pass; the slide moves the tick along.
    ASSERT_GE(screen.ticksSeen.size(), size_t(steps));
    // Rejects both -1 and 9, so the group never shows no tick or two, even in the gaps between
    // boxes such as x = 190.
    for (int t : screen.ticksSeen) EXPECT_TRUE(t >= 0 && t <= 2) << t;
    EXPECT_EQ(screen.ticksSeen.front(), 0);
    EXPECT_EQ(screen.ticksSeen.back(), 2);
    EXPECT_NE(std::find(screen.ticksSeen.begin(), screen.ticksSeen.end(), 1), screen.ticksSeen.end());
    EXPECT_TRUE(screen.boxes[2].ticked);
    EXPECT_FALSE(screen.boxes[0].ticked);
    EXPECT_FALSE(screen.boxes[1].ticked);
}

TEST_F(KitTest, BackButtonSitsBottomLeft) {
    Button back;
    CreateBackButton(back);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.right, 120);
    EXPECT_EQ(back.top, 740);
    EXPECT_EQ(back.bottom, 790);
    EXPECT_EQ(back.labelDx, 10);
    EXPECT_EQ(back.labelDy, 35);
    EXPECT_STREQ(back.label, "Back");
    EXPECT_GT(back.fontBase, 0);
    ReleaseButton(back);
}

TEST_F(KitTest, BackdropIsPreparedAndDrawnInOrderAfterThePresent) {
    std::string dir = MakeScratchDir("backdrop");
    std::filesystem::create_directories(dir + "/Data/Images");
    std::string images = dir + "/Data/Images/";
    // Title: black (keyed out) with a green left half; logo: pure blue (keyed
    // out) with a yellow top half; subtitle red; metal grey at alpha 200.
    WriteTestBmp(images + "ZB.bmp", 4, 4, [](int x, int) { return x < 2 ? Rgb{0, 200, 0} : Rgb{0, 0, 0}; });
    WriteTestBmp(images + "bTov.bmp", 4, 4, [](int, int y) { return y < 2 ? Rgb{250, 250, 0} : Rgb{0, 0, 255}; });
    WriteTestBmp(images + "V.R.N.bmp", 4, 4, [](int, int) { return Rgb{220, 0, 0}; });
    WriteTestBmp(images + "Metal.bmp", 4, 4, [](int, int) { return Rgb{100, 100, 100}; });
    std::string before = std::filesystem::current_path().string();
    // The images are loaded by paths relative to the working folder, so the test steps into its
    // scratch folder for the load and back out before checking anything.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    MenuBackdrop backdrop = LoadMenuBackdrop();
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(backdrop.metal->pixels[3], 200);

    long frames = PresentedFrames();
    long clock = GameClockMs();
    // The backdrop is drawn after the present, ready for the next pass, so the probes below can
    // still read it.
    EndMenuPass(&backdrop, MenuPassSleepMs);
    EXPECT_EQ(PresentedFrames(), frames + 1);
    EXPECT_GE(GameClockMs() - clock, MenuPassSleepMs);
    // Ordinary alpha blending of metal grey 100 at alpha 200 over the colour beneath: 0 gives 78
    // and 220 gives 125. The probes allow 3 either way for rounding.
    auto blend = [](int under) { return (100 * 200 + under * 55) / 255; };
    struct Case {
        int x, y;
        Rgb under;  // what shows beneath the metal overlay
    } cases[] = {
        {600, 600, Rgb{220, 0, 0}},   // subtitle, title keyed out
        {100, 600, Rgb{0, 200, 0}},   // title over subtitle
        {100, 100, Rgb{0, 200, 0}},   // title alone
        {800, 50, Rgb{250, 250, 0}},  // logo over the keyed title
        {800, 200, Rgb{0, 0, 0}},     // logo keyed out, nothing beneath
    };
    for (const Case& c : cases) {
        Rgb expected{(unsigned char)blend(c.under.r), (unsigned char)blend(c.under.g), (unsigned char)blend(c.under.b)};
        EXPECT_TRUE(Near(Probe(c.x, c.y), expected, 3))
            << c.x << "," << c.y << " " << Show(Probe(c.x, c.y)) << " want " << Show(expected);
    }
    FreeMenuBackdrop(backdrop);
    EXPECT_EQ(backdrop.metal, nullptr);
    // Ends a pass with no backdrop, now that the images are freed.
    EndMenuPass(nullptr, 0);
}

}  // namespace
