// The intro: the fire's rules without GL, then the loading frames and the
// choice screen through the headless platform.
#include "platform/gl.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "menus/intro.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/image_io.h"
#include "render/text.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The draw modulo 16000 gives speeds from 0.8 down to just above -0.8; a draw of 8000 gives about
// 0. Tests compare the result exactly, so the arithmetic must stay in float and in this order.
float SpeedOf(int draw) { return 0.8f - float(draw % 16000) / 10000.0f; }

TEST(FireRules, SeedingTakesTwoDrawsAParticleInTableOrder) {
    std::srand(77);
    // Two draws for each of 5000 particles make 10000. The extra one is what the generator must
    // return next, which shows that seeding took neither more nor fewer.
    std::vector<int> draws(10001);
    for (int& d : draws) d = std::rand();
    std::srand(77);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    EXPECT_EQ(std::rand(), draws[10000]);
    EXPECT_EQ(fire->n, 5000);
    EXPECT_EQ(fire->pointSize, 0.5f);
    // Particle i owns draws 2i and 2i + 1, so particle 2500 takes 5000 and 5001. The first,
    // second, middle and last particles pin the order.
    for (int i : {0, 1, 2500, 4999}) {
        const FireParticle& p = fire->particles[i];
        EXPECT_EQ(p.radius, float(draws[size_t(2 * i)] % 80)) << i;
        EXPECT_EQ(p.vx, SpeedOf(draws[size_t(2 * i + 1)])) << i;
        EXPECT_EQ(p.x, 500);
        EXPECT_EQ(p.y, 423);
        EXPECT_EQ(p.vy, -1);
        EXPECT_EQ(p.pull, 0.03f);
    }
}

TEST(FireRules, RebirthTakesThreeDraws) {
    std::srand(5);
    // Declarators run left to right, so a, b and c are the first, second and third draws:
    // position, radius, then speed.
    int a = std::rand(), b = std::rand(), c = std::rand(), next = std::rand();
    std::srand(5);
    // Every field starts at a value that rebirth must overwrite, so a field left alone would show.
    FireParticle p{1, 2, 3, 4, 5, 6};
    ReseedFireParticle(p);
    EXPECT_EQ(p.x, float(485 + a % 30));
    EXPECT_EQ(p.y, 423);
    EXPECT_EQ(p.radius, float(b % 80));
    EXPECT_EQ(p.vx, SpeedOf(c));
    EXPECT_EQ(p.vy, -1);
    EXPECT_EQ(p.pull, 0.03f);
    EXPECT_EQ(std::rand(), next);
}

TEST(FireRules, MoveAndPullTowardTheCentreLine) {
    struct Case {
        const char* what;
        // The order is x, y, vx, vy, pull, radius. A radius of 79 keeps these sparks, at most
        // about 10 pixels from the origin, from burning out and being reborn in the middle of a
        // case.
        FireParticle before;
        float x, vx, pull;  // after the move
    } cases[] = {
        {"left of the line, pulled right", {490, 420, 0.5f, -1, 0.1f, 79}, 490.5f, 0.6f, 0.1f},
        {"right of the line, pulled left", {510, 420, -0.5f, -1, 0.1f, 79}, 509.5f, -0.6f, 0.1f},
        {"crossing to the left grows the pull", {500.2f, 420, -0.5f, -1, 0.1f, 79}, 499.7f, -0.4f, 0.12f},
        {"crossing to the right grows the pull", {499.8f, 420, 0.5f, -1, 0.1f, 79}, 500.3f, 0.4f, 0.12f},
        {"exactly on the line, left alone", {499.5f, 420, 0.5f, -1, 0.1f, 79}, 500, 0.5f, 0.1f},
    };
    for (const Case& c : cases) {
        FireParticle p = c.before;
        // The position moves first and the new side of x = 500 sets the pull. From 500.2 at -0.5
        // the spark reaches 499.7, and its speed becomes -0.5 + 0.1 = -0.4. The old pull is used
        // there; the grown 0.12 counts from the next move.
        MoveFireParticle(p);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(p.y, 419) << c.what;
        EXPECT_FLOAT_EQ(p.vx, c.vx) << c.what;
        EXPECT_FLOAT_EQ(p.pull, c.pull) << c.what;
    }
}

