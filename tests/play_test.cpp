// The play loop in this process on the headless platform: which frames are
// shown, the pacing, the ghost, and the look of the lighting modes and skins.
#include <gtest/gtest.h>

#include "platform/gl.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/play.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "world/frame_step.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/skin.h"

namespace fs = std::filesystem;

namespace {

// Built on SourceDir because the suite's working directory is a copy of the game folder.
std::string Fixture(const char* name) { return std::string(SourceDir) + "/tests/fixtures/levels/" + name; }

// Every key the play loop reads, released.
void ReleaseKeys() {
    // A key stays down until it is released here, and a 'Z' or 'R' left held would end the next
    // attempt on its first frame.
    for (int key : {int(VK_LEFT), int(VK_RIGHT), int(VK_UP), int(KeyRestart), int(KeyToMenu)}) SetKey(key, false);
}

// A copy of the game folder entered for the suite, with the punk composed.
class PlayLoopTest : public ::testing::Test {
protected:
    // Runs once for the suite: the sprites are composed into startSettings, and each test then
    // works on a copy of those settings. The old working directory is noted before the move so
    // that TearDownTestSuite can return to it.
    static void SetUpTestSuite() {
        EnsureHeadlessGl();
        previous = new fs::path(fs::current_path());
        fs::current_path(CopyGameFolder("play"));
        SetStartSettings(startSettings);
        LoadSettings(startSettings);  // composes the punk's sprites
    }
    static void TearDownTestSuite() {
        // Freed once, through the settings that composed them, after the last test has finished
        // with its copy.
        FreePunkSprites(startSettings);
        fs::current_path(*previous);
        delete previous;
    }

    void SetUp() override {
        ReleaseKeys();
        settings = startSettings;
        level = std::make_unique<Level>();
        // TearDown frees the level's ghost even when a test has loaded no level, so the level must
        // be initialised here.
        InitLevel(*level);
    }
    void TearDown() override {
        SetPresentHook(nullptr);
        ReleaseKeys();
        FreeLevelGhost(*level);
        FreeSkin(skin);
    }

    // Loads the level and the skin, and plays until the hook sets a key that
    // ends the attempt.
    int Play(const std::string& folder, std::function<void(long)> hook = nullptr) {
        // Loaded on every call, because tests change the skin and lighting between plays. The hook
        // is set only after loading and removed straight after the attempt, so it sees no other
        // frames. Without a hook or a held key that ends it, the attempt has to reach a win or a
        // loss by itself, or this call does not return.
        LoadSkin(skin, settings);
        double start = LoadLevel(*level, folder.c_str(), settings);
        SetPresentHook(std::move(hook));
        int outcome = PlayAttempt(*level, skin, settings, start, menuReturnCount, run);
        SetPresentHook(nullptr);
        return outcome;
    }

    // Plays until frames frames have been shown, then 'Z'; the frame that 'Z'
    // ended is left in the back buffer.
    void PlayFrames(const std::string& folder, long frames) {
        // The count of presented frames runs on across attempts, so the hook measures from here.
        // With first at 40 and frames at 3, it presses 'Z' at frame 43, and the frame after that
        // is the one drawn but not shown.
        long first = PresentedFrames();
        Play(folder, [first, frames](long frame) {
            if (frame - first >= frames) SetKey(KeyToMenu, true);
        });
        ReleaseKeys();
    }

