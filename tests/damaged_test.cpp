// Damaged game files, one table a reader: the game reads what it can and goes
// on, or ends with its error message; it never crashes or hangs, and no file
// of the player's is lost. Where the game can reach the file, the case also
// runs through the real program entry in a copied game folder.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "profile/settings.h"
#include "render/image_io.h"
#include "tests/test_support.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/motion.h"
#include "world/objects.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = (unsigned char)(v >> (8 * i));
}

// A BMP header of the game's kind (40-byte info header) with the given fields,
// followed by payload bytes of a grey ramp.
Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t offset, size_t payload) {
    Bytes b(54 + payload, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, uint32_t(b.size()));
    PutU32(b, 10, offset);
    PutU32(b, 14, 40);
    PutU32(b, 18, uint32_t(width));
    PutU32(b, 22, uint32_t(height));
    b[26] = 1;
    b[28] = (unsigned char)bits;
    for (size_t i = 54; i < b.size(); ++i) b[i] = (unsigned char)(i * 7);
    return b;
}

// Rows of a 24-bit file are padded to four bytes.
size_t RowBytes(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

struct BmpCase {
    const char* name;
    Bytes bytes;
    bool loads;
};

std::vector<BmpCase> DamagedBmps() {
    Bytes palette = Bmp(4, 2, 8, 54 + 256 * 4, 256 * 4 + 4 * 2);
    Bytes truncated = Bmp(3, 3, 24, 54, RowBytes(3) * 3);
    truncated.resize(54 + RowBytes(3) + 5);
    return {
        {"0 x 0", Bmp(0, 0, 24, 54, 0), false},
        {"negative height past the data", Bmp(2, -1000, 24, 54, RowBytes(2) * 2), false},
        {"height of the smallest int", Bmp(2, INT32_MIN, 24, 54, RowBytes(2) * 2), false},
        {"100000 x 100000 in 60 bytes", Bmp(100000, 100000, 24, 54, 6), false},
        {"8-bit palette", palette, false},
        {"top-down", Bmp(2, -2, 24, 54, RowBytes(2) * 2), true},
        {"pixel offset past the end", Bmp(2, 2, 24, 54 + uint32_t(RowBytes(2)) * 2 + 1, RowBytes(2) * 2), false},
        {"truncated in the middle of a row", truncated, false},
    };
}

// The image the game loads first, at start-up, before anything else is shown.
const char* const FirstImage = "Data/Images/Punk/Vexdal_(r).bmp";

// Input that takes the game from start-up to its main menu: the harness
// clicks through the intro, then the script waits until "Exit" shows.
std::string ToMainMenu() { return "0 waitpixel 404 629 150 150 150\n"; }

// The level the runs below play: the third of the new pack's "Easy" list.
const char* const PlayedLevel = "Data/levels/ZB_V.R.N/level3";

// Input from start-up into the play loop of the played level: "Play", then
// "Easy" (whose list opens with the third tile under the still held button),
// then the level screen's "Play".
std::string ToPlayedLevel() {
    const std::string press = "+0 lbutton down\n+1 lbutton up\n";
    return ToMainMenu() + "+1 mouse 500 150\n" + press + "+2 mouse 500 250\n" + press +
           "+0 waitpixel 784 744 150 150 150\n+1 mouse 880 765\n" + press;
}

// Whether the saved profile reads whole.
bool ProfileReadsWhole(const std::string& dir, Settings& s) {
    SetStartValues(s);
    return ParseSettingsText(ReadText(dir + "/Data/settings.save"), s, [](int, int) { return true; }) ==
           SettingsFileNumbers;
}

}  // namespace

TEST(DamagedBmp, ReaderFailsSafelyOrLoadsUpright) {
    for (const BmpCase& c : DamagedBmps()) {
        int w = -1, h = -1;
        std::vector<unsigned char> rgb;
        std::string why;
        EXPECT_EQ(DecodeBmp(c.bytes.data(), c.bytes.size(), w, h, rgb, why), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(rgb.size(), size_t(w) * size_t(h) * 3) << c.name;
            continue;
        }
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_LE(rgb.capacity(), c.bytes.size()) << c.name << ": nothing bigger than the file is allocated";
    }
    // The top-down file's first row (the picture's top) becomes the last row.
    Bytes topDown = Bmp(2, -2, 24, 54, RowBytes(2) * 2);
    int w, h;
    std::vector<unsigned char> rgb;
    std::string why;
    ASSERT_TRUE(DecodeBmp(topDown.data(), topDown.size(), w, h, rgb, why));
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    const unsigned char* fileTop = &topDown[54];
    const unsigned char* rgbTop = &rgb[2 * 3];
    EXPECT_EQ(rgbTop[0], fileTop[2]);
    EXPECT_EQ(rgbTop[1], fileTop[1]);
    EXPECT_EQ(rgbTop[2], fileTop[0]);
}