TEST(FireRules, BurntOutSparksAreBornAgainAtTheOrigin) {
    // At 9 pixels of radius 10 the spark still burns; at 10 it is out.
    FireParticle p{500, 415, 0, -1, 0.03f, 10};
    std::srand(9);
    // With x on the centre line and no sideways speed, the distance from the origin is purely
    // vertical, so the two moves give exactly 9 and then 10.
    MoveFireParticle(p);
    EXPECT_FLOAT_EQ(p.y, 414);
    MoveFireParticle(p);
    EXPECT_EQ(p.y, 423);
    EXPECT_GE(p.x, 485);
    EXPECT_LE(p.x, 514);
}

TEST(FireRules, RadiusZeroIsNeverDrawnAndIsBornAgainAfterItsFirstMove) {
    FireParticle p[2] = {{500, 423, 0.3f, -1, 0.03f, 0}, {500, 423, 0.3f, -1, 0.03f, 5}};
    // Distance and radius are both zero here, so the ratio may be no ordinary number. Asking that
    // "less than" be false also holds for NaN, and drawing code must keep the comparison that way
    // round.
    EXPECT_FALSE(FireDistanceRatio(p[0]) < FireDrawnRatio);
    FirePoint points[6];
    std::srand(3);
    int a = std::rand(), b = std::rand();
    std::srand(3);
    // No points come out, yet the spark is still moved and reborn: being invisible does not exempt
    // it from the step.
    EXPECT_EQ(StepFire(p, 1, points), 0);
    EXPECT_EQ(p[0].y, 423);
    EXPECT_EQ(p[0].x, float(485 + a % 30));
    EXPECT_EQ(p[0].radius, float(b % 80));
}

TEST(FireRules, TheFirstFrameShowsEverySparkAtTheOrigin) {
    std::srand(1234);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    int burning = 0;
    for (const FireParticle& p : fire->particles) burning += p.radius > 0;
    // A radius is a draw modulo 80, so about one spark in 80 gets zero. That is some 62 of 5000,
    // leaving roughly 4938 that burn.
    ASSERT_GT(burning, 4900);
    ASSERT_LT(burning, 5000);
    // Each drawn spark yields three points, so the buffer is sized for the case where all of them
    // show.
    std::vector<FirePoint> points(3 * FireParticleCount);
    ASSERT_EQ(StepFire(fire->particles, fire->n, points.data()), 3 * burning);
    // The three points form a small triangle around the spark's position before its move. The y of
    // 423 shows that points are made first and the spark moves afterwards.
    for (int i = 0; i < 3 * burning; i += 3) {
        EXPECT_EQ(points[size_t(i)].x, 500);
        EXPECT_EQ(points[size_t(i)].y, 422);
        EXPECT_EQ(points[size_t(i) + 1].x, 499);
        EXPECT_EQ(points[size_t(i) + 1].y, 423);
        EXPECT_EQ(points[size_t(i) + 2].x, 500);
        EXPECT_EQ(points[size_t(i) + 2].y, 423);
        for (int k = 0; k < 3; ++k) {
            const FirePoint& pt = points[size_t(i + k)];
            EXPECT_TRUE(pt.red == 1 && pt.green == 0.7f && pt.blue == 0 && pt.alpha == 1);
        }
    }
    // Further out a spark is redder; at 0.73 of its radius it no longer shows.
    FireParticle near{500, 413, 0, -1, 0.03f, 40}, far{500, 393, 0, -1, 0.03f, 40};
    // The near spark is 10 pixels out with radius 40, a ratio of 0.25, so green loses a quarter of
    // its 0.7. Measured after the move it would be 11 pixels. The far one is 30 out, a ratio of
    // 0.75, and is skipped.
    ASSERT_EQ(StepFire(&near, 1, points.data()), 3);
    EXPECT_FLOAT_EQ(points[0].green, 0.7f - 0.7f * 0.25f);
    EXPECT_EQ(StepFire(&far, 1, points.data()), 0);
}

