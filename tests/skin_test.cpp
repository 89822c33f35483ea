// Skins: which images each loads and how they are prepared, and skin 2's
// light cone composed on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"
#include "world/skin.h"

namespace fs = std::filesystem;

namespace {

// WriteTestBmp asks a painter like this for the colour at x, y, with y counted from the top row.
// Blue is 30 here and 200 in BlueLedge, so one byte tells which file a platform came from.
Rgb Solid(int, int) { return {90, 60, 30}; }
Rgb GreenCone(int, int) { return {0, 200, 0}; }
Rgb RedCone(int, int) { return {200, 0, 0}; }
Rgb BlueLedge(int, int) { return {10, 20, 200}; }
// Light cone rows: bright green, dark (keyed out), then plain.
Rgb ConeRows(int, int y) { return y < 4 ? Rgb{0, 250, 0} : y < 8 ? Rgb{10, 10, 10} : Rgb{60, 100, 60}; }
// Sprites: pure white in the left column, near white in the second, colour elsewhere.
Rgb KeyedSprite(int x, int) { return x == 0 ? Rgb{255, 255, 255} : x == 1 ? Rgb{254, 255, 255} : Rgb{40, 80, 120}; }
// The exit's key colour is pure red rather than white; the second column, one step off at 254,
// shows that only the exact colour is keyed.
Rgb ExitSprite(int x, int) { return x == 0 ? Rgb{255, 0, 0} : x == 1 ? Rgb{254, 0, 0} : Rgb{200, 200, 0}; }

// A game folder holding every image a skin reads, entered for the test.
class SkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        previous = fs::current_path();
        dir = MakeScratchDir("skin");
        std::string images = dir + "/Data/Images/";
        for (const char* skin : {"V.R.N_skin", "Original_skin", "F_Yea_skin"}) {
            fs::create_directories(images + skin);
            std::string folder = images + skin + "/";
            WriteTestBmp(folder + "24.bmp", 32, 8, Solid);
            WriteTestBmp(folder + "25.bmp", 8, 32, Solid);
            WriteTestBmp(folder + "GuardLight.bmp", 16, 16, ConeRows);
            WriteTestBmp(folder + "Background.bmp", 16, 16, Solid);
        }
        // These three replace files the loop has just written, so they must come after it. Skin 3
        // alone keeps the 16 x 16 ConeRows light.
        WriteTestBmp(images + "F_Yea_skin/24.bmp", 32, 8, BlueLedge);
        WriteTestBmp(images + "V.R.N_skin/GuardLight.bmp", 256, 128, GreenCone);
        WriteTestBmp(images + "Original_skin/GuardLight.bmp", 256, 128, RedCone);
        for (const char* name : {"Trampoline.bmp", "Box.bmp", "Boxinfire.bmp", "Police.bmp", "Police_l.bmp"})
            WriteTestBmp(images + name, 4, 4, KeyedSprite);
        WriteTestBmp(images + "Exit.bmp", 4, 4, ExitSprite);
        fs::current_path(dir);
        settings = Settings{};
        // No texture lies at these addresses. The tests only compare the pointers, so code that
        // reads through them or frees them would need real textures here.
        settings.punkRight = reinterpret_cast<Texture*>(0x10);
        settings.punkLeft = reinterpret_cast<Texture*>(0x20);
        settings.punkStanding = reinterpret_cast<Texture*>(0x30);
    }
    // Also runs after a failed assertion, so the working directory is restored for later tests.
    // Most tests leave one skin unloaded, and FreeSkin is called on it too.
    void TearDown() override {
        FreeSkin(skin);
        FreeSkin(other);
        fs::current_path(previous);
    }

    fs::path previous;
    std::string dir;
    Settings settings;
    // The braces start the pointers at null, which the out-of-range test expects to find and which
    // TearDown relies on for an unloaded skin.
    Skin skin{};
    Skin other{};
};

// Pixels are four bytes, red first and alpha last, with the bottom row first. In a 16 x 16 texture
// (0, 15) is byte (15 * 16 + 0) * 4 = 960, the top left pixel. Nothing checks the range.
const unsigned char* Pixel(const Texture* t, int x, int rowFromBottom) {
    return t->pixels + (size_t(rowFromBottom) * size_t(t->width) + size_t(x)) * 4;
}

// The sizes are compared first because std::equal reads as many bytes from b as a holds.
bool SamePixels(const Texture* a, const Texture* b) {
    return a->width == b->width && a->height == b->height &&
           std::equal(a->pixels, a->pixels + size_t(a->width) * size_t(a->height) * 4, b->pixels);
}

// Pointers to members let a test walk the same field in two skins. The player sprites are left
// out, as they come from the settings.
Texture* Skin::*const AllFields[] = {
    &Skin::platformTexture, &Skin::wallTexture,      &Skin::trampolineTexture, &Skin::guardRightTexture,
    &Skin::guardLeftTexture, &Skin::burningBoxTexture, &Skin::boxTexture,      &Skin::guardLightTexture,
    &Skin::exitTexture,     &Skin::backgroundTexture};

}  // namespace

