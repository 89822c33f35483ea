// Fonts, bitmap text and buttons through the headless platform with pixel
// read-back.
#include "platform/gl.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/text.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// These paths are both the answers expected from FindFontFile and the sources the tests copy fonts
// from, so both fonts must be installed at exactly these places.
const char* const KaushanFile = "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf";
const char* const LobsterFile = "/usr/share/fonts/opentype/lobster/lobster.otf";

Rgb Probe(int x, int y) {
    unsigned char rgb[3];
    ReadBackPixel(x, y, rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The back buffer's pixels in a rectangle of drawing coordinates, rows bottom first.
std::vector<unsigned char> ReadRect(int x1, int y1, int x2, int y2) {
    int w = x2 - x1, h = y2 - y1;
    // Three bytes a pixel with no padding between rows; CountColour and FindInk index the result
    // on that basis.
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    // Rows are packed tightly here. With the default alignment of 4, a rectangle 178 pixels wide
    // (534 bytes a row) would be padded to 536 and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom of the 800-pixel window, so the lowest row wanted starts at
    // 800 - y2. For y from 200 to 380 the read starts at GL row 420 and covers drawing rows 200 to
    // 379; x2 and y2 are exclusive.
    glReadPixels(x1, 800 - y2, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return px;
}

// Only exact matches count. Pixels blended at the edge of a glyph fall out, so callers compare
// with a modest minimum and not with an expected area.
int CountColour(int x1, int y1, int x2, int y2, Rgb colour) {
    std::vector<unsigned char> px = ReadRect(x1, y1, x2, y2);
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3)
        if (px[i] == colour.r && px[i + 1] == colour.g && px[i + 2] == colour.b) ++n;
    return n;
}

// The extent of the non-black pixels in a rectangle; false when there are none.
struct Ink {
    int left, top, right, bottom;  // inclusive, drawing coordinates
};
bool FindInk(int x1, int y1, int x2, int y2, Ink& ink) {
    std::vector<unsigned char> px = ReadRect(x1, y1, x2, y2);
    int w = x2 - x1, h = y2 - y1;
    bool any = false;
    // Starts inside out, so that the first inked pixel replaces all four sides. It is also what
    // the caller gets when nothing is found, so ink means something only after a true result.
    ink = Ink{x2, y2, x1 - 1, y1 - 1};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = &px[(size_t(row) * size_t(w) + size_t(col)) * 3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            // Row 0 of the read-back is the lowest one: with y2 = 380 it is drawing row 379.
            int x = x1 + col, y = y2 - 1 - row;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            any = true;
        }
    return any;
}

class TextTest : public ::testing::Test {
protected:
    // The mouse, its button and the present hook are shared by the whole process, so each test
    // starts from known values. PresentFrame comes last and leaves a black back buffer, which
    // FindInk depends on because it takes every non-black pixel for ink.
    void SetUp() override {
        EnsureHeadlessGl();
        SetPresentHook(nullptr);
        SetLeftButton(false);
        SetMouse(0, 0);
        PresentFrame();
    }
    void TearDown() override { SetLeftButton(false); }
};

TEST_F(TextTest, FacesResolveToTheStandInsFilesBesideTheProgramFirst) {
    EXPECT_EQ(FindFontFile("Freestyle Script"), KaushanFile);
    EXPECT_EQ(FindFontFile("milano let"), LobsterFile);
    // A face nobody has still gives a usable file.
    std::string other = FindFontFile("No Such Face At All");
    EXPECT_FALSE(other.empty());
    EXPECT_TRUE(fs::exists(other));

    std::string dir = MakeScratchDir("fonts");
    fs::copy_file(KaushanFile, dir + "/KaushanScript-Regular.otf");
    std::string before = fs::current_path().string();
    // The working folder belongs to the process, not to the test. The checks that follow are
    // EXPECTs, so a failure still reaches the chdir that restores it for later tests.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(fs::path(FindFontFile("Freestyle Script")), fs::path(dir) / "KaushanScript-Regular.otf");
    // Only Kaushan was copied into the scratch folder, so this face still resolves to the
    // installed file. The spelling differs in case from the earlier lookup and must give the same
    // answer.
    EXPECT_EQ(FindFontFile("Milano LET"), LobsterFile);
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_F(TextTest, RegisteredFilesAreFoundByTheirFamily) {
    std::string dir = MakeScratchDir("register");
    // The copy has a name unrelated to the family, so the last lookup cannot succeed by file name;
    // it has to use the family stored in the font.
    fs::copy_file(LobsterFile, dir + "/Milano_LET.ttf");
    std::string before = fs::current_path().string();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // No such file is in the folder, and the result is 0 fonts added. The next call finds its file
    // although the case of the name differs.
    EXPECT_EQ(AddFontResourceA("freescp0.ttf"), 0);
    EXPECT_EQ(AddFontResourceA("milano_let.TTF"), 1);
    ASSERT_EQ(chdir(before.c_str()), 0);
    // The folder has been changed back by now, so the match has to come from the registration and
    // not from a search of the current folder.
    EXPECT_EQ(fs::path(FindFontFile("lobster two")), fs::path(dir) / "Milano_LET.ttf");
}

TEST_F(TextTest, SizesFollowTheCellHeightAndAverageWidth) {
    struct Case {
        const char* face;
        int height, width;
    } cases[] = {{"Freestyle Script", 40, 14}, {"Freestyle Script", 40, 12}, {"Freestyle Script", 60, 20},
                 {"Milano LET", 80, 30}, {"Milano LET", 150, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + "x" + std::to_string(c.width));
        const FontGlyphs& font = RasterizeFontGlyphs(c.face, c.height, c.width, 0, false);
        EXPECT_EQ(font.cellAscent + font.cellDescent, c.height);
        double sum = 0;
        int tallest = 0, deepest = 0;
        // The last glyph of the table is left out, and the average below divides by GlyphCount - 1
        // to match.
        for (int ch = FirstGlyph; ch < FirstGlyph + GlyphCount - 1; ++ch) {
            const GlyphBitmap& g = font.glyphs[ch - FirstGlyph];
            sum += g.advance;
            // yOrigin counts the rows below the baseline, and the rest of the bitmap stands above
            // it. A glyph 30 high with yOrigin 8 reaches 22 up and 8 down.
            tallest = std::max(tallest, int(g.height - g.yOrigin));
            deepest = std::max(deepest, int(g.yOrigin));
        }
        // The average advance of the printable characters is about the width asked for.
        double average = sum / (GlyphCount - 1);
        // The face cannot hit the width exactly, so 30 percent either way is accepted: for 14 that
        // is 9.8 to 18.2.
        EXPECT_GT(average, c.width * 0.7);
        EXPECT_LT(average, c.width * 1.3);
        // Glyphs keep (nearly) inside the cell.
        EXPECT_LE(tallest, font.cellAscent + 2);
        EXPECT_LE(deepest, font.cellDescent + 2);
        // A lower bound, since blank or tiny glyphs would pass the two checks above.
        EXPECT_GT(tallest, c.height / 3);
    }
}

TEST_F(TextTest, ASizeIsRasterizedOnceForManyFonts) {
    // The tests compare with a starting count because others in the same process rasterize too.
    // The sizes 44x15 and 44x16 must stay unique to this test: one already rasterized might not
    // raise the count.
    int before = RasterizedFontCount();
    int bases[10];
    for (int& base : bases) base = MakeFontLists("Freestyle Script", 44, 15, 0, false, false, false);
    EXPECT_EQ(RasterizedFontCount(), before + 1);
    // Sharing the rasterized glyphs does not mean sharing the lists: fonts made one after the
    // other have different bases, and each base is freed separately below.
    for (int i = 1; i < 10; ++i) EXPECT_NE(bases[i], bases[i - 1]);
    for (int base : bases) FreeFontLists(base);
    MakeFontLists("Freestyle Script", 44, 16, 0, false, false, false);
    EXPECT_EQ(RasterizedFontCount(), before + 2);
}

TEST_F(TextTest, ReleasedFontsLeaveNothingBehind) {
    int base = MakeFontLists("Freestyle Script", 40, 14, 0, false, false, false);
    ASSERT_GT(base, 0);
    EXPECT_TRUE(FontIsMade(base));
    FreeFontLists(base);
    EXPECT_FALSE(FontIsMade(base));
    FreeFontLists(0);
    FreeFontLists(base);  // twice: nothing more happens
    // A screen opened and closed many times takes the same place each time.
    for (int i = 0; i < 50; ++i) {
        // Getting the same base every time shows that the whole range was given back; a list left
        // over from an earlier round could push the next font to another place.
        int again = MakeFontLists("Freestyle Script", 40, 14, 0, false, false, false);
        EXPECT_EQ(again, base);
        FreeFontLists(again);
    }
    PrintText(100, 100, base, "released");  // draws nothing, and no GL error
    // GL keeps an error until it is asked for, so an error raised earlier and never read would
    // also show up here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextTest, TextStandsOnItsBaselineInTheCurrentColour) {
    int font = MakeFontLists("Freestyle Script", 60, 20, 0, false, false, false);
    // The 0.5 becomes 127.5 on a scale of 255 and is expected as 128 in the colour count below.
    glColor3f(1, 0.5f, 0);
    PrintText(100, 300, font, "HHH");
    Ink ink;
    ASSERT_TRUE(FindInk(80, 200, 400, 380, ink));
    // Capitals stand on the baseline (a script face's strokes may dip a little).
    EXPECT_GE(ink.bottom, 296);
    EXPECT_LE(ink.bottom, 303);
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.left, 110);
    EXPECT_LT(ink.top, 300 - 20);
    EXPECT_GT(CountColour(80, 200, 400, 380, Rgb{255, 128, 0}), 100);
    FreeFontLists(font);
}

TEST_F(TextTest, TextStartingOutsideTheWindowDrawsNothing) {
    int font = MakeFontLists("Freestyle Script", 40, 14, 0, false, false, false);
    glColor3f(1, 1, 1);
    const char* text = "A long line that would reach well into the window";
    // One pixel outside the left edge is enough to lose the whole string, even though nearly all
    // of it would land inside the window.
    for (int x : {-1, -30}) {
        PrintText(x, 400, font, text);
        Ink ink;
        EXPECT_FALSE(FindInk(0, 340, 1000, 420, ink)) << "x " << x;
    }
    // The baseline lies just below the window's 800 rows, so the letters would reach up into it if
    // they were drawn.
    PrintText(20, 801, font, text);
    Ink ink;
    EXPECT_FALSE(FindInk(0, 700, 1000, 800, ink));
    // The window's own edge is still inside.
    PrintText(0, 400, font, text);
    // The earlier checks found this strip black and it was not cleared since, so the ink can only
    // come from the string starting at x = 0.
    EXPECT_TRUE(FindInk(0, 340, 1000, 420, ink));
    FreeFontLists(font);
}

TEST_F(TextTest, FormattedPercentShowsAndControlCharactersDrawNothing) {
    int font = MakeFontLists("Freestyle Script", 60, 20, 0, false, false, false);
    char line[64];
    std::snprintf(line, sizeof line, "Loading - %d%%", 42);
    EXPECT_STREQ(line, "Loading - 42%");
    glColor3f(1, 1, 1);
    PrintText(50, 100, font, line);
    PrintText(50, 200, font, "Loading - 42%");
    PrintText(50, 300, font, "Loading - 42");
    // The stray bytes must take no width as well as leave no ink, since the strip is compared
    // pixel for pixel with the plain text. The escape \x1f ends at the i, which is not a hex
    // digit.
    PrintText(50, 400, font, "Load\x01\x1fing - 42%\x80\xff");
    // Each strip runs from 60 rows above its baseline to 20 below, so strips taken 100 apart line
    // up exactly.
    std::vector<unsigned char> formatted = ReadRect(0, 40, 600, 120);
    EXPECT_EQ(formatted, ReadRect(0, 140, 600, 220));
    EXPECT_EQ(formatted, ReadRect(0, 340, 600, 420));
    Ink withSign, without;
    ASSERT_TRUE(FindInk(0, 140, 600, 220, withSign));
    ASSERT_TRUE(FindInk(0, 240, 600, 320, without));
    EXPECT_GT(withSign.right, without.right + 10);  // the % glyph follows "42"
    FreeFontLists(font);
}

struct ButtonTest : TextTest {
    void SetUp() override {
        // The base set-up has to come first, as it provides the GL context that the button's font
        // lists need; TearDown releases in the reverse order. The button covers x 100 to 300 and y
        // 100 to 160.
        TextTest::SetUp();
        CreateButton(button, 100, 100, 200, 60, 20, 40, "Press");
    }
    void TearDown() override {
        ReleaseButton(button);
        TextTest::TearDown();
    }
    // Draws the button on a cleared frame; returns its click.
    bool DrawFresh() {
        // Without a cleared frame, the button from the previous call would still be visible and
        // hide the case where nothing is drawn.
        PresentFrame();
        return DrawButton(button);
    }
    Button button;
};

TEST_F(ButtonTest, PlainAndLitColours) {
    SetMouse(50, 50);
    EXPECT_FALSE(DrawFresh());
    EXPECT_TRUE(Same(Probe(100, 130), Rgb{100, 0, 0})) << Show(Probe(100, 130));
    // The border is one pixel thick: the last column is 100 + 200 - 1 = 299 and the last row 159,
    // while column 101 already has the face colour.
    EXPECT_TRUE(Same(Probe(299, 130), Rgb{100, 0, 0}));
    EXPECT_TRUE(Same(Probe(200, 100), Rgb{100, 0, 0}));
    EXPECT_TRUE(Same(Probe(200, 159), Rgb{100, 0, 0}));
    EXPECT_TRUE(Same(Probe(101, 130), Rgb{150, 150, 150}));
    EXPECT_GT(CountColour(120, 105, 298, 158, Rgb{80, 80, 80}), 50);

    SetMouse(200, 130);
    EXPECT_FALSE(DrawFresh());
    EXPECT_TRUE(Same(Probe(100, 130), Rgb{200, 0, 0})) << Show(Probe(100, 130));
    EXPECT_TRUE(Same(Probe(101, 130), Rgb{230, 230, 230}));
    // The counted area lies wholly inside the border on the light face, so black pixels there
    // belong to the label and not to the cleared background.
    EXPECT_GT(CountColour(120, 105, 298, 158, Rgb{0, 0, 0}), 50);
}

TEST_F(ButtonTest, EveryBorderLineCountsAsOver) {
    struct Case {
        int x, y;
        // The area that reacts includes both ends: x = 300 and y = 160 count as over, one past the
        // last pixels drawn at 299 and 159.
        bool over;
    } cases[] = {{100, 130, true},  {300, 130, true},  {200, 100, true},  {200, 160, true},
                 {100, 100, true},  {300, 160, true},  {99, 130, false},  {301, 130, false},
                 {200, 99, false},  {200, 161, false}, {99, 99, false},   {301, 161, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        SetMouse(c.x, c.y);
        // The colour is checked with the mouse button up, because a button being clicked is not
        // drawn and would leave nothing to probe.
        SetLeftButton(false);
        EXPECT_FALSE(DrawFresh());
        EXPECT_TRUE(Same(Probe(280, 150), c.over ? Rgb{230, 230, 230} : Rgb{150, 150, 150}));
        SetLeftButton(true);
        EXPECT_EQ(DrawFresh(), c.over);
    }
}

TEST_F(ButtonTest, HeldButtonClicksEveryFrameAndIsNotDrawn) {
    SetMouse(150, 120);
    SetLeftButton(true);
    for (int frame = 0; frame < 5; ++frame) {
        // The click is a state and not an event: it is reported again in each frame while the
        // mouse button stays down over it.
        EXPECT_TRUE(DrawFresh());
        Ink ink;
        EXPECT_FALSE(FindInk(90, 90, 310, 170, ink)) << "frame " << frame;
    }
}

TEST_F(ButtonTest, PressOutsideThenDragOnClicks) {
    SetLeftButton(true);
    const int path[][2] = {{20, 20}, {60, 80}, {99, 99}, {100, 100}};
    for (int i = 0; i < 4; ++i) {
        SetMouse(path[i][0], path[i][1]);
        // Only the last point, the corner itself, is over the button. Where the press began does
        // not matter.
        EXPECT_EQ(DrawFresh(), i == 3) << "step " << i;
    }
}

TEST_F(ButtonTest, LongLabelsAndCopies) {
    // 255 characters is the longest label kept whole; longer ones are cut to that length, as the
    // 300-character one shows.
    std::string full(255, 'w');
    Button exact;
    CreateButton(exact, 0, 0, 10, 10, 0, 0, full.c_str());
    EXPECT_EQ(std::string(exact.label), full);
    std::string tooLong(300, 'x');
    Button cut;
    CreateButton(cut, 0, 0, 10, 10, 0, 0, tooLong.c_str());
    EXPECT_EQ(std::string(cut.label), std::string(255, 'x'));
    ReleaseButton(exact);
    ReleaseButton(cut);
    // The base is set to 0 on release, which makes the second release below harmless.
    EXPECT_EQ(cut.fontBase, 0);
    ReleaseButton(cut);

    // A copy shares the font lists and draws the same button.
    Button copy = button;
    SetMouse(0, 0);
    DrawFresh();
    std::vector<unsigned char> original = ReadRect(90, 90, 310, 170);
    // Cleared again so that the picture compared below comes from the copy alone.
    PresentFrame();
    EXPECT_FALSE(DrawButton(copy));
    EXPECT_EQ(ReadRect(90, 90, 310, 170), original);
}

}  // namespace
