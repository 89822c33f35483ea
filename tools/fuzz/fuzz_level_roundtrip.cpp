// Any bytes as a level file, read and written back: the written text must
// read whole, into the same level as the bytes gave (every count, field,
// start, exit and wrap flag; floats bit for bit), and writing that level
// again must give the same text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "world/level.h"

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameLevel(const Level& a, const Level& b) {
    if (a.wrapX != b.wrapX || a.wrapY != b.wrapY || a.startX != b.startX || a.startY != b.startY ||
        a.exitX != b.exitX || a.exitY != b.exitY || a.platformCount != b.platformCount ||
        a.wallCount != b.wallCount || a.guardCount != b.guardCount || a.boxCount != b.boxCount ||
        a.trampolineCount != b.trampolineCount)
        return false;
    for (int i = 0; i < a.platformCount; ++i)
        if (!SameBits(a.platforms[i], b.platforms[i])) return false;
    for (int i = 0; i < a.wallCount; ++i)
        if (!SameBits(a.walls[i], b.walls[i])) return false;
    for (int i = 0; i < a.guardCount; ++i)
        if (!SameBits(a.guards[i], b.guards[i])) return false;
    for (int i = 0; i < a.boxCount; ++i)
        if (a.boxes[i].x != b.boxes[i].x || a.boxes[i].y != b.boxes[i].y || a.boxes[i].burning != b.boxes[i].burning)
            return false;
    for (int i = 0; i < a.trampolineCount; ++i)
        if (!SameBits(a.trampolines[i], b.trampolines[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Level first, second;
    InitLevel(first);
    InitLevel(second);
    std::string problems;
    ParseLevelText(first, reinterpret_cast<const char*>(data), size, problems);
    std::string written = FormatLevelText(first);
    if (!ParseLevelText(second, written.data(), written.size(), problems)) __builtin_trap();
    if (!SameLevel(first, second)) __builtin_trap();
    if (FormatLevelText(second) != written) __builtin_trap();
    return 0;
}