// Through the real entry: a damaged image fails like a missing one (the
// message names the file, exit code 0); a top-down copy of the real image
// plays on.
TEST(DamagedBmp, GameEndsWithItsMessageOrGoesOn) {
    std::string dir = CopyGameFolder("damagedbmp");
    std::string image = dir + "/" + FirstImage;
    Bytes real;
    ASSERT_TRUE(ReadWholeFile(image, real));
    for (const BmpCase& c : DamagedBmps()) {
        if (c.loads) continue;
        WriteText(image, std::string(c.bytes.begin(), c.bytes.end()));
        RunResult r = RunHeadlessGame(dir, "", 2000);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("I cant find youre  texture"), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("Vexdal_(r).bmp"), std::string::npos) << c.name << "\n" << r.err;
    }

    int w, h;
    std::vector<unsigned char> rgb;
    std::string why;
    ASSERT_TRUE(DecodeBmp(real.data(), real.size(), w, h, rgb, why)) << why;
    Bytes flipped = real;
    uint32_t offset = uint32_t(real[10]) | uint32_t(real[11]) << 8 | uint32_t(real[12]) << 16 | uint32_t(real[13]) << 24;
    size_t row = RowBytes(w);
    for (int y = 0; y < h; ++y)
        std::copy_n(real.begin() + long(offset + row * size_t(h - 1 - y)), row, flipped.begin() + long(offset + row * size_t(y)));
    PutU32(flipped, 22, uint32_t(-h));
    WriteText(image, std::string(flipped.begin(), flipped.end()));
    RunResult r = RunHeadlessGame(dir, "60 close\n", 20000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("I cant find youre  texture"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

namespace {

std::unique_ptr<Level> ParseLevel(const std::string& text, bool& whole) {
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    std::string problems;
    whole = ParseLevelText(*level, text.data(), text.size(), problems);
    if (!whole) EXPECT_FALSE(problems.empty());
    return level;
}

// Plays frames with no skin, steering right and jumping now and then, and
// reports whether every number the objects keep stayed finite.
bool PlaysOnFinite(Level& level, int frames) {
    level.playerX = level.startX;
    level.playerY = level.startY;
    level.playerVX = level.playerVY = 0;
    for (int frame = 0; frame < frames; ++frame) {
        level.frameTime = 1.0f / 60.0f;
        if (UpdateObjects(level, nullptr, frame % 50 < 5 ? UpHeld : UpReleased) != ObjectsContinue) break;
        StepPlayer(level.playerX, level.playerY, level.playerVX, level.playerVY, FrameFactor(level.frameTime),
                   false, frame % 200 < 100);
        for (int g = 0; g < level.guardCount; ++g) {
            const Guard& guard = level.guards[g];
            if (!std::isfinite(guard.x) || !std::isfinite(guard.y) || !std::isfinite(guard.speed)) return false;
        }
        if (!std::isfinite(level.playerX) || !std::isfinite(level.playerY) || !std::isfinite(level.playerVY))
            return false;
    }
    return true;
}

std::string Platforms(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + " " + std::to_string(i + 1000) + " 700\n";
    return text;
}

struct LevelCase {
    const char* name;
    std::string text;
    bool whole;
    int platforms, guards, trampolines;
    int exitX, exitY;
};

std::vector<LevelCase> DamagedLevels() {
    return {
        {"empty", "", false, 0, 0, 0, 0, 0},
        {"count 101", "0 0\n10 20\n101 0 0 0 0\n" + Platforms(101) + "870 470\n", false, 100, 0, 0, 870, 470},
        {"count -5", "0 0\n10 20\n-5 0 0 0 0\n870 470\n", false, 0, 0, 0, 870, 470},
        {"letters for numbers", "0 0\nten 20\n1 0 0 0 0\nzero 1000 seven\n870 470\n", false, 1, 0, 0, 870, 470},
        {"NaN and 1e30 for a guard", "0 0\n10 20\n0 0 2 0 0\nnan 600 nan 900\n1e30 600 -1e30 1e30\n870 470\n", false,
         0, 2, 0, 870, 470},
        {"negative trampoline strength", "0 0\n500 400\n0 0 0 0 1\n0 1000 700 -50\n870 470\n", true, 0, 0, 1, 870,
         470},
    };
}

}  // namespace

TEST(DamagedLevel, ReaderKeepsTheTablesInStep) {
    for (const LevelCase& c : DamagedLevels()) {
        bool whole;
        auto level = ParseLevel(c.text, whole);
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(level->platformCount, c.platforms) << c.name;
        EXPECT_EQ(level->wallCount, 0) << c.name;
        EXPECT_EQ(level->guardCount, c.guards) << c.name;
        EXPECT_EQ(level->boxCount, 0) << c.name;
        EXPECT_EQ(level->trampolineCount, c.trampolines) << c.name;
        EXPECT_EQ(level->exitX, c.exitX) << c.name;
        EXPECT_EQ(level->exitY, c.exitY) << c.name;
        for (int g = 0; g < level->guardCount; ++g) {
            const Guard& guard = level->guards[g];
            for (float v : {guard.x, guard.y, guard.minX, guard.maxX})
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1e9f) << c.name << " guard " << g << ": " << v;
        }
        EXPECT_TRUE(PlaysOnFinite(*level, 600)) << c.name;
    }
    bool whole;
    auto hundred = ParseLevel(DamagedLevels()[1].text, whole);
    EXPECT_EQ(hundred->platforms[99].x1, 99);
    auto letters = ParseLevel(DamagedLevels()[3].text, whole);
    EXPECT_EQ(letters->startX, 0);
    EXPECT_EQ(letters->platforms[0].x2, 1000);
}

// Through the real entry: each damaged level that holds a number is played
// for a while and the game goes on to the scripted close, telling what was
// wrong on standard error; the empty one does not start (it would be won at
// once, its exit lying on the start): the level screen names its file.
TEST(DamagedLevel, GamePlaysWhatCouldBeRead) {
    std::string dir = CopyGameFolder("damagedlevel");
    for (const LevelCase& c : DamagedLevels()) {
        WriteText(dir + "/" + PlayedLevel + "/level.txt", c.text);
        RunResult r = RunHeadlessGame(dir, ToPlayedLevel() + "+150 log played\n+1 close\n", 20000);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.out.find("played"), std::string::npos) << c.name;
        bool readable = c.text.find_first_of("0123456789") != std::string::npos;
        EXPECT_EQ(r.err.find("is damaged") != std::string::npos, readable && !c.whole) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err.find("cannot be played") != std::string::npos, !readable) << c.name << "\n" << r.err;
        Settings s;
        EXPECT_TRUE(ProfileReadsWhole(dir, s)) << c.name;
    }
    fs::remove_all(dir);
}

