// The menu screens running for real on the headless platform: a plan of
// pointer moves and presses is played from inside the screens' own loops
// (one step a presented frame), and the frames they present are read back.
#include "platform/gl.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/info_screens.h"
#include "menus/intro.h"
#include "menus/kit.h"
#include "menus/level_screen.h"
#include "menus/main_menu.h"
#include "menus/pack_menu.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "render/draw.h"
#include "render/text.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "world/ghost.h"
#include "world/level.h"

namespace fs = std::filesystem;

namespace {

// Where the widgets are: a point inside each.
struct Point {
    int x, y;
};
// The main menu's buttons are 100 units apart, with their top edges at y = 125, 225 and so on to
// 625; these points lie halfway down each.
const Point PlayAt{500, 150}, OptionsAt{500, 250}, StatisticsAt{500, 350}, AboutAt{500, 450}, TitlesAt{500, 550},
    ExitAt{500, 650};
// These share their places with main menu buttons and with level tiles, whose top edges are at y =
// 25 + 100 * i. A button still held when the next screen opens therefore acts on whatever lies
// there: (500, 250) is "Options", "Easy" and tile 2.
const Point ZorblatAt{500, 550}, EasyAt{500, 250}, MediumAt{500, 350}, HardAt{500, 450};
const Point BackAt{70, 765};
const Point LevelPlayAt{880, 765};
const Point OwnBoxAt{82, 512}, WorldBoxAt{82, 612};
// Where the pointer rests when a test wants nothing hovered; a hovered button is drawn lit and
// would fail PlainButtonAt.
const Point Nowhere{990, 10};

const unsigned char TextColour[3] = {200, 100, 0};
const unsigned char TitleColour[3] = {255, 50, 0};

// ---- Reading frames back ----

struct Region {
    // Screen units counted from the top left; x2 and y2 are the first column and row outside the
    // region.
    int x1, y1, x2, y2;
};

// OpenGL counts rows from the bottom, so the region's lower edge becomes 800 - y2 and the bottom
// row comes first in the result. Both sides of a mask comparison are read this way, so the order
// cancels out.
std::vector<unsigned char> ReadRegion(Region r) {
    int w = r.x2 - r.x1, h = r.y2 - r.y1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    // Rows must be packed without padding: a region 22 pixels wide has rows of 66 bytes, which the
    // default alignment of 4 would stretch to 68, writing past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x1, 800 - r.y2, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return px;
}

// Which pixels of a region have exactly the colour: text drawn over anything.
std::vector<bool> ColourMask(Region r, const unsigned char colour[3]) {
    std::vector<unsigned char> px = ReadRegion(r);
    std::vector<bool> mask(px.size() / 3);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = px[3 * i] == colour[0] && px[3 * i + 1] == colour[1] && px[3 * i + 2] == colour[2];
    return mask;
}

int CountColour(Region r, const unsigned char colour[3]) {
    int n = 0;
    for (bool b : ColourMask(r, colour)) n += b;
    return n;
}

// The mask a line of text makes on its own.
std::vector<bool> LineMask(Region r, int x, int y, const char* face, int height, int width,
                           const unsigned char colour[3], const char* text) {
    // This wipes the back buffer, so a screen's own masks have to be taken first, inside the
    // plan's looks, and the expected line drawn after the screen has returned. The text uses the
    // same exact colour as the screen, which lets a mask ignore the background behind it.
    glClear(GL_COLOR_BUFFER_BIT);
    int font = MakeFontLists(face, height, width, 0, false, false, false);
    SetColour(Colour{float(colour[0]), float(colour[1]), float(colour[2])});
    PrintText(x, y, font, text);
    std::vector<bool> mask = ColourMask(r, colour);
    FreeFontLists(font);
    // Cleared again so the line is not left behind in a frame that is read later.
    glClear(GL_COLOR_BUFFER_BIT);
    return mask;
}

// Takes coordinates from the top left, like the menus, and demands exact equality of all three
// channels.
bool PixelIs(int x, int y, int r, int g, int b) {
    unsigned char rgb[3];
    ReadBackPixel(x, y, rgb);
    return rgb[0] == r && rgb[1] == g && rgb[2] == b;
}

// A button drawn unlit with its top-left corner at (x, y): border and face.
bool PlainButtonAt(int x, int y) {
    // The first sample is on the left border halfway down, the second on the face close to the
    // corner, where the caption does not reach. For the button at (400, 125) these are (400, 150)
    // and (404, 129).
    return PixelIs(x, y + 25, 100, 0, 0) && PixelIs(x + 4, y + 4, 150, 150, 150);
}

bool ShowsMainMenu() {
    // "Play" at 125 is missing from the pack menu and from a pass resumed further down, and "Exit"
    // at 625 is missing from the pack menu, so the three together single out a full main menu
    // frame.
    return PlainButtonAt(400, 125) && PlainButtonAt(400, 325) && PlainButtonAt(400, 625);
}
// The main menu's "Play" may still be on the pack menu's first frame: the
// pass that opened the pack menu drew it.
bool ShowsPackTopLevel() {
    // Probes "Easy" and the old pack's button. "Exit" must be absent because the main menu has
    // buttons at both of the other places too.
    return PlainButtonAt(400, 225) && PlainButtonAt(400, 525) && !PlainButtonAt(400, 625);
}
bool ShowsLevelScreen() {
    return PlainButtonAt(780, 740);
}

const Region OwnBoxInside{72, 502, 94, 524}, WorldBoxInside{72, 602, 94, 624};
const unsigned char Black[3] = {0, 0, 0};
bool Ticked(Region inside) {
    // A tick is recognised by exactly black pixels, so a single one within the inner area is
    // enough.
    return CountColour(inside, Black) > 0;
}

// ---- Playing a plan inside the screens ----

// One step a presented frame: first the look at the frame just presented,
// then the pointer and the left button for the passes that follow.
struct Step {
    Point at;
    bool down;
    // Left empty when the frame is of no interest.
    std::function<void()> look;
};

// A script for the pointer, built by chaining calls and played by Run. A step's look sees the
// frame drawn under the previous step's input, and its own pointer and button take effect only in
// later passes. So in Press(EasyAt).Press(BackAt, look) the look sees what "Easy" opened, before
// "Back" is pressed.
class Plan {
public:
    // Looks at the frame (when asked), then holds the button down at p.
    Plan& Press(Point p, std::function<void()> look = nullptr) {
        // Remembered so that a following Look or Wait keeps the pointer here.
        at = p;
        steps.push_back({p, true, std::move(look)});
        return *this;
    }
    // Releases the button (the pointer stays) and looks at the frame.
    Plan& Look(std::function<void()> look) {
        // The look runs before the release, so after a Press it sees the frame that was drawn with
        // the button still down.
        steps.push_back({at, false, std::move(look)});
        return *this;
    }
    Plan& Move(Point p) {
        at = p;
        steps.push_back({p, false, nullptr});
        return *this;
    }
    // Steps without a look that keep the pointer in place with the button up, for things that need
    // several frames, such as burning flames.
    Plan& Wait(int frames) {
        for (int i = 0; i < frames; ++i) steps.push_back({at, false, nullptr});
        return *this;
    }