TEST(FireRules, LoadingPercentRunsFrom0To99) {
    EXPECT_EQ(LoadingPercent(0, 256), 0);
    EXPECT_EQ(LoadingPercent(128, 256), 50);
    EXPECT_EQ(LoadingPercent(255, 256), 99);
    // The last frame gives 255 * 100 / 256 = 99.6, cut to 99. The line on screen must never step
    // back or reach 100 while frames remain.
    for (int i = 1; i < 256; ++i) {
        EXPECT_GE(LoadingPercent(i, 256), LoadingPercent(i - 1, 256));
        EXPECT_LT(LoadingPercent(i, 256), 100);
    }
}

// Scratch game folders with small pictures of the loading screen: a grey
// background, a white (keyed) picture frame with a dark border, a blue box.
const Rgb BackgroundGrey{90, 90, 100};
const Rgb BoxBlue{40, 110, 210};

std::string MakeIntroFolder() {
    std::string dir = MakeScratchDir("intro");
    fs::create_directories(dir + "/Data/Images");
    WriteTestBmp(dir + "/Data/Images/Metal.bmp", 16, 16, [](int, int) { return BackgroundGrey; });
    WriteTestBmp(dir + "/Data/Images/Gothic_ram.bmp", 200, 200, [](int x, int y) {
        bool border = x < 6 || y < 6 || x >= 144 || y >= 194;
        return border ? Rgb{120, 60, 20} : Rgb{255, 255, 255};
    });
    WriteTestBmp(dir + "/Data/Images/Box.bmp", 8, 8, [](int x, int) { return x == 0 ? Rgb{255, 255, 255} : BoxBlue; });
    return dir;
}

// The art of the game folder when it has been built, else the small pictures.
std::string ArtFolder() {
    // Both pictures must be there; a folder with only one of them falls back to the small set.
    if (fs::exists(fs::path(GameDir) / "Data/Images/Gothic_ram.bmp") && fs::exists(fs::path(GameDir) / "Data/Images/Box.bmp"))
        return GameDir;
    return MakeIntroFolder();
}

std::string ScreenshotDir() {
    fs::path dir = fs::path(GameDir).parent_path() / "screens";
    fs::create_directories(dir);
    return dir.string();
}

struct Rgba {
    int r, g, b, a;
};
// A pixel of a fire frame by its position from the frame's top-left corner.
Rgba FramePixel(const Texture* t, int x, int yDown) {
    // Rows are stored bottom up with four bytes a pixel. In a frame 128 high, yDown 100 is
    // therefore row 27.
    const unsigned char* p = t->pixels + (size_t(t->height - 1 - yDown) * size_t(t->width) + size_t(x)) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}
// Fire is opaque, strong in red and almost without blue, which keeps the test box, with red 40 and
// blue 210, from being counted.
bool IsFire(Rgba p) { return p.a == 255 && p.r > 200 && p.b < 60; }

class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        // The hook, mouse and button are shared by the whole process, so whatever an earlier test
        // left there has to be cleared.
        SetPresentHook(nullptr);
        SetLeftButton(false);
        SetMouse(0, 0);
        previous = fs::current_path().string();
    }
    // The hook goes first because it may refer to locals of a test that has ended. The empty
    // script then replaces the one a test loaded, so its lines cannot act on later tests.
    void TearDown() override {
        SetPresentHook(nullptr);
        SetLeftButton(false);
        std::string error;
        LoadInputScript("", error);
        // The background stays null in a test that never called Enter, and then there is nothing
        // to free.
        if (screen.background) FreeIntroScreen(screen);
        for (Texture* t : frames) FreeTexture(t);
        if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
    }
    // The pictures are found relative to the working directory, so it is changed just for the load
    // and put back at once.
    void Enter(const std::string& dir) {
        ASSERT_EQ(chdir(dir.c_str()), 0);
        LoadIntroScreen(screen);
        ASSERT_EQ(chdir(previous.c_str()), 0);
    }
    // Loading frames under a clock that moves a whole second every frame;
    // records the fire's n and point size as each frame is shown.
    void LoadWithSecondsPerFrame(FireState& fire, bool fastLoading, int count) {
        frames.assign(size_t(count), nullptr);
        seenN.clear();
        seenSize.clear();
        // The fire is noted before the clock moves, so entry i is the state that frame i was drawn
        // with. The second added here can only affect the next frame.
        SetPresentHook([&](long) {
            seenN.push_back(fire.n);
            seenSize.push_back(fire.pointSize);
            AdvanceVirtualClock(1000);
        });
        RunLoading(screen, fire, frames.data(), count, fastLoading, FireDotsRound);
        SetPresentHook(nullptr);
    }
    std::string previous;
    IntroScreen screen{};
    std::vector<Texture*> frames;
    std::vector<int> seenN;
    std::vector<float> seenSize;
};