// A trampoline of negative strength throws no one: the player lands on it
// and stays, with no square root of a negative number anywhere.
TEST(DamagedLevel, NegativeTrampolineStrengthThrowsNoOne) {
    bool whole;
    auto level = ParseLevel("0 0\n500 400\n0 0 0 0 1\n0 1000 700 -50\n870 470\n", whole);
    ASSERT_EQ(level->trampolines[0].strength, -50);
    level->playerX = 500;
    level->playerY = 400;
    level->playerVX = level->playerVY = 0;
    double highest = 1e9;
    for (int frame = 0; frame < 300; ++frame) {
        level->frameTime = 1.0f / 60.0f;
        UpdateObjects(*level, nullptr, UpReleased);
        StepPlayer(level->playerX, level->playerY, level->playerVX, level->playerVY, 1.0f, false, false);
        ASSERT_TRUE(std::isfinite(level->playerY)) << "frame " << frame;
        if (frame > 60) highest = std::min(highest, level->playerY);
    }
    EXPECT_NEAR(level->playerY + 50, 700, 1.0) << "the feet rest on the trampoline";
    EXPECT_GE(highest + 50, 699.0) << "never thrown up again";
}

namespace {

std::vector<GhostFrame> LoadGhostText(const std::string& dir, const std::string& text) {
    std::string path = dir + "/ghost.pg";
    WriteText(path, text);
    std::vector<GhostFrame> samples;
    LoadGhostSamples(path.c_str(), samples);
    return samples;
}

// Replays the whole ghost at growing moments; current must stay on a sample
// and never move back.
void ReplayWithin(std::vector<GhostFrame> samples, float until, const char* name) {
    Ghost ghost{};
    ghost.samples = std::move(samples);
    int last = 0;
    for (float t = -1; t <= until; t += 0.37f) {
        AdvanceGhostTo(ghost, t);
        ASSERT_GE(ghost.current, last) << name;
        ASSERT_LT(size_t(ghost.current), ghost.samples.size()) << name;
        last = ghost.current;
    }
}

// A recorded run of so many lines, a hundredth of a second apart.
std::string LongGhost(int lines) {
    std::vector<GhostFrame> run(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) run[size_t(i)] = GhostFrame{float(i) * 0.01f, 100 + i % 800, 600 - i % 300, i % 3 - 1};
    return FormatGhostSamples(run);
}

struct GhostCase {
    const char* name;
    std::string text;
    size_t samples;  // 0: the placeholder alone
    bool beaten;     // a win in a few seconds replaces it
};

std::vector<GhostCase> DamagedGhosts() {
    return {
        {"empty", "", 0, true},
        {"one number", "1.5", 0, true},
        {"a NaN time first", "nan 100 200 -70 \n", 0, true},
        {"a NaN time later", "0.500000 100 200 70 \nnan 110 200 70 \n1.000000 120 200 70 \n", 1, false},
        {"decreasing times", "3.000000 100 600 70 \n2.000000 110 600 70 \n1.000000 120 600 0 \n", 3, false},
        {"a million lines", LongGhost(1000000), 1000000, true},
    };
}

// A level walked to the right: its exit lies 500 units right of the start.
const char* const WalkRight = "0 0\n100 600\n1 0 0 0 0\n0 1000 650\n600 600\n";

}  // namespace

