// The loading screen's 256 frames of "Cool Fire", against the same frames with
// plain one-pixel points (the floor) and with smoothed points one batch each.
#include "platform/gl.h"
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench.h"
#include "menus/intro.h"
#include "platform/platform.h"

namespace {

const int FrameCount = 256;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

Timing LoadOnce(const IntroScreen& screen, FirePointStyle style) {
    std::srand(2024);
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    std::vector<Texture*> frames(FrameCount, nullptr);
    double wall = NowMs(), cpu = ProcessCpuMs();
    RunLoading(screen, *fire, frames.data(), FrameCount, false, style);
    glFinish();
    Timing t{NowMs() - wall, ProcessCpuMs() - cpu};
    for (Texture* f : frames) FreeTexture(f);
    return t;
}

void IntroBench() {
    for (const char* image : {"Data\\Images\\Metal.bmp", "Data\\Images\\Gothic_ram.bmp", "Data\\Images\\Box.bmp"})
        if (!GameFileExists(image)) {
            std::printf("intro: %s is missing from the game folder; build game_data first\n", image);
            return;
        }
    IntroScreen screen;
    LoadIntroScreen(screen);
    LoadOnce(screen, FireDotsRound);  // warm-up: the first use of each state compiles inside llvmpipe
    // Best of two rounds, the three ways taking turns, so load on the machine
    // hits them alike.
    const FirePointStyle styles[] = {FireDotsPlain, FireDotsRound, FireDotsSmoothed};
    Timing best[3] = {{1e30, 1e30}, {1e30, 1e30}, {1e30, 1e30}};
    for (int round = 0; round < 2; ++round)
        for (int s = 0; s < 3; ++s) {
            Timing t = LoadOnce(screen, styles[s]);
            best[s].wallMs = std::min(best[s].wallMs, t.wallMs);
            best[s].cpuMs = std::min(best[s].cpuMs, t.cpuMs);
        }
    FreeIntroScreen(screen);
    ReportFigure("intro: Cool Fire, 256 frames, round dots (wall)", best[1].wallMs, "ms", best[0].wallMs,
                 "<= 1.5 x plain points");
    ReportFigure("intro: Cool Fire, 256 frames, round dots (process CPU)", best[1].cpuMs, "ms", best[0].cpuMs,
                 "<= 1.5 x plain points");
    ReportFigure("intro: smoothed points one batch each, for reference (wall)", best[2].wallMs, "ms", best[0].wallMs);
    ReportFigure("intro: plain points one batch each, the floor (wall)", best[0].wallMs, "ms");
}

}  // namespace

REGISTER_BENCH("intro: loading frames", IntroBench);