    // Runs a screen with the plan driving it; every step must be used.
    template <typename Screen>
    auto Run(Screen screen) {
        // The hook below captures both counters by reference, so it must be removed before this
        // function returns.
        size_t next = 0;
        int overrun = 0;
        SetPresentHook([&](long) {
            if (next < steps.size()) {
                // The reference points into the vector, so a look must not add steps to the plan
                // it is run from: growth could move the steps away under it.
                Step& s = steps[next++];
                if (s.look) s.look();
                SetMouse(s.at.x, s.at.y);
                SetLeftButton(s.down);
                return;
            }
            // With the steps used up the button is let go, so a last Press lasts for one step
            // only. The screen gets 300 more frames to return; on the next one the process is
            // aborted, because a menu loop that nobody clicks would otherwise hang the test run.
            SetLeftButton(false);
            if (++overrun > 300) {
                std::fprintf(stderr, "the plan ran out and the screen went on: stopping\n");
                std::abort();
            }
        });
        // The result is stored, so the screen has to return a value; callers wrap a void screen in
        // a lambda that returns 0.
        auto result = screen();
        SetPresentHook(nullptr);
        SetLeftButton(false);
        // Fewer steps used than planned means the screen left early and some looks never ran,
        // which would leave their flags at the starting values.
        EXPECT_EQ(next, steps.size()) << "the screen returned before the plan was done";
        return result;
    }

private:
    Point at = Nowhere;
    std::vector<Step> steps;
};

// 256 flame frames of one flat colour each: frame i is (0, 255, i).
Texture* const* TestFireFrames() {
    // Made once, on the first call, and then shared by all tests of the process. A static array
    // starts out null, which is what the check on the first entry relies on. The GL context must
    // already exist, as it does after SetUp.
    static Texture* frames[FireFrameCount];
    if (!frames[0])
        for (int i = 0; i < FireFrameCount; ++i) {
            std::vector<unsigned char> rgb(8 * 8 * 3);
            for (size_t p = 0; p < rgb.size(); p += 3) {
                rgb[p] = 0;
                rgb[p + 1] = 255;
                // The blue channel carries the frame number, so one pixel read back tells which
                // flame frame was drawn.
                rgb[p + 2] = (unsigned char)i;
            }
            frames[i] = CreateTexture(8, 8, rgb.data());
        }
    return frames;
}

std::string ScreenshotPath(const char* name) {
    fs::path dir = fs::path(GameDir).parent_path() / "screens";
    fs::create_directories(dir);
    return (dir / name).string();
}

// Gives each test its own copy of the game folder as the current directory, start settings and an
// idle pointer. The present hook, the mouse and the current directory belong to the whole process,
// so both SetUp and TearDown put them back; a test that stopped halfway cannot pass its input on
// to the next.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        oldDir = fs::current_path();
        dir = CopyGameFolder("menus");
        // The menus open their files by relative paths such as "Data\\levels\\...", so they now
        // work on the copy.
        fs::current_path(dir);
        SetStartValues(settings);
        SetPresentHook(nullptr);
        SetLeftButton(false);
        SetMouse(Nowhere.x, Nowhere.y);
        // An empty string lets a test see that a menu left by "Back" or "Exit" never wrote a level
        // folder.
        std::fill(std::begin(folder), std::end(folder), '\0');
        PresentFrame();
    }
    void TearDown() override {
        SetPresentHook(nullptr);
        SetLeftButton(false);
        // The process has to leave the copy before the copy is deleted.
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    // The new pack's level folder inside the test's copy, created when it is not there, so that
    // ghost files can be written into it.
    std::string LevelDir(int level) {
        std::string d = dir + "/Data/levels/ZB_V.R.N/level" + std::to_string(level);
        fs::create_directories(d);
        return d;
    }

    // Runs the pack menu alone, without the main menu around it. The result is true when "Play" on
    // a level screen was chosen, with the level's path then in folder, and false when the menu was
    // left by "Back".
    bool RunPackMenu(Plan& plan) {
        // A pack menu left in one pass may leave its drawing unpresented.
        glClear(GL_COLOR_BUFFER_BIT);
        MenuBackdrop backdrop = LoadMenuBackdrop();
        Button back;
        CreateBackButton(back);
        bool play = plan.Run([&] { return PackMenu(backdrop, settings, back, TestFireFrames(), folder); });
        ReleaseButton(back);
        FreeMenuBackdrop(backdrop);
        return play;
    }

    fs::path oldDir;
    std::string dir;
    Settings settings;
    char folder[LevelFolderSize];
};

