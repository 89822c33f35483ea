// The menus: how soon the pack menu shows after "Play", and whether a long
// session of going through every screen keeps its memory.
#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bench/bench.h"
#include "menus/level_screen.h"
#include "menus/main_menu.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "world/level.h"

namespace {

struct Press {
    int x, y;
    bool down = true;
};

const Press PlayAt{500, 150}, OptionsAt{500, 250}, StatisticsAt{500, 350}, AboutAt{500, 450}, TitlesAt{500, 550},
    ExitAt{500, 650}, BackAt{70, 765}, EasyAt{500, 250}, LevelPlayAt{880, 765}, CustomPunkAt{250, 600},
    CustomGhostAt{875, 630};

// One step at every present, in order: the pointer moves and the button goes
// down or up. A plan that runs out while the menus still run has lost its
// way, and the bench stops.
struct PressPlan {
    std::vector<Press> presses;
    size_t next = 0;
    int idle = 0;
    void (*onPress)(size_t index) = nullptr;
};

// A click: down at one present, up at the next, as the screens that ignore a
// press carried over from the screen before want it.
std::vector<Press> Clicks(std::initializer_list<Press> places) {
    std::vector<Press> steps;
    for (const Press& p : places) {
        steps.push_back({p.x, p.y, true});
        steps.push_back({p.x, p.y, false});
    }
    return steps;
}

PressPlan* activePlan;

void InstallPlan(PressPlan& plan) {
    activePlan = &plan;
    plan.next = 0;
    SetPresentHook([](long) {
        PressPlan& p = *activePlan;
        if (p.next >= p.presses.size()) {
            SetLeftButton(false);
            if (++p.idle > 200) {
                std::fprintf(stderr, "the menus went on past the end of the plan\n");
                std::exit(1);
            }
            return;
        }
        if (p.onPress) p.onPress(p.next);
        SetMouse(p.presses[p.next].x, p.presses[p.next].y);
        SetLeftButton(p.presses[p.next].down);
        ++p.next;
    });
}

void RemovePlan() {
    SetPresentHook(nullptr);
    SetLeftButton(false);
    SetMouse(990, 10);
}

// The menus' pauses are the game's own; on the virtual clock they take no
// time, so what is measured is the work alone.
void UseVirtualClock(bool on) {
    HeadlessOptions options;
    options.virtualClock = on;
    UseHeadlessPlatform(options);
}

Texture* fireFrames[FireFrameCount];

void MakeFireFrames() {
    std::vector<unsigned char> rgb(128 * 128 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 240;
        rgb[i + 1] = 120;
    }
    for (Texture*& f : fireFrames) f = CreateTexture(128, 128, rgb.data());
}

void FreeFireFrames() {
    for (Texture*& f : fireFrames) {
        FreeTexture(f);
        f = nullptr;
    }
}

// The machine's load over the last minute: other work on its cores shows in
// every wall-clock figure.
double LoadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

// The menus' start: the virtual clock, the fire frames and the stored profile.
void StartMenus(Settings& settings) {
    UseVirtualClock(true);
    MakeFireFrames();
    SetStartSettings(settings);
    LoadSettings(settings);
}

double pressedAt;
double packShownAt;

void ClickToPackMenuBench() {
    Settings settings;
    StartMenus(settings);
    char folder[LevelFolderSize] = {};
    std::vector<double> samples;
    for (int i = 0; i < 25; ++i) {
        // Main menu frame: press "Play". The pack menu's first frame: note the
        // time and press its "Back". Then "Exit".
        PressPlan plan{Clicks({PlayAt, BackAt, ExitAt})};
        plan.onPress = [](size_t index) {
            if (index == 0) pressedAt = NowMs();
            if (index == 1) packShownAt = NowMs();
        };
        InstallPlan(plan);
        MainMenu(folder, fireFrames, settings, 0);
        RemovePlan();
        if (i >= 5) samples.push_back(packShownAt - pressedAt);
    }
    ReportFigure("click on Play to the pack menu's first frame (median, ms; the 100 ms pause not counted)",
                 Median(samples), "ms", 0, "< 50 ms");
    ReportFigure("click on Play to the pack menu's first frame (worst of 20, ms)", Percentile(samples, 1.0), "ms");
    ReportFigure("load average while measuring the click", LoadAverage(), "");
    FreeFireFrames();
    UseVirtualClock(false);
}

// One round trip: every screen of the main menu and back, then a level's
// "Play", which ends MainMenu with true. A "Back" held on a customization
// screen is carried into the options screen, which waits for a new press.
const std::vector<Press> RoundTrip = Clicks({
    OptionsAt, BackAt,
    OptionsAt, CustomPunkAt, BackAt, BackAt,
    OptionsAt, CustomGhostAt, BackAt, BackAt,
    StatisticsAt, BackAt,
    AboutAt, BackAt,
    TitlesAt, BackAt,
    PlayAt, EasyAt, LevelPlayAt,
});

bool RunRoundTrip(Settings& settings, char* folder) {
    PressPlan plan{RoundTrip};
    InstallPlan(plan);
    bool play = MainMenu(folder, fireFrames, settings, 0);
    RemovePlan();
    // "Play" on the level screen ends the menus before its button is let go.
    return play && plan.next + 1 == plan.presses.size();
}

void RoundTripMemoryBench() {
    Settings settings;
    StartMenus(settings);
    char folder[LevelFolderSize] = {};
    const int warmUp = 20, trips = 1000;
    for (int i = 0; i < warmUp; ++i)
        if (!RunRoundTrip(settings, folder)) {
            std::fprintf(stderr, "round trip %d lost its way\n", i);
            std::exit(1);
        }
    long before = ResidentKb();
    double start = NowMs();
    for (int i = 0; i < trips; ++i)
        if (!RunRoundTrip(settings, folder)) {
            std::fprintf(stderr, "round trip %d lost its way\n", warmUp + i);
            std::exit(1);
        }
    double elapsed = NowMs() - start;
    long after = ResidentKb();
    ReportFigure("RSS growth over 1000 round trips through every screen (MB)", double(after - before) / 1024.0, "MB",
                 0, "a few MB at most");
    ReportFigure("one round trip through every screen (mean, ms)", elapsed / trips, "ms");
    ReportFigure("load average at the end of the round trips", LoadAverage(), "");
    FreeFireFrames();
    UseVirtualClock(false);
}

}  // namespace

REGISTER_BENCH("menus: click to pack menu", ClickToPackMenuBench);
REGISTER_BENCH("menus: round trips", RoundTripMemoryBench);
