// The punk's composed sprites: layer order, tints, the key colour, and the
// composition in memory against the same composition drawn and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "profile/settings.h"
#include "render/punk.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Writes small layer bitmaps into a scratch folder, has the punk's sprites composed from them and
// checks single pixels. The functions below give each layer's colour at a point, with y from the
// top, and white marks where the layer covers nothing. Most tests set the three tints in settings,
// call BuildPunkSprites and read the textures through At and Rgba. The last one works a level
// lower: it composes tinted layers in memory, draws the same layers through GL, and compares the
// two results. The bitmaps are found from the current directory, so the fixture enters the scratch
// folder and leaves it afterwards.
const Rgb White = {255, 255, 255};

Rgb Hair(int x, int y) {
    // One pixel with a full red channel, to show that a channel at 255 is kept while the other two
    // take the tint.
    if (x == 12 && y == 2) return Rgb{255, 40, 40};
    return y < 20 && x >= 10 && x < 50 ? Rgb{100, 50, 25} : White;
}
// Rows 15 to 19 overlap the hair, so a pixel such as (20, 17) tells which of the two layers lies
// on top.
Rgb Clothes(int x, int y) { return y >= 15 && y < 60 && x >= 5 && x < 55 ? Rgb{60, 70, 80} : White; }
Rgb Shoes(int x, int y) { return y >= 60 && x >= 10 && x < 50 ? Rgb{20, 20, 20} : White; }
// The red value differs for each pose (200, 201, 202), so a sprite built from another pose's body
// is noticed. The patch lies wholly inside the clothes, which shows that the body is drawn over
// them.
template <unsigned char Red>
Rgb Body(int x, int y) {
    return y >= 22 && y < 30 && x >= 25 && x < 35 ? Rgb{Red, 150, 120} : White;
}

// RGBA of a texture pixel, y counted from the top.
const unsigned char* At(const Texture* t, int x, int y) {
    // Rows are stored bottom first. In a 128 by 128 sprite, (20, 5) is in row 122 and starts at
    // byte (122 * 128 + 20) * 4 = 62544.
    return t->pixels + (size_t(t->height - 1 - y) * size_t(t->width) + size_t(x)) * 4;
}

std::string Rgba(const Texture* t, int x, int y) {
    const unsigned char* p = At(t, x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

class PunkSprites : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        previous = fs::current_path();
        dir = MakeScratchDir("punk");
        std::string base = dir + "/Data/Images/Punk/";
        fs::create_directories(base);
        const char* poses[] = {"l", "s", "r"};
        Rgb (*bodies[])(int, int) = {Body<200>, Body<201>, Body<202>};
        for (int p = 0; p < 3; ++p) {
            std::string pose = poses[p];
            // The standing hair is smaller than the figure and repeats; the
            // right body is larger and only its top-left corner shows.
            WriteTestBmp(base + "punkHair_" + pose + ".bmp", p == 1 ? 40 : 60, p == 1 ? 50 : 80, Hair);
            WriteTestBmp(base + "punkClo_" + pose + ".bmp", 60, 80, Clothes);
            WriteTestBmp(base + "punkSho_" + pose + ".bmp", 60, 80, Shoes);
            WriteTestBmp(base + "punk_" + pose + ".bmp", p == 2 ? 64 : 60, p == 2 ? 96 : 80, bodies[p]);
        }
        fs::current_path(dir);
        SetStartValues(settings);
    }
    void TearDown() override {
        ReplacePunkSprites(settings, nullptr, nullptr, nullptr);
        fs::current_path(previous);
    }

    fs::path previous;
    std::string dir;
    Settings settings;
};

TEST_F(PunkSprites, LayersBlendInOrderWithTruncatedTints) {
    // The fractions tell truncation from rounding: 10.9 must give 10 and 2.9 must give 2.
    settings.hairColour = {10.9f, 20, 2.9f};
    settings.clothesColour = {30, 40, 50};
    settings.shoesColour = {60, 70, 80};
    BuildPunkSprites(settings);
    const Texture* left = settings.punkLeft;
    ASSERT_EQ(left->width, 128);
    ASSERT_EQ(left->height, 128);
    EXPECT_EQ(Rgba(left, 20, 5), "10,20,2,255") << "hair";
    EXPECT_EQ(Rgba(left, 12, 2), "255,20,2,255") << "a channel at 255 keeps 255";
    EXPECT_EQ(Rgba(left, 20, 17), "30,40,50,255") << "clothes over hair";
    EXPECT_EQ(Rgba(left, 20, 65), "60,70,80,255") << "shoes";
    EXPECT_EQ(Rgba(left, 30, 25), "200,150,120,255") << "the body on top, untinted";
    EXPECT_EQ(Rgba(left, 2, 2), "2,1,0,0") << "uncovered";
    EXPECT_EQ(Rgba(settings.punkStanding, 30, 25), "201,150,120,255");
    EXPECT_EQ(Rgba(settings.punkRight, 30, 25), "202,150,120,255");
    // The standing hair is 40 by 50, so x = 52 reads column 12, which is hair. Below, (57, 62)
    // reads (17, 12), also hair, while x = 45 reads column 5, which is white and stays uncovered.
    EXPECT_EQ(Rgba(settings.punkStanding, 52, 5), "10,20,2,255") << "the narrow, short hair layer repeats";
    EXPECT_EQ(Rgba(settings.punkStanding, 57, 62), "10,20,2,255");
    EXPECT_EQ(Rgba(settings.punkStanding, 45, 5), "2,1,0,0");

    // Outside the figure a sprite must be fully transparent, even for the right pose, whose 64 by
    // 96 body is larger than the other layers.
    for (const Texture* t : {settings.punkLeft, settings.punkStanding, settings.punkRight})
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (x >= PunkWidth || y >= PunkHeight) ASSERT_EQ(At(t, x, y)[3], 0) << x << "," << y;
}