TEST_F(IntroTest, FastLoadingThinsTheFireEveryNewSecond) {
    Enter(MakeIntroFolder());
    std::srand(42);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    LoadWithSecondsPerFrame(*fire, true, 256);
    ASSERT_EQ(seenN.size(), 256u);
    // Each new second removes 1100 sparks until 600 are left, then 100 at a time down to 100. The
    // point size makes up for it, growing by 0.6 four times and then by 0.4 five times.
    const int n[] = {5000, 3900, 2800, 1700, 600, 500, 400, 300, 200, 100};
    const float size[] = {0.5f, 1.1f, 1.7f, 2.3f, 2.9f, 3.3f, 3.7f, 4.1f, 4.5f, 4.9f};
    for (int i = 0; i < 12; ++i) {
        // Frames 10 and 11 reuse the last table entry, which checks that thinning stops at 100.
        int k = std::min(i, 9);
        EXPECT_EQ(seenN[size_t(i)], n[k]) << "frame " << i;
        EXPECT_NEAR(seenSize[size_t(i)], size[k], 1e-4) << "frame " << i;
    }
    EXPECT_EQ(seenN.back(), 100);
    for (Texture* t : frames) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 128);
        EXPECT_EQ(t->height, 128);
    }
}

// A script's "step" line sets the game time each present takes from its frame
// on: three loading frames of a second each thin a fast-loading fire three
// times, and the step back to a millisecond leaves it as it is.
TEST_F(IntroTest, ScriptStepsMakeLoadingFramesSlowAndFastAgain) {
    Enter(MakeIntroFolder());
    std::srand(42);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    const int count = 16;  // the whole-second test thins only where seconds × count > 10
    frames.assign(count, nullptr);
    // Script lines carry absolute frame numbers and earlier tests have presented frames too, so
    // each number is counted from here.
    long start = PresentedFrames();
    std::string script = std::to_string(start + 1) + " step 1000\n" + std::to_string(start + 4) + " step 1\n";
    std::string error;
    ASSERT_TRUE(LoadInputScript(script, error)) << error;
    std::vector<long> clock;
    SetPresentHook([&](long) {
        clock.push_back(GameClockMs());
        seenN.push_back(fire->n);
    });
    RunLoading(screen, *fire, frames.data(), count, true, FireDotsRound);
    SetPresentHook(nullptr);
    ASSERT_EQ(clock.size(), size_t(count));
    std::vector<long> steps;
    for (size_t i = 1; i < clock.size(); ++i) steps.push_back(clock[i] - clock[i - 1]);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1000L), 3) << ::testing::PrintToString(steps);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1L), count - 4) << ::testing::PrintToString(steps);
    // Three slow frames take 5000 - 3 * 1100 = 1700. A step of a millisecond gives 0.001 * 16, far
    // below the limit of 10.
    EXPECT_EQ(fire->n, 1700) << ::testing::PrintToString(seenN);
}

