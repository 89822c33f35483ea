// Textures and drawing through the headless platform with pixel read-back.
#include "platform/gl.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/image_io.h"
#include "render/texture.h"
#include "tests/test_support.h"

namespace {

// A pixel pattern that tells rows and columns apart.
Rgb Pattern(int x, int y) { return Rgb{(unsigned char)(x * 20 + 1), (unsigned char)(y * 30 + 2), 77}; }

// Texture pixels are four bytes each, with the bottom row first. In a texture 5 wide, x = 2 in row
// 3 starts at byte (3 * 5 + 2) * 4 = 68. Nothing is checked, so x and the row must lie inside the
// texture.
Rgb Pixel(const Texture* t, int x, int rowFromBottom) {
    const unsigned char* p = t->pixels + (size_t(rowFromBottom) * size_t(t->width) + size_t(x)) * 4;
    return Rgb{p[0], p[1], p[2]};
}

Rgb Probe(int x, int y) {
    unsigned char rgb[3];
    ReadBackPixel(x, y, rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class TextureTest : public ::testing::Test {
protected:
    // The frame is not cleared here; tests that read pixels back call PresentFrame themselves.
    void SetUp() override {
        EnsureHeadlessGl();
        dir = MakeScratchDir("texture");
    }
    std::string dir;
};

TEST_F(TextureTest, OddWidthsLoadUprightAndUnskewed) {
    // BMP rows are padded to a multiple of four bytes. At three bytes a pixel these widths need 3,
    // 1 and 3 bytes of padding, and a reader that missed them would shift each row against the
    // last.
    for (int width : {3, 5, 7}) {
        std::string path = dir + "/odd" + std::to_string(width) + ".bmp";
        WriteTestBmp(path, width, 4, Pattern);
        Texture* t = LoadBitmap(path.c_str());
        // The sizes are ASSERTs because the loops below index the pixels by them and would read
        // outside a smaller texture.
        ASSERT_EQ(t->width, width);
        ASSERT_EQ(t->height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_TRUE(Same(Pixel(t, x, 3 - y), Pattern(x, y))) << "width " << width << " at " << x << "," << y;
        // The pattern carries no alpha, so a loaded picture starts out fully opaque.
        EXPECT_EQ(t->pixels[3], 255);
        FreeTexture(t);
    }
}

TEST_F(TextureTest, NonSquareKeepsItsSizesAndPathsIgnoreCase) {
    std::string folder = dir + "/Data/Images";
    std::filesystem::create_directories(folder);
    WriteTestBmp(folder + "/Wide.bmp", 9, 2, Pattern);
    // Backslashes and different case in the folders and the file name, as the game's own paths may
    // have; the lookup must still find the file on a file system that distinguishes case.
    std::string game = dir + "\\data\\IMAGES\\wide.BMP";
    Texture* t = LoadBitmap(game.c_str());
    EXPECT_EQ(t->width, 9);
    EXPECT_EQ(t->height, 2);
    FreeTexture(t);
}

TEST_F(TextureTest, TintKeepsFullChannelsAndTruncates) {
    // One red-channel, one black and one white pixel. Channels at 255 are kept and the others are
    // replaced by the tint with its fraction dropped, so (255, 10, 20) becomes (255, 200, 255).
    std::vector<unsigned char> rgb = {255, 10, 20, 0, 0, 0, 255, 255, 255};
    Texture* t = CreateTexture(3, 1, rgb.data());
    TintTexture(100.9f, 200.2f, 255.0f, t);
    EXPECT_TRUE(Same(Pixel(t, 0, 0), Rgb{255, 200, 255}));
    EXPECT_TRUE(Same(Pixel(t, 1, 0), Rgb{100, 200, 255}));
    EXPECT_TRUE(Same(Pixel(t, 2, 0), Rgb{255, 255, 255}));
    // A channel once tinted to 255 no longer takes darker values.
    TintTexture(5, 5, 5, t);
    // The first tint left this pixel at (100, 200, 255), so only red and green can still change.
    EXPECT_TRUE(Same(Pixel(t, 1, 0), Rgb{5, 5, 255}));
    FreeTexture(t);
}

TEST_F(TextureTest, KeysAlphaAndGreen) {
    // Four pixels, each suited to one case: 254 grey, pure white, strong green and near black.
    // Alpha is byte 3 of each, so the checks below read offsets 3, 7, 11 and 15.
    std::vector<unsigned char> rgb = {254, 254, 254, 255, 255, 255, 10, 250, 10, 5, 5, 5};
    Texture* t = CreateTexture(4, 1, rgb.data());
    unsigned name = t->glName;
    KeyOutColour(t, Colour{255, 255, 255}, 0);
    KeyOutColour(t, Colour{255, 255, 255}, 4);
    EXPECT_EQ(t->glName, name) << "an unknown mode changes nothing, not even the GL name";
    // 254.5 lies between the first two pixels and must match neither, which shows that the key is
    // compared without rounding.
    KeyOutColour(t, Colour{254.5f, 254.5f, 254.5f}, KeyEqual);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->pixels[4 * i + 3], 255);
    KeyOutColour(t, Colour{255, 255, 255}, KeyEqual);
    // The near-black 5s are under 20 and become transparent, while the 254 grey stays opaque until
    // KeyAbove 250 takes it.
    KeyOutColour(t, Colour{20, 20, 20}, KeyBelow);
    EXPECT_EQ(t->pixels[0 + 3], 255);
    EXPECT_EQ(t->pixels[4 + 3], 0);
    EXPECT_EQ(t->pixels[12 + 3], 0);
    KeyOutColour(t, Colour{250, 250, 250}, KeyAbove);
    EXPECT_EQ(t->pixels[0 + 3], 0);
    // 300 - 256 = 44, written over every pixel whether it was keyed out or not.
    SetTextureAlpha(t, 300);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->pixels[4 * i + 3], 44) << "alpha 300 keeps its low byte and undoes keys";
    AlphaFromGreen(t);
    EXPECT_EQ(t->pixels[8 + 3], 4) << "green 250 wraps to alpha 4";
    // Both results fit green plus 10 kept in one byte: 5 gives 15, and 250 gives 260 - 256 = 4.
    EXPECT_EQ(t->pixels[12 + 3], 15);
    FreeTexture(t);
}

TEST_F(TextureTest, GrabScreenReadsTheSquareBelowItsDrawingCorner) {
    PresentFrame();
    glColor3f(0, 0, 1);
    FillRect(0, 0, 1000, 800);
    glColor3f(1, 0, 0);
    // The far edges of FillRect are exclusive, so this covers a single pixel.
    FillRect(432, 322, 433, 323);  // the top-left pixel of the square
    glColor3f(0, 1, 0);
    FillRect(559, 449, 560, 450);  // its bottom-right pixel
    // The second argument counts from the bottom of the window: rows 350 to 477 upwards are
    // drawing rows 322 to 449, since 800 - 350 - 128 = 322.
    Texture* t = GrabScreen(432, 350, 128);
    EXPECT_EQ(t->width, 128);
    EXPECT_TRUE(Same(Pixel(t, 0, 127), Rgb{255, 0, 0}));
    EXPECT_TRUE(Same(Pixel(t, 127, 0), Rgb{0, 255, 0}));
    // The neighbour of the red corner is still background, so the grab is not off by a column.
    EXPECT_TRUE(Same(Pixel(t, 1, 127), Rgb{0, 0, 255}));
    FreeTexture(t);
}

TEST_F(TextureTest, DrawTextureShowsOnlyTheTopLeftCorner) {
    std::vector<unsigned char> rgb(128 * 128 * 3);
    for (int row = 0; row < 128; ++row)
        for (int x = 0; x < 128; ++x) {
            // The data goes in bottom row first, while the part to be shown is measured from the
            // top.
            int yFromTop = 127 - row;
            bool inside = x < 60 && yFromTop < 80;
            unsigned char* p = &rgb[(size_t(row) * 128 + size_t(x)) * 3];
            // The surrounding pixels are bright green, so a column or row too many would be easy
            // to see in the window.
            p[0] = inside ? 200 : 10;
            p[1] = inside ? 100 : 250;
            p[2] = 0;
        }
    Texture* t = CreateTexture(128, 128, rgb.data());
    PresentFrame();
    DrawTexture(t, 500, 370, 60, 80);
    EXPECT_TRUE(Same(Probe(500, 370), Rgb{200, 100, 0}));
    // The sprite ends at 500 + 60 and 370 + 80, both exclusive; the next two probes sit just past
    // those ends and find black.
    EXPECT_TRUE(Same(Probe(559, 449), Rgb{200, 100, 0}));
    EXPECT_TRUE(Same(Probe(560, 400), Rgb{0, 0, 0}));
    EXPECT_TRUE(Same(Probe(530, 450), Rgb{0, 0, 0}));
    // Nothing of the other columns and rows reaches the window.
    for (int y = 370; y < 450; y += 7)
        for (int x = 500; x < 560; x += 7) ASSERT_TRUE(Same(Probe(x, y), Rgb{200, 100, 0})) << x << "," << y;
    // A FillRect right after a sprite comes out white.
    FillRect(10, 10, 20, 20);
    // No colour was set before the fill, so DrawTexture must leave white as the current colour and
    // its texture out of use.
    EXPECT_TRUE(Same(Probe(15, 15), Rgb{255, 255, 255}));
    FreeTexture(t);
}

TEST_F(TextureTest, StretchedOverAThousandShowsTheTopFourFifths) {
    std::vector<unsigned char> rgb(10 * 10 * 3);
    // Red rises by 25 a row from the bottom, so each probed value names the row it came from: 225
    // is row 9, the top one.
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 10; ++x) rgb[(size_t(row) * 10 + size_t(x)) * 3] = (unsigned char)(row * 25);
    Texture* t = CreateTexture(10, 10, rgb.data());
    PresentFrame();
    DrawStretched(0, 0, 1000, 1000, t);
    EXPECT_EQ(Probe(500, 10).r, 9 * 25) << "the top row of the picture at the top";
    // Each picture row is 100 pixels high. Height 795 falls in the eighth row from the top, which
    // is row 2, or 50. An exact value this near the edge of a row also requires sampling without
    // smoothing.
    EXPECT_EQ(Probe(500, 795).r, 2 * 25) << "the bottom fifth (rows 0 and 1) falls below the window";
    FreeTexture(t);
}

// An opaque texture over the whole picture is drawn once and copied back
// after that: the copy must show exactly what drawing it shows, and must not
// be used once the texture, its opacity or the drawing state differ.
TEST_F(TextureTest, BackdropsCopiedBackShowWhatDrawingThemShows) {
    auto picture = [] {
        std::vector<unsigned char> px(1000 * 800 * 4);
        glReadPixels(0, 0, 1000, 800, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    std::vector<unsigned char> rgb(50 * 40 * 3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            // The remainders keep the pattern within a byte: the largest values are 11 * 20 + 1 =
            // 221 and 7 * 30 + 2 = 212. No channel reaches 255, so the tint further down changes
            // every pixel.
            Rgb c = Pattern(x % 12, y % 8);
            std::copy(&c.r, &c.r + 3, &rgb[(size_t(y) * 50 + size_t(x)) * 3]);
        }
    Texture* t = CreateTexture(50, 40, rgb.data());
    ASSERT_TRUE(t->opaque);
    PresentFrame();
    // What lies under the backdrop differs between the first frame and the later ones, so equal
    // pictures also show that it is covered completely.
    glColor3f(1, 0, 0);
    FillRect(0, 0, 1000, 800);
    DrawStretched(0, 0, 1000, 800, t);
    std::vector<unsigned char> drawn = picture();
    for (int frame = 0; frame < 2; ++frame) {
        PresentFrame();
        glColor3f(0, 1, 0);
        FillRect(100, 100, 600, 500);
        DrawStretched(0, 0, 1000, 800, t);
        EXPECT_TRUE(picture() == drawn) << "frame " << frame << " after the first";
    }

    // Lit, or moved by the model view: drawn, not copied.
    PresentFrame();
    StartDarkness();
    // The texture and rectangle are those of the kept copy and only the lighting differs, so
    // comparing those two alone would wrongly reuse it.
    DrawStretched(0, 0, 1000, 800, t);
    EndDarkness();
    EXPECT_FALSE(picture() == drawn) << "lighting darkens the texture";
    PresentFrame();
    glColor3f(1, 0, 0);
    FillRect(0, 0, 1000, 800);
    glPushMatrix();
    // The shift leaves columns 0 to 99 uncovered, so the probe at x = 50 must still find the red
    // fill. A copy back would ignore the matrix and paint over it.
    glTranslatef(100, 0, 0);
    DrawStretched(0, 0, 1000, 800, t);
    glPopMatrix();
    EXPECT_TRUE(Same(Probe(50, 400), Rgb{255, 0, 0})) << "the moved backdrop leaves the left edge as it was";

    // Changed pixels show at once; a half-transparent texture blends.
    TintTexture(200, 100, 50, t);
    PresentFrame();
    DrawStretched(0, 0, 1000, 800, t);
    // Each texture pixel covers 20 by 20 in the window, so x = 500 is column 25. After the tint
    // the texture is a single colour, and the choice of row makes no difference.
    EXPECT_TRUE(Same(Probe(500, 400), Pixel(t, 25, 20))) << "the tinted texture, not the kept copy";
    SetTextureAlpha(t, 128);
    EXPECT_FALSE(t->opaque);
    PresentFrame();
    glColor3f(1, 0, 0);
    FillRect(0, 0, 1000, 800);
    DrawStretched(0, 0, 1000, 800, t);
    Rgb blended = Probe(500, 400);
    // The red under it is 255 and the texture's is 200, so an even mix comes to about 227.
    EXPECT_GT(blended.r, Pixel(t, 25, 20).r) << "half the red under it shows through";
    FreeTexture(t);
}

TEST_F(TextureTest, SetColourAndBlendedAlpha) {
    PresentFrame();
    Colour c = SetColour(Colour{255, 128, 0});
    EXPECT_EQ(c.green, 128);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    // SetColour takes channels from 0 to 255, whereas GL holds them from 0 to 1.
    EXPECT_FLOAT_EQ(current[1], 128.0f / 255.0f);
    std::vector<unsigned char> rgb = {255, 255, 255, 0, 255, 0};
    Texture* t = CreateTexture(2, 1, rgb.data());
    // Only the white pixel loses its alpha; the green one beside it stays opaque, so one draw
    // shows both cases.
    KeyOutColour(t, Colour{255, 255, 255}, KeyEqual);
    glColor3f(1, 0, 0);
    FillRect(0, 0, 100, 100);
    DrawTexture(t, 0, 0, 2, 1);
    EXPECT_TRUE(Same(Probe(0, 0), Rgb{255, 0, 0})) << "alpha 0 leaves what lies under it";
    EXPECT_TRUE(Same(Probe(1, 0), Rgb{0, 255, 0})) << "alpha 255 covers it";
    FreeTexture(t);
}

TEST(BmpDecoder, DamagedHeadersFailWithoutHugeAllocations) {
    std::vector<unsigned char> good;
    std::string dir = MakeScratchDir("bmp");
    WriteTestBmp(dir + "/g.bmp", 5, 3, Pattern);
    ASSERT_TRUE(ReadWholeFile(dir + "/g.bmp", good));
    // Each call damages a fresh copy of the good file, so the cases stay independent. The value
    // goes in lowest byte first: 100000 is written as a0 86 01 00.
    auto withField = [&](size_t at, int32_t value) {
        std::vector<unsigned char> b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = (unsigned char)((uint32_t(value) >> (8 * i)) & 0xff);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loads;
    } cases[] = {
        {"good", good, true},
        {"width 0", withField(18, 0), false},
        {"negative width", withField(18, -5), false},
        {"height 0", withField(22, 0), false},
        {"huge sizes", withField(18, 100000), false},
        {"offset past the end", withField(10, 1 << 30), false},
        {"8-bit", withField(28, 8), false},
        {"top-down", withField(22, -3), true},
        {"truncated in a row", std::vector<unsigned char>(good.begin(), good.end() - 7), false},
        {"short header", std::vector<unsigned char>(good.begin(), good.begin() + 20), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgb;
        std::string why;
        EXPECT_EQ(DecodeBmp(c.bytes.data(), c.bytes.size(), w, h, rgb, why), c.loads) << c.name;
        // A refusal must come with a reason, even for empty input.
        if (!c.loads) EXPECT_FALSE(why.empty()) << c.name;
    }
    // A top-down file is turned upright.
    std::vector<unsigned char> topDown = withField(22, -3), rgb, rgbUp;
    int w, h;
    std::string why;
    ASSERT_TRUE(DecodeBmp(topDown.data(), topDown.size(), w, h, rgb, why));
    ASSERT_TRUE(DecodeBmp(good.data(), good.size(), w, h, rgbUp, why));
    // Output rows run bottom first. Read top-down, the last row in the file is the lowest of the
    // picture and comes first in the output; read bottom-up, it comes last. A row is 5 * 3 = 15
    // bytes.
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.begin() + 15, rgbUp.end() - 15));
}

}  // namespace
