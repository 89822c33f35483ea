// Any bytes as a level file: the reader keeps every count within its table,
// and the level then plays a few seconds of frames with no skin (nothing
// drawn) under both sanitizers, so damaged numbers reach the object rules too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/level.h"
#include "world/motion.h"
#include "world/objects.h"

namespace {

constexpr int SimulatedFrames = 240;

bool CountOk(int count) { return count >= 0 && count <= MaxLevelObjects; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Level level;
    InitLevel(level);
    std::string problems;
    ParseLevelText(level, reinterpret_cast<const char*>(data), size, problems);
    if (!CountOk(level.platformCount) || !CountOk(level.wallCount) || !CountOk(level.guardCount) ||
        !CountOk(level.boxCount) || !CountOk(level.trampolineCount))
        __builtin_trap();

    level.playerX = level.startX;
    level.playerY = level.startY;
    level.playerVX = level.playerVY = 0;
    level.burningBoxes = 0;
    // Steering taken from the bytes themselves, so runs differ from file to file.
    uint32_t steer = size ? data[size - 1] * 2654435761u : 0;
    for (int frame = 0; frame < SimulatedFrames; ++frame) {
        level.frameTime = 1.0f / 60.0f;
        float k = FrameFactor(level.frameTime);
        int up = (steer >> (frame % 29)) & 1 ? UpHeld : UpReleased;
        int result = UpdateObjects(level, nullptr, up);
        if (result != ObjectsContinue) break;
        bool left = (steer >> (frame / 16 % 31)) & 1;
        StepPlayer(level.playerX, level.playerY, level.playerVX, level.playerVY, k, left, !left);
    }
    if (level.burningBoxes < 0 || level.burningBoxes > level.boxCount) __builtin_trap();
    return 0;
}