TEST_F(IntroTest, CoolFireKeepsItsSparksHoweverSlowTheFrames) {
    Enter(MakeIntroFolder());
    std::srand(42);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    // These frames are as slow as in the fast-loading test, so only the false flag can be what
    // keeps the fire whole.
    LoadWithSecondsPerFrame(*fire, false, 40);
    ASSERT_EQ(seenN.size(), 40u);
    for (size_t i = 0; i < seenN.size(); ++i) {
        EXPECT_EQ(seenN[i], 5000);
        EXPECT_EQ(seenSize[i], 0.5f);
    }
}

TEST_F(IntroTest, FramesHoldTheFireAtTheirOriginOverTheBox) {
    Enter(MakeIntroFolder());
    std::srand(7);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    frames.assign(64, nullptr);
    RunLoading(screen, *fire, frames.data(), 64, false, FireDotsRound);

    // Frame 0: all sparks at the origin (68, 101): fire there and nowhere else.
    const Texture* first = frames[0];
    // The spark's triangle lies up and to the left of the origin, so it covers pixel (67, 100)
    // rather than (68, 101).
    EXPECT_TRUE(IsFire(FramePixel(first, 67, 100)));
    Rgba centre = FramePixel(first, 67, 100);
    EXPECT_GE(centre.r, 250);
    // Green at the origin is 0.7 of 255, about 178.
    EXPECT_NEAR(centre.g, 178, 2);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (std::abs(x - 67) > 2 || std::abs(y - 100) > 2) ASSERT_FALSE(IsFire(FramePixel(first, x, y))) << x << "," << y;
    // The box stands where a level draws the box the frame burns: 60 x 50 at
    // (36, 56); the black panel around it is keyed out.
    Rgba box = FramePixel(first, 50, 60);
    // Pixels 36 to 95 across and 56 to 105 down belong to the box, so (95, 105) is its last corner
    // and (96, 106) is already outside. Column 50 lies past the box picture's white first column.
    EXPECT_EQ(box.a, 255);
    EXPECT_NEAR(box.r, BoxBlue.r, 2);
    EXPECT_NEAR(box.b, BoxBlue.b, 2);
    EXPECT_EQ(FramePixel(first, 95, 105).a, 255);
    EXPECT_EQ(FramePixel(first, 96, 106).a, 0);
    EXPECT_EQ(FramePixel(first, 35, 60).a, 0);
    EXPECT_EQ(FramePixel(first, 5, 5).a, 0);

    // Later frames: a flame above the origin, nothing below it.
    const Texture* later = frames[63];
    int fireAbove = 0, fireBelow = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (IsFire(FramePixel(later, x, y))) {
                // The rows from 98 to 103 count for neither side, as dots centred on the origin
                // spread a little both ways.
                if (y < 98) ++fireAbove;
                if (y > 103) ++fireBelow;
            }
    EXPECT_GT(fireAbove, 500);
    EXPECT_EQ(fireBelow, 0);
}

// Draws the frames the way a level draws a burning box over its box, for
// eyes: every 16th frame in a 4 x 4 sheet.
void DrawContactSheet(Texture* const* frames, Texture* box) {
    glColor3f(0.18f, 0.2f, 0.28f);
    FillRect(0, 0, 1000, 800);
    for (int k = 0; k < 16; ++k) {
        // Box k = 5 stands in the second column of the second row, at 330, 340.
        int boxX = 90 + (k % 4) * 240, boxY = 150 + (k / 4) * 190;
        DrawStretched(boxX - 15, boxY - 30, 60, 50, box);
        // The frame starts 36 left of and 56 above the drawn box, the box's own place inside a
        // frame, so the burning box covers the plain one. The last index is 240, so the caller
        // needs at least 241 frames.
        DrawTexture(frames[16 * k], boxX - 51, boxY - 86, 128, 128);
    }
}