TEST_F(PunkSprites, KeyColourInALayerTurnsTransparent) {
    settings.hairColour = {2, 1, 0};
    // Truncation turns this into (2, 1, 0), the key colour, so the key has to be compared with the
    // truncated tint.
    settings.clothesColour = {2.9f, 1.5f, 0.2f};
    BuildPunkSprites(settings);
    for (const Texture* t : {settings.punkLeft, settings.punkRight}) {
        EXPECT_EQ(At(t, 20, 5)[3], 0) << "hair tinted (2, 1, 0)";
        // The full red channel survives the tint, so this pixel differs from the key and stays
        // opaque amid transparent hair.
        EXPECT_EQ(Rgba(t, 12, 2), "255,1,0,255");
        EXPECT_EQ(At(t, 20, 17)[3], 0) << "clothes tinted (2.9, 1.5, 0.2)";
        // Dropping the first four characters removes the red value and its comma, the only part
        // that differs between the two poses.
        EXPECT_EQ(Rgba(t, 30, 25).substr(4), "150,120,255");
    }
}

TEST_F(PunkSprites, BuildingTwiceGivesIdenticalPixels) {
    settings.hairColour = {90, 10, 200};
    settings.shoesColour = {255, 0, 128.5f};
    BuildPunkSprites(settings);
    Texture* first[] = {settings.punkLeft, settings.punkStanding, settings.punkRight};
    std::string copies[3];
    // The pixels are copied out because the second build puts new sprites in settings, and the
    // first textures must not be read after that. The explicit length keeps zero bytes in the
    // string.
    for (int i = 0; i < 3; ++i) copies[i].assign((const char*)first[i]->pixels, 128 * 128 * 4);
    BuildPunkSprites(settings);
    Texture* second[] = {settings.punkLeft, settings.punkStanding, settings.punkRight};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(second[i]->width, 128);
        EXPECT_EQ(std::memcmp(copies[i].data(), second[i]->pixels, 128 * 128 * 4), 0) << "sprite " << i;
    }
}

// The sprites composed in memory are the ones drawing the layers over the key
// colour and reading them back gives, in every pixel that is ever drawn.
TEST_F(PunkSprites, MemoryCompositionMatchesTheDrawnOne) {
    struct Colours {
        Colour hair, clothes, shoes;
    };
    // Fractional tints, then pure white, then the key colour itself beside black and channels at
    // and just below 255.
    const Colours sets[] = {
        {{10.9f, 20, 2.9f}, {30, 40, 50}, {60, 70, 80}},
        {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
        {{2, 1, 0}, {0, 0, 0}, {254, 1, 255}},
    };
    const PunkPose poses[] = {PunkPoseLeft, PunkPoseStanding, PunkPoseRight};
    for (const Colours& c : sets) {
        PunkLayers layers[3];
        Texture* composed[3];
        for (int p = 0; p < 3; ++p) {
            layers[p] = LoadPunkLayers(poses[p]);
            // Tinting changes the layers in place, and the same tinted layers are later drawn, so
            // both ways start from equal input.
            TintPunkLayers(layers[p], c.hair, c.clothes, c.shoes);
            composed[p] = ComposePunkSprite(layers[p]);
        }
        PresentFrame();
        FillPunkCaptureArea();
        // All three poses are drawn before the first is read back, so a capture can also contain
        // the edge of the pose beside it.
        for (int p = 0; p < 3; ++p) DrawPunkPose(layers[p], poses[p]);
        for (int p = 0; p < 3; ++p) {
            Texture* drawn = GrabPunkSprite(poses[p]);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    bool figure = x < PunkWidth && y < PunkHeight;
                    // In the first two captures, columns 120 to 127 can hold part of the next
                    // pose, so nothing is asserted there. The last pose has no neighbour and must
                    // be transparent everywhere outside the figure.
                    bool neighbour = p < 2 && x >= 120 && y < PunkHeight;
                    if (figure) ASSERT_EQ(Rgba(drawn, x, y), Rgba(composed[p], x, y)) << p << ": " << x << "," << y;
                    else if (!neighbour) ASSERT_EQ(At(drawn, x, y)[3], 0) << p << ": " << x << "," << y;
                }
            FreeTexture(drawn);
            FreeTexture(composed[p]);
            FreePunkLayers(layers[p]);
        }
        // Only the all-white set gets here. Hair tinted to 255,255,255 must stay opaque while bare
        // white at (2, 2) turns transparent, so coverage has to come from the untinted bitmap. The
        // layers are loaded again because the loop above has freed its own.
        if (c.hair.red == 255) {
            PunkLayers right = LoadPunkLayers(PunkPoseRight);
            TintPunkLayers(right, c.hair, c.clothes, c.shoes);
            Texture* sprite = ComposePunkSprite(right);
            EXPECT_EQ(Rgba(sprite, 20, 5), "255,255,255,255") << "tinted white stays opaque";
            EXPECT_EQ(Rgba(sprite, 2, 2), "2,1,0,0");
            FreeTexture(sprite);
            FreePunkLayers(right);
        }
    }
}

}  // namespace