TEST_F(SkinFolderTest, Skins1And3DifferOnlyInTheirFolder) {
    Skin& first = skin;
    Skin& third = other;
    settings.skin = 1;
    LoadSkin(first, settings);
    settings.skin = 3;
    LoadSkin(third, settings);
    for (Texture* Skin::*field : AllFields) {
        // SetUp gave skins 1 and 3 different files for these two, so they are checked separately
        // below.
        if (field == &Skin::platformTexture || field == &Skin::guardLightTexture) continue;
        EXPECT_TRUE(SamePixels(first.*field, third.*field));
    }
    EXPECT_EQ(Pixel(first.platformTexture, 0, 0)[2], 30);
    EXPECT_EQ(Pixel(third.platformTexture, 0, 0)[2], 200) << "skin 3 reads its own folder";
    EXPECT_EQ(third.guardLightTexture->width, 16);
    EXPECT_EQ(third.playerRight, settings.punkRight);
    EXPECT_EQ(third.playerStanding, settings.punkStanding);
}

TEST_F(SkinFolderTest, ImagesArePreparedForDrawing) {
    settings.skin = 3;
    LoadSkin(skin, settings);
    EXPECT_EQ(Pixel(skin.backgroundTexture, 3, 3)[3], 150);
    const Texture* cone = skin.guardLightTexture;
    // A cone's alpha is its green plus 10, kept to a byte: 250 + 10 = 260 becomes 4, and the plain
    // rows' 100 gives 110. Row 15 from the bottom is the painter's y 0.
    EXPECT_EQ(Pixel(cone, 0, 15)[3], 4) << "green 250 wraps to alpha 4";
    EXPECT_EQ(Pixel(cone, 0, 9)[3], 0) << "dark is keyed out";
    EXPECT_EQ(Pixel(cone, 0, 2)[3], 110);
    for (Texture* t : {skin.boxTexture, skin.burningBoxTexture, skin.guardRightTexture, skin.guardLeftTexture}) {
        // Pure white turns transparent, while 254, 255, 255 beside it stays opaque.
        EXPECT_EQ(Pixel(t, 0, 0)[3], 0);
        EXPECT_EQ(Pixel(t, 1, 0)[3], 255);
    }
    EXPECT_EQ(Pixel(skin.trampolineTexture, 0, 0)[3], 255) << "the trampoline is not keyed";
    EXPECT_EQ(Pixel(skin.exitTexture, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(skin.exitTexture, 1, 0)[3], 255);
}

TEST_F(SkinFolderTest, Skin2ComposesItsConeOverSkin1sOnBlack) {
    settings.skin = 2;
    LoadSkin(skin, settings);
    const Texture* cone = skin.guardLightTexture;
    ASSERT_EQ(cone->width, 256);
    ASSERT_EQ(cone->height, 256);
    EXPECT_EQ(Pixel(skin.backgroundTexture, 0, 0)[3], 50);
    // Skin 1's green cone (alpha 210) on black, then skin 2's red at alpha 50.
    const unsigned char* corner = Pixel(cone, 10, 250);
    // 200 * 50 / 255 is about 39. Green is 200 * 210 / 255, about 165, of which red's blend leaves
    // 205 / 255, about 132. The tolerance of 2 allows for rounding in the blends.
    EXPECT_NEAR(corner[0], 200 * 50 / 255.0, 2);
    EXPECT_NEAR(corner[1], 200 * 210 / 255.0 * 205 / 255.0, 2);
    EXPECT_EQ(corner[2], 0);
    // Alpha is taken from the composed green, not from either file's: about 132 + 10 = 142.
    EXPECT_EQ(corner[3], (corner[1] + 10) & 0xff);
    // Column 149 is the corner's last, and row 190 is 65 down from the top, inside its 75 rows.
    EXPECT_EQ(Pixel(cone, 149, 190)[3], corner[3]) << "the whole 150 x 75 corner";
    EXPECT_EQ(Pixel(cone, 160, 250)[3], 0) << "black beside the corner is keyed out";
    EXPECT_EQ(Pixel(cone, 10, 150)[3], 0) << "black below the corner is keyed out";
}

TEST_F(SkinFolderTest, SkinOutsideTheTableLoadsOnlyTheSharedImages) {
    // 0 and 4 lie just outside the valid 1 to 3. This loop must precede the valid load below,
    // since the nulls show only that nothing was ever loaded.
    for (int bad : {0, 4, -1}) {
        settings.skin = bad;
        LoadSkin(skin, settings);
        EXPECT_EQ(skin.platformTexture, nullptr);
        EXPECT_EQ(skin.backgroundTexture, nullptr);
        EXPECT_NE(skin.boxTexture, nullptr);
    }
    settings.skin = 1;
    LoadSkin(skin, settings);
    Texture* platform = skin.platformTexture;
    settings.skin = 9;
    LoadSkin(skin, settings);
    EXPECT_EQ(skin.platformTexture, platform) << "the skin's own images are kept";
}