TEST(DamagedGhost, ReaderKeepsWholeSamplesOrThePlaceholder) {
    std::string dir = MakeScratchDir("damagedghost");
    for (const GhostCase& c : DamagedGhosts()) {
        std::vector<GhostFrame> samples = LoadGhostText(dir, c.text);
        if (c.samples == 0) {
            ASSERT_EQ(samples.size(), 1u) << c.name;
            EXPECT_EQ(samples[0].time, PlaceholderGhostFrame.time) << c.name;
            EXPECT_EQ(samples[0].x, PlaceholderGhostFrame.x) << c.name;
            continue;
        }
        ASSERT_EQ(samples.size(), c.samples) << c.name;
        EXPECT_EQ(samples[0].x, 100) << c.name << ": read from the start";
        if (c.samples < 100) ReplayWithin(samples, 5, c.name);
    }
    std::vector<GhostFrame> decreasing = LoadGhostText(dir, DamagedGhosts()[4].text);
    EXPECT_EQ(decreasing[2].time, 1.0f) << "decreasing times are read as they stand";
    EXPECT_TRUE(RunBeatsGhost(decreasing, {{0.5f, 1, 1, 0}})) << "the stored run's time is its last sample's";
    fs::remove_all(dir);
}

TEST(DamagedGhost, AMillionLinesReplayToTheEnd) {
    std::string dir = MakeScratchDir("bigghost");
    Ghost ghost{};
    ghost.samples = LoadGhostText(dir, LongGhost(1000000));
    ASSERT_EQ(ghost.samples.size(), 1000000u);
    AdvanceGhostTo(ghost, 5000.0f);
    ASSERT_GT(ghost.current, 0);
    EXPECT_GE(ghost.samples[size_t(ghost.current)].time, 5000.0f);
    EXPECT_LT(ghost.samples[size_t(ghost.current) - 1].time, 5000.0f);
    AdvanceGhostTo(ghost, 1.0e7f);
    EXPECT_EQ(ghost.current, 999999);
    fs::remove_all(dir);
}

