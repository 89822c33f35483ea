// The play loop on software GL: a frame's work against the background alone,
// and the pacing of whole attempts, on the busiest level in lighting modes 1
// and 4.
#include "platform/gl.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "game/play.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "world/frame_step.h"
#include "world/level.h"
#include "world/skin.h"

namespace {

struct PlayBench {
    Settings settings{};
    Skin skin{};
    std::unique_ptr<Level> level = std::make_unique<Level>();
    std::string folder;
    int menuReturnCount = 0;
    std::vector<GhostFrame> run;
};

double FloorFrames(PlayBench& b, int frames) {
    std::vector<double> work;
    for (int i = 0; i < frames; ++i) {
        double start = NowMs();
        DrawStretched(0, 0, 1000, 800, b.skin.backgroundTexture);
        glFinish();
        PresentFrame();
        if (i >= 20) work.push_back(NowMs() - start);
    }
    return Median(work);
}

// One frame of the loop without its pause: drawing, the rules and the present.
// With pauseMs > 0 the frames are paced as the loop paces them, and the work
// is measured as it comes after a pause (software GL's threads and the
// caches have cooled by then, which costs a few milliseconds a frame here).
double LevelFrames(PlayBench& b, int frames, int pauseMs = 0) {
    std::vector<double> work;
    double startTime = LoadLevel(*b.level, b.folder.c_str(), b.settings);
    AttemptState state = StartAttempt(*b.level);
    for (int i = 0; i < frames; ++i) {
        int outcome = 0;
        double start = NowMs();
        bool ended = PlayFrame(*b.level, b.skin, b.settings, startTime, state, b.menuReturnCount, b.run, outcome);
        glFinish();
        PresentFrame();
        if (i >= 20) work.push_back(NowMs() - start);
        if (pauseMs > 0) SleepMs(pauseMs);
        ++state.frameCounter;
        state.dt = 0.02f;
        if (ended) {
            startTime = LoadLevel(*b.level, b.folder.c_str(), b.settings);
            state = StartAttempt(*b.level);
        }
    }
    return Median(work);
}

// The time between presents over whole attempts of the real loop, pause included.
std::vector<double> FramePeriods(PlayBench& b, size_t count) {
    std::vector<double> periods;
    double last = -1;
    SetPresentHook([&](long) {
        double now = NowMs();
        if (last >= 0) periods.push_back(now - last);
        last = now;
        if (periods.size() >= count) SetKey(KeyToMenu, true);
    });
    while (periods.size() < count) {
        double startTime = LoadLevel(*b.level, b.folder.c_str(), b.settings);
        last = -1;
        PlayAttempt(*b.level, b.skin, b.settings, startTime, b.menuReturnCount, b.run);
    }
    SetPresentHook(nullptr);
    SetKey(KeyToMenu, false);
    periods.resize(count);
    return periods;
}

void PlayLoopBench() {
    PlayBench b;
    int objects = 0;
    b.folder = BusiestLevel(objects);
    SetStartSettings(b.settings);
    LoadSettings(b.settings);
    b.settings.skin = 1;
    b.settings.ghostSource = 2;
    InitLevel(*b.level);
    LoadSkin(b.skin, b.settings);
    std::printf("play bench: %s (%d objects)\n", b.folder.c_str(), objects);
    for (int mode : {1, 4}) {
        b.settings.lightingMode = mode;
        std::string tag = " (mode " + std::to_string(mode) + ")";
        double floor = FloorFrames(b, 200);
        double work = LevelFrames(b, 300);
        ReportFigure("play frame work, median" + tag, work, "ms", floor, "<= 2 x floor (background alone)");
        double pacedWork = LevelFrames(b, 200, FramePauseMs(0, 5, 1000));  // the pause after a 5 ms frame
        ReportFigure("play frame work after the loop's pause, median" + tag, pacedWork, "ms");
        std::vector<double> periods = FramePeriods(b, 500);
        ReportFigure("frame period, median" + tag, Median(periods), "ms", 0,
                     "<= 20 + work after a pause + 2 = " + std::to_string(int(22 + pacedWork + 0.5)) + " ms");
        ReportFigure("frame period, 95th percentile" + tag, Percentile(periods, 0.95), "ms", 0, "");
    }
    FreeLevelGhost(*b.level);
}

}  // namespace

REGISTER_BENCH("play: frame work and pacing", PlayLoopBench);
