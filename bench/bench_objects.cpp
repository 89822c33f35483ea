// Simulated frames a second of the level objects with drawing off: the speed
// at which the level tool can search and replay levels.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench.h"
#include "profile/level_folder.h"
#include "world/level.h"
#include "world/motion.h"
#include "world/objects.h"
#include "world/rules.h"

namespace fs = std::filesystem;

namespace {

int ObjectCount(const Level& l) {
    return l.platformCount + l.wallCount + l.guardCount + l.boxCount + l.trampolineCount;
}

// A player running back and forth and jumping, so that every rule is met.
int SimulatedFrame(Level& level, long frame) {
    bool right = (frame / 90) % 2 == 0;
    bool up = frame % 40 < 6;
    int result = UpdateObjects(level, nullptr, up ? UpHeld : UpReleased);
    StepPlayer(level.playerX, level.playerY, level.playerVX, level.playerVY, FrameFactor(level.frameTime), !right,
               right);
    return result;
}

void ObjectsBench() {
    int objects = 0;
    std::string folder = BusiestLevel(objects);
    auto start = std::make_unique<Level>();
    InitLevel(*start);
    LoadLevelObjects(*start, folder.c_str());
    start->frameTime = FirstFrameTime;
    auto level = std::make_unique<Level>(*start);
    const long frames = 2000000;
    long attempts = 1;
    double begin = NowMs();
    for (long n = 0; n < frames; ++n) {
        int result = SimulatedFrame(*level, n);
        // An attempt ends in a loss or a win, after a minute of play, or when the player fell off.
        if (result != ObjectsContinue || n % 3600 == 3599 || level->playerY > 2000) {
            *level = *start;
            ++attempts;
        }
    }
    double seconds = (NowMs() - begin) / 1000.0;
    std::printf("objects bench: %s (%d objects), %ld frames, %ld attempts\n", folder.c_str(), objects, frames,
                attempts);
    ReportFigure("UpdateObjects + motion, drawing off (frames/s)", double(frames) / seconds, "frames/s", 0,
                 "millions of frames in seconds");
}

}  // namespace

std::string BusiestLevel(int& objects) {
    std::string best = (fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/levels/busy").string();
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    LoadLevelObjects(*level, best.c_str());
    objects = ObjectCount(*level);
    std::error_code ec;
    for (fs::recursive_directory_iterator it("Data/levels", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() != LevelFileName(LevelFile::Level)) continue;
        std::string folder = it->path().parent_path().string();
        InitLevel(*level);
        LoadLevelObjects(*level, folder.c_str());
        if (ObjectCount(*level) > objects) {
            objects = ObjectCount(*level);
            best = folder;
        }
    }
    return best;
}

REGISTER_BENCH("objects: simulated frames", ObjectsBench);