    static fs::path* previous;
    static Settings startSettings;
    Settings settings{};
    Skin skin{};
    std::unique_ptr<Level> level;
    int menuReturnCount = 0;
    // Holds the samples of the latest attempt only; PlayAttempt starts it afresh.
    std::vector<GhostFrame> run;
};

fs::path* PlayLoopTest::previous = nullptr;
Settings PlayLoopTest::startSettings{};

std::vector<unsigned char> BackBuffer() {
    std::vector<unsigned char> rgb(1000 * 800 * 3);
    // Difference counts on rows of exactly 3000 bytes with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1000, 800, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // Four is GL's default; the setting belongs to the context and would otherwise carry over into
    // later reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return rgb;
}

// The mean over all three colour channels, from 0 to 255. The frame must not be empty, as its size
// is the divisor.
double MeanBrightness(const std::vector<unsigned char>& rgb) {
    double sum = 0;
    for (unsigned char c : rgb) sum += c;
    return sum / double(rgb.size());
}

// Summed difference of two frames over a rectangle in drawing coordinates.
double Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x1, int y1, int x2,
                  int y2) {
    double sum = 0;
    // The rectangle is clipped to the screen, so one around a guard near an edge is fine; x2 and
    // y2 are themselves left out.
    for (int y = std::max(y1, 0); y < std::min(y2, 800); ++y)
        for (int x = std::max(x1, 0); x < std::min(x2, 1000); ++x)
            for (int c = 0; c < 3; ++c) {
                // Drawing coordinates count y from the top, while glReadPixels gives the bottom
                // row first: y = 0 is row 799 of the buffer.
                size_t i = (size_t(799 - y) * 1000 + size_t(x)) * 3 + size_t(c);
                sum += std::abs(int(a[i]) - int(b[i]));
            }
    return sum;
}

}  // namespace

TEST(FramePacing, PauseAndDurationKeepTheirPrecisionOnALargeCounter) {
    // Near 4e18 neighbouring floats are 2^38 ticks apart, about 275 seconds at this frequency, so
    // counts turned to float before the subtraction would lose a 20 ms frame entirely.
    struct Case {
        int64_t start, frequency;
    } cases[] = {{0, 10000000}, {123456789, 10000000}, {int64_t(1e16), 1000000000}, {int64_t(4e18), 1000000000}};
    for (const Case& c : cases) {
        int64_t ms = c.frequency / 1000;
        EXPECT_EQ(FramePauseMs(c.start, c.start, c.frequency), 20);
        EXPECT_EQ(FramePauseMs(c.start, c.start + ms, c.frequency), 19);
        // Here 21 seconds have gone by, and 20 - 21000 would be a pause of -20980 ms.
        EXPECT_EQ(FramePauseMs(c.start, c.start + 21 * 1000 * ms, c.frequency), 0) << "never negative";
        EXPECT_FLOAT_EQ(FrameDuration(c.start, c.start + 20 * ms, c.frequency), 0.02f) << c.start;
    }
}

TEST_F(PlayLoopTest, AnEndingFrameIsNeverShown) {
    struct Case {
        // Each character is a key held from before the first frame. "ZR" shows that 'Z' still
        // counts as a return to the menu when 'R' is down too.
        const char* keys;
        const char* fixture;
        int outcome;
        int menuReturns;
    } cases[] = {
        {"R", "walk", AttemptLeave, 0},
        {"Z", "walk", AttemptLeave, 1},
        {"ZR", "walk", AttemptLeave, 1},
        {"", "trap", AttemptLoss, 0},
    };
    // A guard stands on the start: the first frame is a loss.
    std::string trap = MakeScratchDir("trap");
    WriteText(trap + "/level.txt", "0 0 100 650 1 0 1 0 0 0 1000 700 100 650 0 1000 900 650");
    for (const Case& c : cases) {
        // Lets go of the keys that the case before left held.
        ReleaseKeys();
        for (const char* k = c.keys; *k; ++k) SetKey(*k, true);
        menuReturnCount = 0;
        long shown = PresentedFrames();
        std::string folder = std::string(c.fixture) == "trap" ? trap : Fixture(c.fixture);
        EXPECT_EQ(Play(folder), c.outcome) << c.keys;
        EXPECT_EQ(PresentedFrames(), shown) << c.keys << ": the attempt ended on its first frame";
        EXPECT_EQ(menuReturnCount, c.menuReturns) << c.keys;
        EXPECT_EQ(run.size(), 1u) << "the first frame is always recorded";
    }
}