TEST_F(IntroTest, CoolFireScreenshotAndContactSheet) {
    std::string art = ArtFolder();
    Enter(art);
    std::srand(1);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    const int count = 256;
    frames.assign(count, nullptr);
    std::string shots = ScreenshotDir();
    long start = PresentedFrames();
    std::string last = shots + "/intro_last_line.bmp";
    // Frames count from start, so start + 128 shows 50% and start + count - 1 is the last frame,
    // at 99%.
    std::string script = std::to_string(start + 128) + " capture " + shots + "/intro_loading.png\n" +
                         std::to_string(start + count - 1) + " capture " + last + "\n";
    std::string error;
    ASSERT_TRUE(LoadInputScript(script, error)) << error;
    RunLoading(screen, *fire, frames.data(), count, false, FireDotsRound);
    LoadInputScript("", error);
    std::printf("screenshot: %s/intro_loading.png (art from %s)\n", shots.c_str(), art.c_str());

    // The last frame's line reads "Loading - 99%", drawn as the game draws it.
    std::vector<unsigned char> bytes, shown, expected;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadWholeFile(last, bytes));
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), w, h, shown, error)) << error;
    // Just the background and the line are redrawn, in the same order and colour, because the
    // comparison covers only the strip around the text.
    DrawStretched(0, 0, 1000, 1000, screen.background);
    SetColour(Colour{200, 0, 0});
    PrintText(380, 700, screen.loadingFont, "Loading - 99%");
    expected.resize(size_t(1000) * 800 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The pixels must be read before PresentFrame, while the drawing is still in the back buffer.
    // Packing of 1 makes rows follow each other without padding, as the index below expects.
    glReadPixels(0, 0, 1000, 800, GL_RGB, GL_UNSIGNED_BYTE, expected.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    PresentFrame();
    int differing = 0;
    // Rows count from the bottom here, so the strip from 620 to 760 down the screen is rows 40 to
    // 179.
    for (int row = 800 - 760; row < 800 - 620; ++row)
        for (int x = 360; x < 800; ++x)
            for (int c = 0; c < 3; ++c)
                differing += shown[(size_t(row) * 1000 + size_t(x)) * 3 + size_t(c)] !=
                             expected[(size_t(row) * 1000 + size_t(x)) * 3 + size_t(c)];
    EXPECT_EQ(differing, 0);

    DrawContactSheet(frames.data(), screen.box);
    std::string sheet = shots + "/fire_frames_sheet.png";
    // The sheet is captured before it is presented, for the same reason as the pixels above.
    EXPECT_TRUE(CaptureBackBuffer(sheet));
    std::printf("contact sheet: %s\n", sheet.c_str());
    PresentFrame();
}

TEST_F(IntroTest, ChoiceScreenAnswersByTheButtonHeld) {
    Enter(MakeIntroFolder());
    struct Case {
        int x, y;
        bool fast;
    } cases[] = {{600, 550, true}, {900, 610, true}, {100, 550, false}, {400, 610, false}};
    for (const Case& c : cases) {
        // A few frames of the question first, then a press on the button.
        long start = PresentedFrames();
        SetPresentHook([&](long frame) {
            // The press comes with the third frame, and the count below shows that the choice
            // returns without presenting another.
            if (frame - start == 3) {
                SetMouse(c.x, c.y);
                SetLeftButton(true);
            }
        });
        // The pointer rests away from the points pressed below, so the question stays open until
        // the hook acts.
        SetMouse(500, 100);
        EXPECT_EQ(RunIntroChoice(screen), c.fast) << c.x << "," << c.y;
        EXPECT_EQ(PresentedFrames() - start, 3);
        SetPresentHook(nullptr);
        // A button still held would carry over into the next case.
        SetLeftButton(false);
    }
}

TEST_F(IntroTest, RunIntroFillsEveryFrame) {
    std::string dir = MakeIntroFolder();
    // RunIntro loads its own pictures, so the folder has to stay current during the call; TearDown
    // goes back.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    long start = PresentedFrames();
    SetPresentHook([&](long frame) {
        if (frame - start == 2) {
            SetMouse(200, 580);
            SetLeftButton(true);
        }
    });
    frames.assign(6, nullptr);
    RunIntro(frames.data(), 6);
    for (Texture* t : frames) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 128);
    }
    // Two frames of the question and one for each of the six textures: nothing else is presented
    // in between.
    EXPECT_EQ(PresentedFrames() - start, 2 + 6);
}

}  // namespace