// Through the real entry: the level screen shows the damaged ghost's time,
// the attempt races it, and a win stores a whole ghost in its place when it
// beats what could be read; otherwise the file stays as it was.
TEST(DamagedGhost, GameRacesWhatCouldBeReadAndStoresAWholeRun) {
    std::string dir = CopyGameFolder("damagedghostrun");
    WriteText(dir + "/" + PlayedLevel + "/level.txt", WalkRight);
    std::string ghostPath = dir + "/" + PlayedLevel + "/ghost.pg";
    for (const GhostCase& c : DamagedGhosts()) {
        WriteText(ghostPath, c.text);
        RunResult r = RunHeadlessGame(
            dir, ToPlayedLevel() + "+60 key RIGHT down\n+0 waitregion 100 260 900 440 143 73 73 0\n+0 log won\n+1 close\n",
            20000);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.out.find("won"), std::string::npos) << c.name;
        std::string stored = ReadText(ghostPath);
        if (!c.beaten) {
            EXPECT_TRUE(stored == c.text) << c.name;
        } else {
            std::vector<GhostFrame> samples;
            EXPECT_TRUE(ParseGhostText(stored.data(), stored.size(), samples)) << c.name;
            EXPECT_FALSE(samples.empty()) << c.name;
            EXPECT_LT(samples.back().time, 60.0f) << c.name;
        }
        Settings s;
        EXPECT_TRUE(ProfileReadsWhole(dir, s)) << c.name;
    }
    fs::remove_all(dir);
}

namespace {

// A whole file of the writer's layout with the given counter numbers.
std::string SettingsWithCounters(const std::string& counter) {
    std::string text = "2 3\n\n10 20 30\n40 50 60\n70 80 90\n\n1 200\n\n";
    for (int i = 0; i < 30; ++i) text += "7 ";
    text += "\n";
    for (int i = 0; i < 60; ++i) text += counter + " ";
    return text + "\n";
}

struct SettingsCase {
    const char* name;
    std::string text;
    int numbers;
    int lightingMode, skin;
    int counter;
};

std::vector<SettingsCase> DamagedSettings() {
    return {
        {"empty", "", 0, 1, 1, 0},
        {"a single number", "3", 1, 3, 1, 0},
        {"huge counters", SettingsWithCounters("99999999999"), 103, 2, 3, INT_MAX},
        {"huge negative counters", SettingsWithCounters("-99999999999"), 103, 2, 3, INT_MIN},
        {"skin 0", "2 0\n", 2, 2, 1, 0},
        {"skin 9", "2 9\n", 2, 2, 1, 0},
        {"lightingMode -1", "-1 2\n", 2, 1, 2, 0},
    };
}

}  // namespace

TEST(DamagedSettings, ReaderKeepsChoicesInTheirTables) {
    for (const SettingsCase& c : DamagedSettings()) {
        Settings s;
        SetStartValues(s);
        EXPECT_EQ(ParseSettingsText(c.text, s, [](int, int) { return true; }), c.numbers) << c.name;
        EXPECT_EQ(s.lightingMode, c.lightingMode) << c.name;
        EXPECT_EQ(s.skin, c.skin) << c.name;
        EXPECT_EQ(s.newPackLosses[23], c.counter) << c.name;
    }
    int most = INT_MAX;
    CountOne(most);
    EXPECT_EQ(most, INT_MAX) << "a win on the largest count does not wrap round";
}

// Through the real entry: start-up reads the damaged file and at once saves
// a whole one, with every choice inside its table and the counters kept.
TEST(DamagedSettings, GameStartsAndSavesAWholeProfile) {
    std::string dir = CopyGameFolder("damagedsettings");
    for (const SettingsCase& c : DamagedSettings()) {
        WriteText(dir + "/Data/settings.save", c.text);
        RunResult r = RunHeadlessGame(dir, ToMainMenu() + "+5 close\n", 20000);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        Settings s;
        ASSERT_TRUE(ProfileReadsWhole(dir, s)) << c.name;
        EXPECT_EQ(s.lightingMode, c.lightingMode) << c.name;
        EXPECT_EQ(s.skin, c.skin) << c.name;
        EXPECT_EQ(s.newPackLosses[23], c.counter) << c.name;
    }
    fs::remove_all(dir);
}