TEST_F(PlayLoopTest, WalkingToTheExitWinsWithASampleEveryTwentyMilliseconds) {
    SetKey(VK_RIGHT, true);
    long shown = PresentedFrames();
    EXPECT_EQ(Play(Fixture("walk")), AttemptWin);
    ASSERT_GT(run.size(), 20u);
    // The winning frame is recorded but not shown, hence one sample more than the frames
    // presented.
    EXPECT_EQ(long(run.size()), PresentedFrames() - shown + 1) << "one sample a frame while walking";
    EXPECT_EQ(run[0].x, 100);
    for (size_t i = 1; i < run.size(); ++i) {
        EXPECT_NEAR(run[i].time - run[i - 1].time, 0.02, 1e-4) << i;
        EXPECT_GT(run[i].x, run[i - 1].x);
    }
    // 7 * 1.2 is 8.4, and the recorded position moves on by 8.
    EXPECT_EQ(run[2].x - run[1].x, 8) << "7 units a frame at k = 1.2, truncated";
}

TEST_F(PlayLoopTest, TheGhostRacesOnlyWhenShown) {
    std::string dir = MakeScratchDir("playghost");
    fs::copy_file(Fixture("walk") + "/level.txt", dir + "/level.txt");
    std::string ghost;
    // Fifty samples 0.02 s apart, from x 100 in steps of 8: sample 10 is at 0.2 s and x 180.
    for (int i = 0; i < 50; ++i) ghost += std::to_string(i * 0.02) + " " + std::to_string(100 + 8 * i) + " 650 70 \n";
    WriteText(dir + "/ghost.pg", ghost);
    for (bool shown : {false, true}) {
        settings.ghostShown = shown;
        PlayFrames(dir, 10);
        // The ghost is loaded in both cases; when it is not shown, only its current sample stays
        // at 0.
        ASSERT_NE(level->ghost, nullptr);
        EXPECT_EQ(level->ghost->samples.size(), 50u);
        // Ten frames of 20 ms bring the race to about sample 10; the bound of 9 leaves one sample
        // of slack.
        if (shown)
            EXPECT_GE(level->ghost->current, 9);
        else
            EXPECT_EQ(level->ghost->current, 0);
    }
}

TEST_F(PlayLoopTest, LightingModesAndSkins) {
    std::string folder = "Data\\levels\\ZB_V.R.N\\level24";
    // The fixture stands in when the copied game folder has no such level.
    if (!GameFileExists((folder + "\\level.txt").c_str())) folder = Fixture("busy");
    fs::path shots = fs::path(GameDir).parent_path() / "screenshots";
    fs::create_directories(shots);
    settings.ghostSource = 2;
    // Indexed by lighting mode, 1 to 4; entry 0 stays empty.
    std::vector<unsigned char> frames[5];
    for (int mode = 1; mode <= 4; ++mode) {
        settings.lightingMode = mode;
        // The same number of frames in every mode, so the images show the same moment and can be
        // compared.
        PlayFrames(folder, 3);
        frames[mode] = BackBuffer();
        CaptureBackBuffer((shots / ("lighting" + std::to_string(mode) + ".png")).string());
        EXPECT_FALSE(InDarkness()) << "the darkness is on only while a frame is drawn";
    }
    // Back to a mode without darkness, so the skins can be seen in the pictures.
    settings.lightingMode = 1;
    for (int skinNumber = 2; skinNumber <= 3; ++skinNumber) {
        settings.skin = skinNumber;
        PlayFrames(folder, 3);
        CaptureBackBuffer((shots / ("skin" + std::to_string(skinNumber) + ".png")).string());
    }
    // Mode 3 is held against 1, which both have cones, and 4 against 2, which both have none, so
    // the cones do not blur the comparison.
    EXPECT_LT(MeanBrightness(frames[3]), 0.6 * MeanBrightness(frames[1])) << "the dark modes light the player only";
    EXPECT_LT(MeanBrightness(frames[4]), 0.6 * MeanBrightness(frames[2]));
    // Cones are drawn in modes 1 and 3 only; the guards stand in the same place.
    const Guard& g = level->guards[0];
    int x = int(g.x), y = int(g.y);
    if (level->guardCount > 0) EXPECT_GT(Difference(frames[1], frames[2], x - 75, y - 25, x + 75, y + 50), 2000.0);
}
