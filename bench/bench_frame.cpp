// A frame drawn the way a level draws it, against a floor of the same
// background and 60 untextured quads.
#include "platform/gl.h"

#include <vector>

#include "bench/bench.h"
#include "platform/platform.h"
#include "render/draw.h"

Texture* SolidTexture(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        // i / 3 is the pixel's index, so green steps from g to g + 6 and starts over: with g = 80,
        // pixel 9 gets 82. The cast wraps past 255, so g above 249 would give dark specks.
        rgb[i + 1] = (unsigned char)(g + (i / 3) % 7);
        rgb[i + 2] = b;
    }
    return CreateTexture(w, h, rgb.data());
}

namespace {

// Returns the milliseconds of the drawing alone: glFinish makes the queued GL work count, and the
// present falls after the second reading.
double TimeFrame(void (*draw)()) {
    double start = NowMs();
    draw();
    glFinish();
    double end = NowMs();
    PresentFrame();
    return end - start;
}

// The two kinds of frame taken in turn, so that a change in the machine's
// load falls on both alike.
void TimeFramesInTurn(int frames, void (*first)(), void (*second)(), double& firstMedian, double& secondMedian) {
    std::vector<double> a, b;
    for (int i = 0; i < frames; ++i) {
        // The declarators are evaluated left to right, so the first kind is drawn before the
        // second in each round.
        double ta = TimeFrame(first), tb = TimeFrame(second);
        // The first 20 rounds are warm-up, so frames must be above 20 for there to be samples to
        // take a median of.
        if (i >= 20) a.push_back(ta), b.push_back(tb);
    }
    firstMedian = Median(a);
    secondMedian = Median(b);
}

// The timed functions are plain pointers without arguments, so they reach their textures through
// these variables. LevelFrameBench fills them before timing and frees them afterwards; neither
// frame function may run outside that span.
Texture* background;
Texture* platform;
Texture* wall;
Texture* box;
Texture* guard;
Texture* cone;
Texture* fire[10];

// The sprites add up to 20 + 10 + 10 + 10 + 10 = 60, the number of quads in FloorFrame. Changing
// one count calls for changing the other, or the ratio compares unequal work.
void LevelFrame() {
    DrawStretched(0, 0, 1000, 800, background);
    for (int i = 0; i < 20; ++i) DrawTexture(platform, 40 * i, 600 - 20 * (i % 5), 120, 8);
    for (int i = 0; i < 5; ++i) {
        DrawTexture(cone, 150 * i + 25, 175, 150, 75);
        DrawTexture(guard, 150 * i + 70, 170, 60, 80);
    }
    for (int i = 0; i < 10; ++i) DrawTexture(box, 90 * i + 15, 420, 60, 50);
    for (int i = 0; i < 10; ++i) DrawTexture(fire[i], 90 * i, 300, 128, 128);
    for (int i = 0; i < 10; ++i) DrawTexture(wall, 95 * i + 10, 100, 5, 300);
}

void FloorFrame() {
    DrawStretched(0, 0, 1000, 800, background);
    glColor3f(0.5f, 0.5f, 0.5f);
    for (int i = 0; i < 60; ++i) FillRect(16 * i, 300, 16 * i + 60, 380);
}

void LevelFrameBench() {
    background = SolidTexture(512, 512, 40, 30, 80);
    SetTextureAlpha(background, 150);
    platform = SolidTexture(64, 8, 120, 120, 120);
    wall = SolidTexture(8, 64, 90, 60, 40);
    box = SolidTexture(64, 64, 150, 100, 50);
    KeyOutColour(box, Colour{150, 100, 50}, KeyBelow);
    guard = SolidTexture(64, 128, 20, 40, 160);
    cone = SolidTexture(256, 128, 200, 200, 60);
    AlphaFromGreen(cone);
    // Ten separate textures, though alike in content, so that each flame is drawn from a texture
    // of its own.
    for (Texture*& f : fire) f = SolidTexture(128, 128, 230, 120, 20);
    const int frames = 220;
    double floor = 0, level = 0;
    // The results come back in the order of the functions, so floor must stay paired with
    // FloorFrame and level with LevelFrame.
    TimeFramesInTurn(frames, FloorFrame, LevelFrame, floor, level);
    ReportFigure("level-like frame work (median, ms)", level, "ms", floor, "<= 1.3 x floor");
    for (Texture* t : {background, platform, wall, box, guard, cone}) FreeTexture(t);
    for (Texture* f : fire) FreeTexture(f);
}

}  // namespace

REGISTER_BENCH("frame: level-like", LevelFrameBench);