// ---- The main menu ----

TEST_F(MenusTest, ReturnCountOpensThePackMenuUntilItsBack) {
    // The last argument of MainMenu is the return count, here 1. The first frame must already be
    // the pack menu; "Back" then ends it in the middle of a main menu pass, and the five frames
    // after that check that the count opens it only once.
    Plan plan;
    bool packFirst = false, restOfPass = false, mainStays = true;
    plan.Look([&] { packFirst = ShowsPackTopLevel(); })
        .Press(BackAt)
        // The pass that opened the pack menu goes on from "Options".
        .Look([&] { restOfPass = PlainButtonAt(400, 225) && PlainButtonAt(400, 625) && !PlainButtonAt(400, 125); });
    // The results are joined with "and", so one wrong frame keeps the flag false. The pointer
    // still rests on "Back", which leaves the main menu's buttons unlit for the probes.
    for (int i = 0; i < 5; ++i) plan.Look([&] { mainStays = mainStays && ShowsMainMenu(); });
    plan.Press(ExitAt);
    bool play = plan.Run([&] { return MainMenu(folder, TestFireFrames(), settings, 1); });
    EXPECT_FALSE(play);
    EXPECT_TRUE(packFirst) << "the pack menu is open on the first frame, without a click";
    EXPECT_TRUE(restOfPass) << "its Back returns to the main menu's pass";
    EXPECT_TRUE(mainStays) << "the main menu shows and the pack menu does not open again";
    EXPECT_EQ(folder[0], '\0');
}

// The counterpart with a return count of 0: three frames in a row show the main menu, although
// nothing was clicked.
TEST_F(MenusTest, WithoutReturnCountTheMainMenuWaits) {
    Plan plan;
    bool main = true;
    for (int i = 0; i < 3; ++i) plan.Look([&] { main = main && ShowsMainMenu(); });
    plan.Press(ExitAt);
    EXPECT_FALSE(plan.Run([&] { return MainMenu(folder, TestFireFrames(), settings, 0); }));
    EXPECT_TRUE(main);
}

