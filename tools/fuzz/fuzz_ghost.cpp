// Any bytes as a ghost file (the player's or the world's): the samples read are
// replayed at a range of moments, compared as the win screen compares them,
// and written and read back with the same positions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/ghost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Ghost ghost{};
    ParseGhostText(reinterpret_cast<const char*>(data), size, ghost.samples);
    if (ghost.samples.empty()) ghost.samples.push_back(PlaceholderGhostFrame);
    ghost.current = 0;

    for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, 7.5f, 60.0f, 1.0e6f, 1.0e9f}) {
        AdvanceGhostTo(ghost, t);
        if (ghost.current < 0 || size_t(ghost.current) >= ghost.samples.size()) __builtin_trap();
    }

    std::vector<GhostFrame> run = {{1.5f, 100, 200, -70}};
    RunBeatsGhost(ghost.samples, run);
    RunBeatsGhost(run, ghost.samples);

    std::string text = FormatGhostSamples(ghost.samples);
    std::vector<GhostFrame> again;
    if (!ParseGhostText(text.data(), text.size(), again)) __builtin_trap();
    if (again.size() != ghost.samples.size()) __builtin_trap();
    for (size_t i = 0; i < again.size(); ++i) {
        const GhostFrame& a = again[i];
        const GhostFrame& b = ghost.samples[i];
        if (a.x != b.x || a.y != b.y || a.vx != b.vx) __builtin_trap();
    }
    return 0;
}
