// The punk and ghost customization screens, driven by a scripted mouse on the
// headless platform, in a scratch game folder with small pictures of known
// colours.
#include "platform/gl.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menus/ghost_custom.h"
#include "menus/kit.h"
#include "menus/options.h"
#include "menus/punk_custom.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "render/punk.h"
#include "tests/test_support.h"

namespace {

// Background of the punk's layer pictures. The layers are loaded with white keyed out, so a pixel
// left white comes back with alpha 0, which the preview test checks at (5, 40).
const Rgb White{255, 255, 255};
const Rgb HairInk{90, 60, 30};
const Rgb ClothesInk{40, 80, 120};
const Rgb ShoesInk{20, 20, 20};
const Rgb FaceInk{210, 170, 150};
const Rgb FrameInk{90, 40, 10};
const Rgb GhostInk{200, 200, 240};

// Stands in the profile's place during a test. A save replaces it with real settings text, so
// finding it intact proves that nothing was saved.
const char* const Sentinel = "untouched\n";

// Asks `pixel` for each point with y counted from the top and collects the rows in that order, so
// the pictures below are described the way they look on the screen.
void WriteImage(const std::string& path, int width, int height, const std::function<Rgb(int x, int y)>& pixel) {
    std::vector<Rgb> topDown(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) topDown[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    WriteTestBmp(path, width, height, topDown);
}

// Both ends count, so a range such as 30..59 is 30 pixels wide.
bool Within(int v, int lo, int hi) { return lo <= v && v <= hi; }

// Pictures for both screens. The punk's layers are 60 x 80 and tell the poses
// apart by where the hair lies.
void WriteScreenPictures(const std::string& dir) {
    namespace fs = std::filesystem;
    const std::string images = dir + "/Data/Images";
    for (const char* sub : {"/Punk", "/Custom_Menu", "/V.R.N_skin"}) fs::create_directories(images + sub);

    const char* poses[] = {"l", "s", "r"};
    for (int pose = 0; pose < 3; ++pose) {
        std::string stem = images + "/Punk/punk";
        std::string suffix = std::string("_") + poses[pose] + ".bmp";
        // Hair covers columns 0..29 for "l", 15..44 for "s" and 30..59 for "r", so a sprite built
        // from the wrong pose differs from the expected one.
        int hairLeft = 15 * pose;
        WriteImage(stem + "Hair" + suffix, 60, 80, [&](int x, int y) {
            return y < 15 && Within(x, hairLeft, hairLeft + 29) ? HairInk : White;
        });
        // The layers share no rows: hair 0..14, face 15..29, clothes 30..59, legs 60..69, shoes
        // 70..79. No layer hides another, whatever the order they are composed in.
        WriteImage(stem + "Clo" + suffix, 60, 80,
                   [](int x, int y) { return Within(y, 30, 59) && Within(x, 10, 49) ? ClothesInk : White; });
        WriteImage(stem + "Sho" + suffix, 60, 80,
                   [](int x, int y) { return y >= 70 && Within(x, 10, 49) ? ShoesInk : White; });
        WriteImage(stem + suffix, 60, 80, [](int x, int y) {
            if (Within(y, 15, 29) && Within(x, 20, 39)) return FaceInk;
            if (Within(y, 60, 69) && Within(x, 15, 44)) return Rgb{60, 60, 200};
            return White;
        });
    }

    // The inner lambda copies the sizes, since it is called after this one has returned.
    auto framed = [](int w, int h, int border) {
        return [=](int x, int y) { return x < border || y < border || x >= w - border || y >= h - border ? FrameInk : White; };
    };
    // Blue runs from 130 to 161 across the picture, which stays within a byte.
    WriteImage(images + "/Metal.bmp", 32, 32, [](int x, int y) { return Rgb{120, 120, (unsigned char)(130 + x)}; });
    WriteImage(images + "/Gothic_ram.bmp", 64, 64, framed(64, 64, 2));
    WriteImage(images + "/Gothic_ram2.bmp", 64, 16, framed(64, 16, 1));
    // The figure stands on pure red, which the ghost screen must make transparent. The ghost tests
    // read (30, 40) for the figure and (2, 2) for the surround, so both points have to stay on
    // their sides.
    WriteImage(images + "/ghost_s.bmp", 60, 80, [](int x, int y) {
        return Within(x, 15, 45) && Within(y, 10, 70) ? GhostInk : Rgb{255, 0, 0};
    });
    WriteImage(images + "/V.R.N_skin/24.bmp", 64, 8, [](int, int) { return Rgb{150, 150, 150}; });
    WriteImage(images + "/Transparensy.bmp", 512, 100,
               [](int x, int y) { return Within(x, 100, 400) && Within(y, 30, 70) ? Rgb{5, 5, 5} : Rgb{220, 220, 220}; });

    const std::string menu = images + "/Custom_Menu/";
    const Rgb panels[] = {{60, 30, 30}, {30, 60, 30}, {30, 30, 60}};
    const char* panelFiles[] = {"karPhai.bmp", "karPclo.bmp", "karPsho.bmp"};
    const char* captionFiles[] = {"hCol.bmp", "sCol.bmp", "shCol.bmp"};
    for (int i = 0; i < 3; ++i) {
        WriteImage(menu + panelFiles[i], 50, 76, [&](int, int) { return panels[i]; });
        WriteImage(menu + captionFiles[i], 40, 20, [](int x, int y) { return y % 4 < 2 && x % 5 < 3 ? Rgb{150, 20, 20} : White; });
    }
    const Rgb knobs[] = {{220, 0, 0}, {0, 220, 0}, {0, 0, 220}};
    const char* knobFiles[] = {"R.bmp", "G.bmp", "B.bmp"};
    for (int i = 0; i < 3; ++i)
        WriteImage(menu + knobFiles[i], 30, 30, [&](int x, int y) {
            // A disc around (15, 15) with a radius just under 12 pixels; the corners stay white.
            return (x - 15) * (x - 15) + (y - 15) * (y - 15) < 144 ? knobs[i] : White;
        });
}

// RGBA of a texture pixel, y counted from the top.
const unsigned char* TexturePixel(const Texture* t, int x, int yFromTop) {
    // Rows are stored from the bottom up, four bytes a pixel: in a texture 80 high, yFromTop 0
    // reads row 79 and yFromTop 79 reads row 0.
    return t->pixels + (size_t(t->height - 1 - yFromTop) * size_t(t->width) + size_t(x)) * 4;
}

// A copy, so that a later comparison also notices a texture redrawn in place under the same
// pointer.
std::vector<unsigned char> PixelsOf(const Texture* t) {
    return std::vector<unsigned char>(t->pixels, t->pixels + size_t(t->width) * size_t(t->height) * 4);
}

// The state of the mouse for one pass, not a click: two steps in a row with `down` set are one
// press still held. A fresh press therefore needs a step with the button up before it, usually {0,
// 0, false}.
struct MouseStep {
    int x, y;
    bool down;
};

// Plays one step after each present, so each pass of a running screen sees the
// next step; past the last step the pointer holds "Back" (20..120, 740..790).
void PlaySteps(const std::vector<MouseStep>& steps) {
    // The hook holds its own copy of the steps and its own position in them, because it goes on
    // running after this function has returned. The first pass of a screen still sees the mouse as
    // it was before any step.
    SetPresentHook([steps, next = size_t(0)](long) mutable {
        MouseStep step = next < steps.size() ? steps[next++] : MouseStep{50, 765, true};
        SetMouse(step.x, step.y);
        SetLeftButton(step.down);
    });
}

// Gives each test a scratch game folder with known pictures, a profile with known colours, a
// "Back" button and the sentinel save file. The working folder and the mouse are shared by the
// whole process, so they are put back afterwards.
class CustomScreenTest : public ::testing::Test {
protected:
    // The order matters: textures and fonts need the GL context, and the game's picture paths are
    // relative, so the pictures are written and the folder entered before the sprites are built.
    // `dir` is still used after the change of folder, so it must be an absolute path.
    void SetUp() override {
        EnsureHeadlessGl();
        home = std::filesystem::current_path();
        dir = MakeScratchDir("custom");
        WriteScreenPictures(dir);
        std::filesystem::current_path(dir);
        SetMouse(0, 0);
        SetLeftButton(false);
        SetStartValues(settings);
        // Nine different channel values, so a swapped part or channel cannot go unnoticed.
        settings.hairColour = Colour{90, 20, 200};
        settings.clothesColour = Colour{10, 150, 70};
        settings.shoesColour = Colour{250, 5, 128};
        BuildPunkSprites(settings);
        CreateBackButton(back);
        // Written last, so that only what a test does afterwards can replace it.
        WriteText(SavePath(), Sentinel);
    }
    // The hook goes first, so that no present made from here on can move the mouse again. Derived
    // fixtures close their screen before calling this, while the "Back" button it was given still
    // exists.
    void TearDown() override {
        SetPresentHook(nullptr);
        SetMouse(0, 0);
        SetLeftButton(false);
        ReleaseButton(back);
        ReplacePunkSprites(settings, nullptr, nullptr, nullptr);
        std::filesystem::current_path(home);
    }

    std::string SavePath() const { return dir + "/Data/settings.save"; }
    bool FileRewritten() const { return ReadText(SavePath()) != Sentinel; }
    // Reads the profile back from the file rather than from memory. The count of numbers must be
    // the full one, so a file cut short fails here. EXPECT is used because ASSERT cannot stand in
    // a function that returns a value.
    Settings SavedSettings() const {
        Settings saved;
        SetStartValues(saved);
        EXPECT_EQ(ParseSettingsText(ReadText(SavePath()), saved, [](int, int) { return true; }),
                  SettingsFileNumbers);
        return saved;
    }

    std::filesystem::path home;
    std::string dir;
    Settings settings;
    Button back;
};

// Exact comparison of floats, which is sound here because the colours compared are whole numbers.
bool SameColour(Colour a, Colour b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// Returns a reference into `c`. Channel 0 is red, 1 is green and any other value gives blue.
float& ChannelOf(Colour& c, int channel) { return channel == 0 ? c.red : channel == 1 ? c.green : c.blue; }

// ---- Punk customization -------------------------------------------------

class PunkCustomTest : public CustomScreenTest {
protected:
    void SetUp() override {
        CustomScreenTest::SetUp();
        OpenPunkCustomization(screen, settings, back);
        // Tells TearDown that a screen is open. A test that closes it for good must clear this, or
        // it would be closed twice.
        opened = true;
    }
    void TearDown() override {
        if (opened) ClosePunkCustomization(screen);
        CustomScreenTest::TearDown();
    }
    // One pass of the screen without its loop, so a test can look at the state between passes. The
    // mouse is set first because the pass reads it, and the present ends the frame as the running
    // screen would.
    PunkPassResult Pass(int x, int y, bool held) {
        SetMouse(x, y);
        SetLeftButton(held);
        PunkPassResult result = DrawPunkCustomizationPass(screen);
        PresentFrame();
        return result;
    }

    PunkCustomization screen;
    bool opened = false;
};

// A drag gives y - 270, so y 400 reads 130 and the lowest row, 524, reads 254: dragging never
// reaches 255. The hit box is 10 pixels to either side of the track, and the probes sit on each
// edge and one pixel beyond it.
TEST_F(PunkCustomTest, EachSliderReadsItsOwnTrackOnly) {
    EXPECT_EQ(screen.colours[PunkHair].red, 90);
    EXPECT_EQ(screen.colours[PunkShoes].blue, 128);
    struct Probe {
        int dx, y;
        int expected;  // -1: the value stays
    };
    const Probe probes[] = {
        {0, 524, 254}, {0, 270, 0}, {10, 400, 130}, {-10, 300, 30},  // edges of the hit box count
        {11, 400, -1}, {-11, 400, -1}, {-15, 400, -1},                // the knob's left end does not respond
        {0, 269, -1},  {0, 525, -1},
    };
    for (int part = 0; part < PunkPartCount; ++part)
        for (int channel = 0; channel < ColourChannels; ++channel) {
            const int track = PunkSliderTrackX(part, channel);
            for (const Probe& p : probes) {
                // No probe expects 77, so both a slider that failed to move and one that moved by
                // mistake show up.
                for (Colour& c : screen.colours) c = Colour{77, 77, 77};
                Pass(track + p.dx, p.y, true);
                for (int q = 0; q < PunkPartCount; ++q)
                    for (int c = 0; c < ColourChannels; ++c) {
                        // Only the slider under the pointer may change, and only when the probe
                        // lies within its box; the rest must still read 77.
                        const int want = q == part && c == channel && p.expected >= 0 ? p.expected : 77;
                        EXPECT_EQ(ChannelOf(screen.colours[q], c), want)
                            << "slider " << part << "/" << channel << " at dx " << p.dx << " y " << p.y;
                    }
            }
        }
    // The scripted tests below press at x 350, 600 and 850 as plain numbers, so they depend on
    // these three tracks staying where they are.
    EXPECT_EQ(PunkSliderTrackX(PunkHair, 0), 350);
    EXPECT_EQ(PunkSliderTrackX(PunkClothes, 1), 600);
    EXPECT_EQ(PunkSliderTrackX(PunkShoes, 2), 850);
}

TEST_F(PunkCustomTest, APressSlidingIntoTheTrackMovesTheKnobAndLeavingKeepsIt) {
    const int track = PunkSliderTrackX(PunkClothes, 2);
    // Pressed 40 pixels left of the track, outside the box: blue keeps its stored 70. The press
    // then slides in at y 400 without a release and sets 400 - 270 = 130.
    Pass(track - 40, 400, true);
    EXPECT_EQ(screen.colours[PunkClothes].blue, 70);
    Pass(track, 400, true);
    EXPECT_EQ(screen.colours[PunkClothes].blue, 130);
    // Still held, the pointer goes above the track, below it and 30 pixels to its right; none of
    // these may touch the 130.
    Pass(track, 200, true);
    Pass(track, 600, true);
    Pass(track + 30, 450, true);
    EXPECT_EQ(screen.colours[PunkClothes].blue, 130);
    // On the track, but with the button up. A drag here would have given 180.
    Pass(track, 450, false);
    EXPECT_EQ(screen.colours[PunkClothes].blue, 130);
}

TEST_F(PunkCustomTest, ValuesOffTheSliderAreMadeWholeModulo256) {
    struct Case {
        float stored, shown;
    };
    // The fraction is dropped first, then the value wraps: 300.7 becomes 300 and 300 - 256 = 44,
    // while -3 becomes 253. The float nearest to 1e12 is a multiple of 65536, so it wraps to 0.
    const Case cases[] = {{0, 0}, {255, 255}, {127.9f, 127}, {300.7f, 44}, {-3, 253}, {1e12f, 0}};
    // The button is up and the pointer is far from the track at 350, so the result comes from the
    // stored value alone.
    SetMouse(0, 0);
    SetLeftButton(false);
    for (const Case& c : cases) EXPECT_EQ(SliderComponent(c.stored, 350), c.shown) << c.stored;
}

TEST_F(PunkCustomTest, ThePreviewIsTintedAfreshSoAFullChannelCanBeDarkened) {
    // The screen copies the colours when it opens, so a changed profile needs a new opening.
    // `opened` stays true, and TearDown closes the second one.
    ClosePunkCustomization(screen);
    settings.hairColour = Colour{255, 255, 40};
    OpenPunkCustomization(screen, settings, back);

    Pass(0, 0, false);
    // Column 40 has hair in the standing and right pictures but not in the left one. The ink in
    // the file is (90, 60, 30), yet the tinted pixel must be exactly the chosen colour.
    const unsigned char* hair = TexturePixel(screen.preview.hair, 40, 5);
    EXPECT_EQ(hair[0], 255);
    EXPECT_EQ(hair[2], 40);
    EXPECT_EQ(hair[3], 255);

    // Red drops from 255 to 10. Were each tint laid over the previous result, the change could not
    // be relied on to arrive exactly.
    Pass(PunkSliderTrackX(PunkHair, 0), SliderTop + 10, true);
    // Fetched again, because a pass may replace the preview's textures and leave the old pointer
    // dangling.
    hair = TexturePixel(screen.preview.hair, 40, 5);
    EXPECT_EQ(hair[0], 10);
    EXPECT_EQ(hair[1], 255);
    EXPECT_EQ(hair[2], 40);
    // Keyed-out white stays transparent.
    EXPECT_EQ(TexturePixel(screen.preview.hair, 5, 40)[3], 0);
}

// The percentage is frame * 100 / 500 rounded down: frame 4 gives 0.8 and shows 0, frame 5 shows
// 1, and the last frame, 499, gives 99.8 and shows 99.
TEST_F(PunkCustomTest, LoadingLineCountsToNinetyNine) {
    const std::pair<int, const char*> lines[] = {
        {0, "Loading - 0%"}, {4, "Loading - 0%"}, {5, "Loading - 1%"}, {250, "Loading - 50%"}, {499, "Loading - 99%"}};
    for (const auto& [frame, text] : lines) {
        char buffer[32];
        FormatPunkLoadingLine(buffer, sizeof buffer, frame);
        EXPECT_STREQ(buffer, text) << frame;
    }
}

TEST_F(PunkCustomTest, ClosingReleasesEveryPictureAndTheOwnFontButNotTheBackButtons) {
    // GL names are noted now because the textures holding them are gone after closing. The
    // preview's hair, clothes and shoes must stay at places 2 to 4, which are overwritten below.
    std::vector<GLuint> names = {screen.metal->glName, screen.frame->glName, screen.preview.hair->glName,
                                 screen.preview.clothes->glName, screen.preview.shoes->glName,
                                 screen.preview.body->glName};
    for (int part = 0; part < PunkPartCount; ++part) {
        names.push_back(screen.panels[part]->glName);
        names.push_back(screen.captions[part]->glName);
        for (Texture* knob : screen.knobs[part]) names.push_back(knob->glName);
    }
    Pass(0, 0, false);  // the preview's names change as it is tinted
    names[2] = screen.preview.hair->glName;
    names[3] = screen.preview.clothes->glName;
    names[4] = screen.preview.shoes->glName;
    // Without this check, a name that was never a texture would pass the test after closing.
    for (GLuint name : names) EXPECT_TRUE(glIsTexture(name));
    const int ownFont = screen.customize.fontBase;
    ClosePunkCustomization(screen);
    opened = false;
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << name;
    EXPECT_FALSE(FontIsMade(ownFont));
    // The "Back" button belongs to the fixture and is only lent to the screen, so its font must
    // outlive it.
    EXPECT_TRUE(FontIsMade(back.fontBase));
}

TEST_F(CustomScreenTest, PunkBackAfterDraggingChangesNothing) {
    const Colour hair = settings.hairColour, clothes = settings.clothesColour, shoes = settings.shoesColour;
    Texture* const sprites[] = {settings.punkLeft, settings.punkStanding, settings.punkRight};
    const std::vector<unsigned char> rightPixels = PixelsOf(settings.punkRight);

    // Sets hair red to 230, clothes green to 10 and shoes blue to 30, then lets go and presses
    // "Back". The release keeps "Back" from being reached with a press begun on a slider.
    PlaySteps({{350, 500, true}, {600, 280, true}, {850, 300, true}, {0, 0, false}, {50, 765, true}});
    EXPECT_EQ(PunkCustomizationScreen(settings, back), 0);

    EXPECT_TRUE(SameColour(settings.hairColour, hair));
    EXPECT_TRUE(SameColour(settings.clothesColour, clothes));
    EXPECT_TRUE(SameColour(settings.shoesColour, shoes));
    EXPECT_EQ(settings.punkLeft, sprites[0]);
    EXPECT_EQ(settings.punkStanding, sprites[1]);
    EXPECT_EQ(settings.punkRight, sprites[2]);
    EXPECT_EQ(PixelsOf(settings.punkRight), rightPixels);
    EXPECT_FALSE(FileRewritten());

    // The next opening starts from the stored colours.
    PunkCustomization again;
    OpenPunkCustomization(again, settings, back);
    EXPECT_TRUE(SameColour(again.colours[PunkHair], hair));
    EXPECT_TRUE(SameColour(again.colours[PunkShoes], shoes));
    ClosePunkCustomization(again);
}

TEST_F(CustomScreenTest, PunkCustomizeRebuildsStoresShowsFiveHundredFramesAndSaves) {
    long customizeFrame = -1;
    // The drags give 33 for hair red, 200 for clothes green and 254 for shoes blue, by y - 270.
    std::vector<MouseStep> steps = {
        {350, 270 + 33, true},  // hair red
        {600, 270 + 200, true},  // clothes green
        {850, 524, true},        // shoes blue
        {0, 0, false},
    };
    size_t next = 0;
    // This hook refers to the test's own variables, so it has to be removed before they go out of
    // scope. "Customize" is pressed once, after the last step, and stays held; `next` then moves
    // past the size, so the frame is noted only once.
    SetPresentHook([&](long frame) {
        if (next < steps.size()) {
            SetMouse(steps[next].x, steps[next].y);
            SetLeftButton(steps[next].down);
        } else if (next == steps.size()) {
            SetMouse(600, 680);  // "Customize"
            SetLeftButton(true);
            customizeFrame = frame;
        }
        ++next;
    });
    PunkCustomizationScreen(settings, back);
    SetPresentHook(nullptr);

    // One present before the layers load, the capture frame, then the display.
    EXPECT_EQ(PresentedFrames() - customizeFrame, 2 + PunkLoadingFrames);

    // One channel of each part was dragged; the other two must keep the values from SetUp.
    EXPECT_TRUE(SameColour(settings.hairColour, Colour{33, 20, 200}));
    EXPECT_TRUE(SameColour(settings.clothesColour, Colour{10, 200, 70}));
    EXPECT_TRUE(SameColour(settings.shoesColour, Colour{250, 5, 254}));
    Settings saved = SavedSettings();
    EXPECT_TRUE(SameColour(saved.hairColour, settings.hairColour));
    EXPECT_TRUE(SameColour(saved.clothesColour, settings.clothesColour));
    EXPECT_TRUE(SameColour(saved.shoesColour, settings.shoesColour));

    // Each sprite's figure is what composing the fresh layers with the new
    // colours gives; everything left of (2, 1, 0) is transparent.
    const PunkPose poses[] = {PunkPoseLeft, PunkPoseStanding, PunkPoseRight};
    Texture* const sprites[] = {settings.punkLeft, settings.punkStanding, settings.punkRight};
    for (int i = 0; i < 3; ++i) {
        const Texture* sprite = sprites[i];
        ASSERT_EQ(sprite->width, PunkSpriteSize);
        ASSERT_EQ(sprite->height, PunkSpriteSize);
        // Loaded anew from the files for each pose, so the expected picture owes nothing to what
        // the screen had in memory.
        PunkLayers layers = LoadPunkLayers(poses[i]);
        TintPunkLayers(layers, settings.hairColour, settings.clothesColour, settings.shoesColour);
        Texture* expected = ComposePunkSprite(layers);
        FreePunkLayers(layers);
        // Counts over the figure's area only and reports one number a pose, instead of a failure
        // for each pixel.
        int differing = 0;
        for (int y = 0; y < PunkHeight; ++y)
            for (int x = 0; x < PunkWidth; ++x)
                differing += std::memcmp(TexturePixel(sprite, x, y), TexturePixel(expected, x, y), 4) != 0;
        EXPECT_EQ(differing, 0) << "pose " << i;
        FreeTexture(expected);
        for (int y = 0; y < PunkSpriteSize; ++y)
            for (int x = 0; x < PunkSpriteSize; ++x) {
                const unsigned char* p = TexturePixel(sprite, x, y);
                // ASSERT stops at the first bad pixel, where EXPECT could print thousands of
                // lines.
                if (p[0] == 2 && p[1] == 1 && p[2] == 0) ASSERT_EQ(p[3], 0) << x << "," << y;
            }
    }
    // Nothing of the frame reaches the right sprite beyond its figure.
    for (int y = 0; y < PunkSpriteSize; ++y)
        for (int x = PunkWidth; x < PunkSpriteSize; ++x) ASSERT_EQ(TexturePixel(settings.punkRight, x, y)[3], 0);
}

// ---- Ghost customization ------------------------------------------------

class GhostCustomTest : public CustomScreenTest {
protected:
    // Opening is left to each test, unlike in the punk fixture, because the screen takes its knob
    // place and alpha from the profile at that moment.
    void Open(int transparency, bool shown) {
        settings.ghostTransparency = (unsigned char)transparency;
        settings.ghostShown = shown;
        OpenGhostCustomization(screen, settings, back);
        opened = true;
    }
    void TearDown() override {
        if (opened) CloseGhostCustomization(screen);
        CustomScreenTest::TearDown();
    }
    GhostPassResult Pass(int x, int y, bool held) {
        SetMouse(x, y);
        SetLeftButton(held);
        GhostPassResult result = DrawGhostCustomizationPass(screen);
        PresentFrame();
        return result;
    }
    // Alpha of the figure and of its red surround.
    int FigureAlpha() const { return TexturePixel(screen.ghost, 30, 40)[3]; }
    int SurroundAlpha() const { return TexturePixel(screen.ghost, 2, 2)[3]; }

    GhostCustomization screen;
    bool opened = false;
};

TEST_F(GhostCustomTest, KnobAndPercentageFollowTheStoredAlpha) {
    struct Case {
        int transparency, knobX, percent;
    };
    // The knob runs from 200 to 800, so alpha 100 lies at 200 + 100 * 600 / 255 = 435.3, cut to
    // 435. The percentage comes from the knob: (435 - 200) / 6 = 39.2, shown as 39.
    for (const Case& c : {Case{255, 800, 100}, Case{0, 200, 0}, Case{100, 435, 39}}) {
        Open(c.transparency, true);
        EXPECT_EQ(screen.knobX, c.knobX) << c.transparency;
        EXPECT_EQ(GhostPercentAt(screen.knobX), c.percent) << c.transparency;
        EXPECT_EQ(FigureAlpha(), c.transparency);
        EXPECT_EQ(SurroundAlpha(), 0);
        // Closed within the loop, since the next case opens the same object again.
        CloseGhostCustomization(screen);
        opened = false;
    }
}

TEST_F(GhostCustomTest, DraggingMovesTheKnobWithinItsHitBoxOnly) {
    Open(100, true);
    struct Case {
        int x, y, knobX, alpha;
    };
    // Alpha is (x - 200) * 255 / 600 rounded down: x 500 gives 127.5, so 127, and x 435 gives
    // 99.9, so 99. The box is 200..800 by 270..350 with its edges; the cases just outside it must
    // leave the knob at 800.
    const Case cases[] = {
        {500, 300, 500, 127}, {200, 270, 200, 0},  {800, 350, 800, 255}, {199, 300, 800, 255},
        {801, 300, 800, 255}, {500, 269, 800, 255}, {500, 351, 800, 255}, {435, 310, 435, 99},
    };
    for (const Case& c : cases) {
        Pass(c.x, c.y, true);
        EXPECT_EQ(screen.knobX, c.knobX) << c.x << "," << c.y;
        EXPECT_EQ(screen.alpha, c.alpha) << c.x << "," << c.y;
        EXPECT_EQ(FigureAlpha(), c.alpha) << c.x << "," << c.y;
        EXPECT_EQ(SurroundAlpha(), 0);
    }
    Pass(300, 300, false);
    EXPECT_EQ(screen.knobX, 435);
}

TEST_F(CustomScreenTest, GhostCustomizeWithTheGhostOffStoresBothValues) {
    settings.ghostShown = true;
    settings.ghostTransparency = 100;
    // Ticks " - ghost off", drags the knob to x 500, which is alpha 127, and presses "Customize",
    // with a release between each two.
    PlaySteps({{162, 512, true}, {0, 0, false}, {500, 300, true}, {0, 0, false}, {700, 580, true}});
    EXPECT_EQ(GhostCustomizationScreen(settings, back), 0);
    EXPECT_FALSE(settings.ghostShown);
    EXPECT_EQ(settings.ghostTransparency, 127);
    Settings saved = SavedSettings();
    EXPECT_FALSE(saved.ghostShown);
    EXPECT_EQ(saved.ghostTransparency, 127);
}

TEST_F(CustomScreenTest, GhostCustomizeWithoutADragKeepsTheStoredAlpha) {
    // Alpha 100 puts the knob at 435, but reading 435 back gives 99. The stored value must
    // therefore be kept unless the knob was dragged, or each visit could lower it by one.
    settings.ghostShown = true;
    settings.ghostTransparency = 100;
    // The ticked "on" box, clicked again, stays ticked.
    PlaySteps({{162, 612, true}, {0, 0, false}, {700, 580, true}});
    GhostCustomizationScreen(settings, back);
    EXPECT_TRUE(settings.ghostShown);
    EXPECT_EQ(settings.ghostTransparency, 100);
    EXPECT_EQ(SavedSettings().ghostTransparency, 100);
}

TEST_F(CustomScreenTest, GhostBackAfterDraggingAndTickingChangesNothing) {
    settings.ghostShown = true;
    settings.ghostTransparency = 200;
    // The drag would give alpha 42 and the tick would turn the ghost off; "Back" must drop both.
    PlaySteps({{300, 300, true}, {162, 512, true}, {0, 0, false}, {50, 765, true}});
    GhostCustomizationScreen(settings, back);
    EXPECT_TRUE(settings.ghostShown);
    EXPECT_EQ(settings.ghostTransparency, 200);
    EXPECT_FALSE(FileRewritten());
}

TEST_F(GhostCustomTest, ClosingReleasesPicturesAndFonts) {
    Open(100, true);
    Pass(0, 0, false);
    // Names and font numbers are copied out before closing, because the members holding them
    // cannot be used to look them up afterwards.
    const GLuint names[] = {screen.metal->glName, screen.ghost->glName, screen.rail->glName, screen.frame->glName,
                            screen.title->glName};
    const int fonts[] = {screen.percentFont, screen.offBox.fontBase, screen.onBox.fontBase, screen.customize.fontBase};
    CloseGhostCustomization(screen);
    opened = false;
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << name;
    for (int base : fonts) EXPECT_FALSE(FontIsMade(base)) << base;
    EXPECT_TRUE(FontIsMade(back.fontBase));
}

// ---- Reached from the options screen -------------------------------------

// The options screen's "Customize Ghost" lies over the ghost screen's
// "Customize", and both screens' "Back" buttons lie on one spot: a press
// carried from one screen into the other acts on nothing there.
TEST_F(CustomScreenTest, OptionsRunsTheGhostScreenAndACarriedPressActsOnNothing) {
    MenuBackdrop backdrop = {nullptr, nullptr, nullptr, nullptr};
    backdrop.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    backdrop.title = LoadBitmap("Data\\Images\\Gothic_ram.bmp");
    backdrop.logo = LoadBitmap("Data\\Images\\ghost_s.bmp");
    backdrop.subtitle = LoadBitmap("Data\\Images\\V.R.N_skin\\24.bmp");
    // Shown and fully opaque at the start, so each change the steps make, or must not make, can be
    // told apart.
    settings.ghostShown = true;
    settings.ghostTransparency = 255;
    PlaySteps({
        {750, 600, true},  // options: "Customize Ghost"; still held on the ghost screen's "Customize"
        {750, 600, true},
        {0, 0, false},
        {162, 512, true},  // " - ghost off"
        {0, 0, false},
        {700, 580, true},  // "Customize": back to the options screen, still held
        {750, 600, true},
        {0, 0, false},
        {750, 630, true},  // "Customize Ghost" again
        {0, 0, false},
        {50, 765, true},   // the ghost screen's "Back", held on into the options screen
        {50, 765, true},
        {0, 0, false},
        {62, 262, true},   // "Lights off" mode
        {0, 0, false},
        {50, 765, true},   // "Back"
    });
    OptionsScreen(backdrop.subtitle, backdrop.title, backdrop.logo, backdrop.metal, settings);
    // Stored by the first visit's "Customize". The second visit ends with "Back" and adds nothing,
    // and no step drags the knob, so the alpha stays 255.
    EXPECT_FALSE(settings.ghostShown);
    EXPECT_EQ(settings.ghostTransparency, 255);
    // Also proves that the "Back" press carried over from the ghost screen did not close the
    // options: the tick on "Lights off" comes only after it.
    EXPECT_EQ(settings.lightingMode, 2);
    Settings saved = SavedSettings();
    EXPECT_FALSE(saved.ghostShown);
    EXPECT_EQ(saved.lightingMode, 2);
    // The test loaded these four pictures itself, so it also frees them.
    FreeMenuBackdrop(backdrop);
}

}  // namespace