// Each sub-screen returns into the pass that opened it: the buttons after its
// own are drawn and polled before that pass presents its frame.
TEST_F(MenusTest, SubScreenReturnGoesOnWithTheSamePass) {
    struct Case {
        const char* name;
        Point button;
        int index;  // of the button in the menu, from the top
    } cases[] = {{"Options", OptionsAt, 1}, {"Statistics", StatisticsAt, 2}, {"About", AboutAt, 3}, {"Titles", TitlesAt, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool subShown = false, mainAgain = false;
        bool drawn[6] = {};
        Plan plan;
        // Frame by frame: the button is pressed on the main menu, the next look sees the
        // sub-screen by its "Back" button, "Back" is pressed, and the look after it catches the
        // rest of the interrupted pass. Only the frame after that is a full main menu again.
        plan.Press(c.button)
            .Look([&] { subShown = PlainButtonAt(20, 740) && !PlainButtonAt(400, 625); })
            .Press(BackAt)
            .Look([&] {
                for (int b = 0; b < 6; ++b) drawn[b] = PlainButtonAt(400, 125 + 100 * b);
            })
            .Look([&] { mainAgain = ShowsMainMenu(); })
            .Press(ExitAt);
        EXPECT_FALSE(plan.Run([&] { return MainMenu(folder, TestFireFrames(), settings, 0); }));
        EXPECT_TRUE(subShown);
        // Returning from "Options", index 1, the interrupted pass still draws buttons 2 to 5,
        // while 0 and 1 were drawn before the sub-screen opened and are gone from the frame.
        for (int b = 0; b < 6; ++b) EXPECT_EQ(drawn[b], b > c.index) << "main menu button " << b;
        EXPECT_TRUE(mainAgain);
    }
}

// ---- The pack menu ----

// The third tile lies where "Easy" lies: a press still held when the list
// opens clicks the tile under it. A "Back" held on the level screen then
// leaves the list and the pack menu within the same pass, presenting nothing.
TEST_F(MenusTest, HeldPackChoiceOpensTheTileUnderItAndHeldBackLeavesEveryLoop) {
    // The level follows from the tile at the button's height: y = 550 is tile 5, so level 6 of the
    // old pack; 350 is tile 3 of "Medium", 9 + 3 = 12; and 450 is tile 4 of "Hard", 17 + 4 = 21.
    struct Case {
        Point button;
        int pack, level;
    } cases[] = {{ZorblatAt, 1, 6}, {EasyAt, 2, 3}, {MediumAt, 2, 12}, {HardAt, 2, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        bool top = false, levelScreen = false;
        int pack = 0, level = 0;
        long backFrame = -1;
        Plan plan;
        plan.Press(c.button, [&] { top = ShowsPackTopLevel(); })
            .Press(BackAt, [&] {
                levelScreen = ShowsLevelScreen();
                pack = settings.currentPack;
                level = settings.currentLevel;
                // The frame count at the moment "Back" goes down. If it is unchanged after the
                // menu has returned, no loop on the way out presented another frame.
                backFrame = PresentedFrames();
            });
        EXPECT_FALSE(RunPackMenu(plan));
        EXPECT_TRUE(top);
        EXPECT_TRUE(levelScreen);
        EXPECT_EQ(pack, c.pack);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(PresentedFrames(), backFrame);
    }
}

// ---- Level lists and tiles ----

const Region Tile0{401, 26, 599, 74}, Tile1{401, 126, 599, 174};
const unsigned char TileCaption[3] = {80, 80, 80};
const Region TitleRegion{380, 0, 1000, 110};
// Each region encloses one line of text, whose y is 150 or 200, and the rows do not overlap, so a
// mask never picks up the neighbouring line.
const Region WinsRegion{100, 112, 560, 162}, LossesRegion{100, 165, 560, 215};
const Region YourTimeRegion{590, 112, 1000, 162}, WorldTimeRegion{590, 165, 1000, 215};

std::vector<bool> ButtonFontLine(Region r, int x, int y, const unsigned char colour[3], const char* text) {
    return LineMask(r, x, y, ButtonFace, ButtonFontHeight, ButtonFontWidth, colour, text);
}

// Starts directly in one level list, chosen by its index in LevelLists: 0 is the old pack and 3 is
// "Hard". This avoids the held press that opens a tile straight away when the list is reached
// through the pack menu.
class ListTest : public MenusTest {
protected:
    bool RunList(Plan& plan, int list) {
        MenuBackdrop backdrop = LoadMenuBackdrop();
        Button back;
        CreateBackButton(back);
        TileSet set;
        // The tile set has to be open before the list runs and is closed only after the list has
        // returned, since the list draws from it.
        OpenTileSet(set, TestFireFrames());
        bool play = plan.Run([&] {
            return RunLevelList(set, LevelLists[list], backdrop, settings, back, TestFireFrames(), folder);
        });
        CloseTileSet(set);
        ReleaseButton(back);
        FreeMenuBackdrop(backdrop);
        return play;
    }
};

// The first tile of "Hard" is level 17 everywhere: its caption (here PASSED,
// and still clickable), the level screen's title and counters, and the folder
// handed to the level loop.
TEST_F(ListTest, PassedHardFirstTileOpensLevel17) {
    settings.newPackPassed[16] = true;
    settings.newPackWins[16] = 3;
    settings.newPackLosses[16] = 4;
    // Level 1 gets different counters, so a screen that took the tile's position for the level
    // number would show 8 and 9 and not 3 and 4.
    settings.newPackWins[0] = 8;
    settings.newPackLosses[0] = 9;
    std::vector<bool> tile0, tile1, title, wins, losses;
    int pack = 0, level = 0;
    bool levelScreen = false;
    Plan plan;
    // The first look sees the list with the pointer still away from the tiles, so both captions
    // are drawn plain. The second sees level 17's screen just before "Play" is pressed there.
    plan.Press({500, 50}, [&] {
            tile0 = ColourMask(Tile0, TileCaption);
            tile1 = ColourMask(Tile1, TileCaption);
        })
        .Press(LevelPlayAt, [&] {
            levelScreen = ShowsLevelScreen();
            pack = settings.currentPack;
            level = settings.currentLevel;
            title = ColourMask(TitleRegion, TitleColour);
            wins = ColourMask(WinsRegion, TextColour);
            losses = ColourMask(LossesRegion, TextColour);
        });
    EXPECT_TRUE(RunList(plan, 3));
    EXPECT_STREQ(folder, "data\\levels\\ZB_V.R.N\\level17");
    EXPECT_TRUE(levelScreen);
    EXPECT_EQ(pack, 2);
    EXPECT_EQ(level, 17);
    // The caption starts at the tile's corner (400, 25) plus 35 to the right and 35 down. The next
    // tile is 100 lower, and its longer kind of caption starts 50 to the right.
    EXPECT_EQ(tile0, ButtonFontLine(Tile0, 435, 60, TileCaption, "PASSED"));
    EXPECT_EQ(tile1, ButtonFontLine(Tile1, 450, 160, TileCaption, "level - 18"));
    EXPECT_EQ(title, LineMask(TitleRegion, 400, 70, "Milano LET", 80, 30, TitleColour, "Level 17"));
    EXPECT_EQ(wins, ButtonFontLine(WinsRegion, 120, 150, TextColour, "Wins - 3"));
    EXPECT_EQ(losses, ButtonFontLine(LossesRegion, 120, 200, TextColour, "Loses - 4"));
}

TEST_F(ListTest, OldPackListShowsSixTilesAndBackReturns) {
    bool six = false, noSeventh = false, noEighth = false;
    Plan plan;
    // Tile tops are at 25 + 100 * i, so 525 is the sixth tile, and 625 and 725 are where a list of
    // eight would have its last two.
    plan.Press(BackAt, [&] {
        six = PlainButtonAt(400, 525);
        noSeventh = !PlainButtonAt(400, 625);
        noEighth = !PlainButtonAt(400, 725);
    });
    EXPECT_FALSE(RunList(plan, 0));
    EXPECT_TRUE(six);
    EXPECT_TRUE(noSeventh);
    EXPECT_TRUE(noEighth);
    EXPECT_EQ(folder[0], '\0');
}

// Draws one tile by hand, without a plan or a screen loop, so each call to DrawLevelTile is
// exactly one pass of the flame animation.
TEST_F(MenusTest, TileBoxesBurnWhileHoveredAndGoOutWhenLeft) {
    TileSet set;
    OpenTileSet(set, TestFireFrames());
    LevelTile& tile = set.tiles[2];  // (400, 225) to (600, 275); boxes at (350, 260) and (620, 260)
    EXPECT_EQ(tile.leftBox.x, 350);
    EXPECT_EQ(tile.leftBox.y, 260);
    EXPECT_EQ(tile.rightBox.x, 620);
    EXPECT_EQ(tile.rightBox.y, 260);
    // Points beside and above the boxes that the flames cover but the box images do not, so they
    // are black whenever no fire is drawn.
    const Point leftFlame{310, 200}, rightFlame{680, 200};

    SetMouse(500, 250);
    for (int i = 0; i < 3; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_FALSE(DrawLevelTile(tile, 3));
    }
    EXPECT_TRUE(tile.leftBox.burning && tile.rightBox.burning);
    // The counter moves on after drawing: three passes show frames 0, 1 and 2 and leave it at 3.
    EXPECT_EQ(tile.leftBox.fireFrame, 3);
    EXPECT_TRUE(PixelIs(leftFlame.x, leftFlame.y, 0, 255, 2)) << "the third pass shows flame frame 2";
    EXPECT_TRUE(PixelIs(rightFlame.x, rightFlame.y, 0, 255, 2));

    SetMouse(Nowhere.x, Nowhere.y);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_FALSE(DrawLevelTile(tile, 3));
    EXPECT_FALSE(tile.leftBox.burning || tile.rightBox.burning);
    EXPECT_EQ(tile.leftBox.fireFrame, 0);
    EXPECT_EQ(tile.rightBox.fireFrame, 0);
    EXPECT_TRUE(PixelIs(leftFlame.x, leftFlame.y, 0, 0, 0));
    // Both limits are needed: some of the 60 by 50 pixels stay black where the image is keyed out,
    // but not all 3000, or no box would have been drawn.
    EXPECT_GT(CountColour({335, 230, 395, 280}, Black), 0) << "the box image is drawn, keyed";
    EXPECT_LT(CountColour({335, 230, 395, 280}, Black), 60 * 50);

    // Back on the tile the flames start again from frame 0, and after 256
    // passes they go on from frame 100.
    SetMouse(500, 250);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawLevelTile(tile, 3);
    EXPECT_TRUE(PixelIs(leftFlame.x, leftFlame.y, 0, 255, 0));
    // Together with the pass above this makes 256 passes, showing frames 0 to 255; the counter
    // then stands at 100 and not at 0.
    for (int i = 1; i < 256; ++i) DrawLevelTile(tile, 3);
    EXPECT_EQ(tile.leftBox.fireFrame, 100);

    // Held over the tile: a click; only the boxes are drawn.
    SetLeftButton(true);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(DrawLevelTile(tile, 3));
    // This point is inside the tile near its top edge, so black means that the button itself was
    // left out of the clicked pass.
    EXPECT_TRUE(PixelIs(500, 230, 0, 0, 0));
    EXPECT_TRUE(PixelIs(leftFlame.x, leftFlame.y, 0, 255, 100));
    SetLeftButton(false);

    // The hover test includes all four edges: x from 400 to 600 and y from 225 to 275 are over the
    // tile, and one unit further is not. The button is up by now, so only the burning state
    // changes.
    struct Edge {
        Point at;
        bool over;
    } edges[] = {{{400, 225}, true}, {{600, 275}, true}, {{399, 250}, false}, {{601, 250}, false},
                 {{500, 224}, false}, {{500, 276}, false}};
    for (const Edge& e : edges) {
        SetMouse(e.at.x, e.at.y);
        DrawLevelTile(tile, 3);
        EXPECT_EQ(tile.leftBox.burning, e.over) << e.at.x << "," << e.at.y;
    }
    CloseTileSet(set);
}

// ---- The level screen ----

TEST_F(MenusTest, LevelNotPassedUntilTheFirstWin) {
    // Level 3 is the tile under "Easy", which is why one press on EasyAt leads straight to its
    // screen in both plans below.
    std::string d = LevelDir(3);
    // The copied game folder may hold an own ghost, and the first screen must open without one.
    fs::remove(d + "/ghost.pg");
    WriteText(d + "/wghost.pg", "0.000000 100 100 0 \n33.700000 200 100 5 \n");
    std::vector<bool> before, during, after, world;
    Plan first;
    first.Press(EasyAt)
        .Look([&] {
            before = ColourMask(YourTimeRegion, TextColour);
            world = ColourMask(WorldTimeRegion, TextColour);
            // The win screen writes the run as the level's own ghost.
            WriteText(d + "/ghost.pg", "0.000000 100 100 0 \n12.900000 300 100 5 \n");
        })
        .Press(BackAt, [&] { during = ColourMask(YourTimeRegion, TextColour); });
    EXPECT_FALSE(RunPackMenu(first));
    Plan second;
    // Opening the screen anew reads the ghost written meanwhile, whose last sample at 12.9 shows
    // as 12 seconds.
    second.Press(EasyAt).Press(BackAt, [&] { after = ColourMask(YourTimeRegion, TextColour); });
    EXPECT_FALSE(RunPackMenu(second));

    EXPECT_EQ(world, ButtonFontLine(WorldTimeRegion, 600, 200, TextColour, "World time - 33 sec"));
    EXPECT_EQ(before, ButtonFontLine(YourTimeRegion, 600, 150, TextColour, "Level not Passed"));
    // The file is looked for on every pass; its time is read when the screen opens.
    EXPECT_EQ(during, ButtonFontLine(YourTimeRegion, 600, 150, TextColour, "Your time - 1000000 sec"));
    EXPECT_EQ(after, ButtonFontLine(YourTimeRegion, 600, 150, TextColour, "Your time - 12 sec"));
}

TEST_F(MenusTest, WorldGhostChoiceStaysForLaterLevelsAndPlayLoadsIt) {
    std::string d = LevelDir(12);
    // The two ghosts differ in their number of samples, two for the world and three for the own
    // one, so the loaded ghost shows which file it came from.
    WriteText(d + "/wghost.pg", "0.000000 111 222 0 \n4.250000 333 222 7 \n");
    WriteText(d + "/ghost.pg", "0.000000 5 6 0 \n9.000000 7 6 1 \n10.000000 8 6 1 \n");
    // Starts from the own ghost, so that the change to the world ghost is really caused by the
    // click.
    settings.ghostSource = OwnGhostSource;
    bool own[3] = {}, world[3] = {};
    int sources[2] = {};
    Plan choose;
    // Each look at the boxes sees the state before its own press: the first shows the own box
    // ticked, the second the world box after the first click. The release in between makes the
    // second press a new click.
    choose.Press(EasyAt)
        .Press(WorldBoxAt, [&] {
            own[0] = Ticked(OwnBoxInside);
            world[0] = Ticked(WorldBoxInside);
        })
        .Look([&] { sources[0] = settings.ghostSource; })
        .Press(WorldBoxAt, [&] {
            own[1] = Ticked(OwnBoxInside);
            world[1] = Ticked(WorldBoxInside);
        })
        .Look([&] { sources[1] = settings.ghostSource; })
        .Press(BackAt);
    EXPECT_FALSE(RunPackMenu(choose));
    EXPECT_TRUE(own[0] && !world[0]) << "ghostSource 1 ticks the first box";
    EXPECT_TRUE(!own[1] && world[1]);
    EXPECT_EQ(sources[0], WorldGhostSource);
    EXPECT_EQ(sources[1], WorldGhostSource) << "clicking the ticked box changes nothing";

    Plan play;
    // "Medium" leads to level 12, whose ghosts were written above, while the choice was made on
    // level 3's screen. The setting therefore has to carry over between levels.
    play.Press(MediumAt).Press(LevelPlayAt, [&] {
        own[2] = Ticked(OwnBoxInside);
        world[2] = Ticked(WorldBoxInside);
    });
    EXPECT_TRUE(RunPackMenu(play));
    EXPECT_TRUE(!own[2] && world[2]) << "a later level screen opens with the world ghost ticked";
    EXPECT_EQ(settings.ghostSource, WorldGhostSource);
    EXPECT_STREQ(folder, "data\\levels\\ZB_V.R.N\\level12");

    auto level = std::make_unique<Level>();
    InitLevel(*level);
    // Takes the folder exactly as the menu wrote it, which joins the menu's result and the ghost
    // choice to what the level really loads.
    LoadLevel(*level, folder, settings);
    ASSERT_NE(level->ghost, nullptr);
    ASSERT_EQ(level->ghost->samples.size(), 2u);
    EXPECT_EQ(level->ghost->samples[0].x, 111);
    EXPECT_FLOAT_EQ(level->ghost->samples[1].time, 4.25f);
    // The loaded ghost is released by its own call, before the unique_ptr destroys the level.
    FreeLevelGhost(*level);
}

// ---- The information screens ----

TEST_F(MenusTest, StatisticsShowTheirLinesBeforeTheMetal) {
    // One win from the old pack and one loss from the new one give 1 / (1 + 1), so 50% and the
    // status "punk", which needs both packs in the sums.
    settings.oldPackWins[2] = 1;
    settings.newPackLosses[20] = 1;
    settings.newPackPassed[3] = true;
    std::vector<bool> lines[StatisticsLineCount];
    bool firstBare = false, secondMetal = false;
    // The lines are 60 units apart and each region is 59 high, so neighbouring regions never share
    // a row.
    auto lineRegion = [](int j) { return Region{190, 155 + 60 * j, 1000, 214 + 60 * j}; };
    Plan plan;
    plan.Look([&] {
            // This point is clear of the text: black on the first frame means the background is
            // not drawn yet, and any other colour on the second means it is.
            firstBare = PixelIs(950, 50, 0, 0, 0);
            for (int j = 0; j < StatisticsLineCount; ++j) lines[j] = ColourMask(lineRegion(j), TextColour);
        })
        .Press(BackAt, [&] { secondMetal = !PixelIs(950, 50, 0, 0, 0); });
    Button back;
    CreateBackButton(back);
    // Without this, remains of an earlier drawing could make the first frame look as if it already
    // had a background.
    glClear(GL_COLOR_BUFFER_BIT);
    plan.Run([&] {
        StatisticsScreen(back, settings);
        return 0;
    });
    ReleaseButton(back);
    EXPECT_TRUE(firstBare);
    EXPECT_TRUE(secondMetal);
    const char* expected[StatisticsLineCount] = {"All wins - 1", "All loses - 1", "Old levels passed - 0/6",
                                                 "New levels passed - 1/24", "Punk koeficient - 50%",
                                                 "Your status - punk"};
    for (int j = 0; j < StatisticsLineCount; ++j)
        EXPECT_EQ(lines[j], LineMask(lineRegion(j), 200, 200 + 60 * j, ButtonFace, 50, 17, TextColour, expected[j]))
            << expected[j];
}

// ---- Screenshots ----

// Every screen as the player sees it, saved beside the game folder in
// "screens/" to be looked at.
TEST_F(ListTest, ScreenshotsOfEveryScreen) {
    Settings real;
    SetStartSettings(real);
    LoadSettings(real);
    real.oldPackWins[0] = 4;
    real.oldPackLosses[0] = 7;
    real.newPackPassed[16] = true;
    real.newPackWins[16] = 2;
    real.newPackLosses[16] = 5;
    // The screens work on this copy, while the sprites are released once, through real, at the end
    // of the test.
    settings = real;
    // Real flames, from the intro's fast loading.
    static Texture* flames[FireFrameCount];
    IntroScreen intro;
    LoadIntroScreen(intro);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    // Fills the flame array that the menus and the tile set use below, so it must not be freed
    // until both have finished.
    RunLoading(intro, *fire, flames, FireFrameCount, true, FireDotsRound);
    FreeIntroScreen(intro);

    std::vector<std::string> shots;
    auto shot = [&](const char* name) {
        // The returned look runs long after shot has returned, so the name is captured by value.
        // The list of paths is a local of the test and outlives both plans.
        return [&, name] {
            std::string path = ScreenshotPath(name);
            EXPECT_TRUE(CaptureBackBuffer(path)) << path;
            shots.push_back(path);
        };
    };
    // The pointer moves to "Play" first, so the main menu is pictured with that button lit. On the
    // statistics an empty look lets one frame go by, because the background only appears on the
    // second. Before the pack menu's picture the pointer moves away, so no button there is lit.
    Plan menus;
    menus.Move(PlayAt)
        .Look(shot("main_menu.png"))
        .Press(AboutAt)
        .Look(shot("controls.png"))
        .Press(BackAt)
        .Press(TitlesAt)
        .Look(shot("credits.png"))
        .Press(BackAt)
        .Press(StatisticsAt)
        .Look([] {})
        .Look(shot("statistics.png"))
        .Press(BackAt)
        .Press(PlayAt)
        .Move(Nowhere)
        .Look(shot("pack_menu.png"))
        .Press(BackAt)
        .Press(ExitAt);
    EXPECT_FALSE(menus.Run([&] { return MainMenu(folder, flames, settings, 0); }));

    Plan list;
    // Forty frames over the third tile let its boxes burn well into the flame animation before the
    // picture. The press on the first tile then opens level 17, whose counters were set above, and
    // the empty look releases the button.
    list.Move({500, 250}).Wait(40).Look(shot("level_list_hard.png")).Press({500, 50}).Look([] {});
    list.Look(shot("level_screen.png")).Press(LevelPlayAt);
    MenuBackdrop backdrop = LoadMenuBackdrop();
    Button back;
    CreateBackButton(back);
    TileSet set;
    OpenTileSet(set, flames);
    EXPECT_TRUE(list.Run([&] { return RunLevelList(set, LevelLists[3], backdrop, settings, back, flames, folder); }));
    CloseTileSet(set);
    ReleaseButton(back);
    FreeMenuBackdrop(backdrop);
    // Five pictures come from the first plan and two from the second; a look that never ran would
    // make the count smaller.
    EXPECT_EQ(shots.size(), 7u);
    // The tile set is closed and both menu runs are over, so nothing draws with the flames any
    // more.
    FreeFireFrames(flames, FireFrameCount);
    FreePunkSprites(real);
}

}  // namespace
