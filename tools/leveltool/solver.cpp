#include "tools/leveltool/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/objects.h"
#include "tools/leveltool/replay.h"

namespace {

constexpr uint8_t KeyChoices[] = {KeyNone, KeyLeft, KeyRight, KeyUp, KeyLeft | KeyUp, KeyRight | KeyUp};
constexpr double FarAway = -1.0e6;

struct State {
    double x, y, vx, vy;
    uint64_t burning[2];  // one bit a box
    int burningCount;
    int link;  // index into the search's links
    uint64_t cell;
};

struct Link {
    int parent;
    uint8_t keys;
};

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 29);
}

int64_t CellOf(double value, double cell) { return int64_t(std::floor(value / cell)); }

// The cells already reached: an open-addressing set of 64-bit keys (0 is
// never stored; a key of 0 becomes 1).
struct CellSet {
    std::vector<uint64_t> slots = std::vector<uint64_t>(1 << 16, 0);
    size_t used = 0;

    bool Contains(uint64_t key) const {
        if (key == 0) key = 1;
        size_t mask = slots.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return true;
            if (slots[i] == 0) return false;
        }
    }

    void Clear() {
        std::fill(slots.begin(), slots.end(), 0);
        used = 0;
    }

    bool Insert(uint64_t key) {
        if (key == 0) key = 1;
        if ((used + 1) * 2 > slots.size()) Grow();
        size_t mask = slots.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return false;
            if (slots[i] == 0) {
                slots[i] = key;
                ++used;
                return true;
            }
        }
    }

    void Grow() {
        std::vector<uint64_t> old(slots.size() * 2, 0);
        old.swap(slots);
        used = 0;
        for (uint64_t key : old)
            if (key) Insert(key);
    }
};

// The guards' part of a state: where each stands, to a guard cell, and which
// way it walks. States of equal cells with the guards in the same places are
// one state, whatever the frame.
uint64_t GuardsKey(const Guard* guards, int count, double cell) {
    uint64_t key = 0x51ed;
    for (int i = 0; i < count; ++i) {
        key = Mix(key, uint64_t(CellOf(guards[i].x, cell)));
        key = Mix(key, uint64_t((guards[i].speed > 0) - (guards[i].speed < 0) + 1));
    }
    return key;
}

// The guards before every frame: they patrol the same way whatever the player
// does, so they are played once on a copy of the level with the player far off.
void PlanGuards(const Level& start, const FrameTiming& timing, long frames, std::vector<Guard>& plan) {
    Level guardsOnly = start;
    guardsOnly.platformCount = guardsOnly.wallCount = guardsOnly.boxCount = guardsOnly.trampolineCount = 0;
    guardsOnly.wrapX = guardsOnly.wrapY = false;
    size_t count = size_t(start.guardCount);
    plan.resize(count * size_t(frames + 1));
    for (long f = 0; f <= frames; ++f) {
        std::copy_n(guardsOnly.guards, count, plan.begin() + ptrdiff_t(size_t(f) * count));
        if (f == frames) break;
        guardsOnly.playerX = guardsOnly.playerY = FarAway;
        guardsOnly.frameTime = timing.frameTime[size_t(f)];
        UpdateObjects(guardsOnly, nullptr, UpReleased);
    }
}

// Straight-line distance to the state's next goal, across a wrapping edge
// where the level wraps: the nearest box not burning, else the exit.
double GoalDistance(const Level& level, const State& s) {
    auto along = [](double d, bool wrap, double size) {
        d = std::fabs(d);
        return wrap ? std::min(d, size - d) : d;
    };
    auto distance = [&](double x, double y) {
        double dx = along(x - s.x, level.wrapX, 1000), dy = along(y - s.y, level.wrapY, 800);
        return std::sqrt(dx * dx + dy * dy);
    };
    double best = 1e18;
    for (int i = 0; i < level.boxCount; ++i)
        if (!((s.burning[i >> 6] >> (i & 63)) & 1)) best = std::min(best, distance(level.boxes[i].x + 10, level.boxes[i].y - 30));
    return best < 1e18 ? best : distance(level.exitX, level.exitY);
}

}  // namespace

bool SolveLevel(const Level& start, const FramePacing& pacing, const SolveLimits& limits, SolveResult& result) {
    result = SolveResult{};
    auto began = std::chrono::steady_clock::now();
    FrameTiming timing;
    PlanFrames(pacing, limits.maxFrames, timing);
    std::vector<Guard> guardPlan;
    PlanGuards(start, timing, limits.maxFrames, guardPlan);
    size_t guardCount = size_t(start.guardCount);

    std::vector<Link> links{{-1, KeyNone}};
    std::vector<State> layer{{start.playerX, start.playerY, start.playerVX, start.playerVY, {0, 0}, 0, 0, 0}};
    // Cells reached by a state kept in some layer, and cells of this layer:
    // a state the beam drops leaves its cell open for a later one.
    CellSet seen, layerCells;
    Level work = start;
    std::vector<State> next;

    for (long f = 0; f < limits.maxFrames && !layer.empty(); ++f) {
        next.clear();
        layerCells.Clear();
        float dt = timing.frameTime[size_t(f)];
        // The guards after this frame, as every child sees them.
        uint64_t guardsKey = GuardsKey(guardPlan.data() + size_t(f + 1) * guardCount, start.guardCount, limits.guardCell);
        for (const State& s : layer) {
            for (uint8_t keys : KeyChoices) {
                work.playerX = s.x;
                work.playerY = s.y;
                work.playerVX = s.vx;
                work.playerVY = s.vy;
                work.burningBoxes = s.burningCount;
                for (int i = 0; i < work.boxCount; ++i) work.boxes[i].burning = (s.burning[i >> 6] >> (i & 63)) & 1;
                std::copy_n(guardPlan.begin() + ptrdiff_t(size_t(f) * guardCount), guardCount, work.guards);
                int outcome = SimulateFrame(work, dt, keys);
                ++result.statesExplored;
                if (outcome == ObjectsLoss) continue;
                links.push_back({s.link, keys});
                if (outcome == ObjectsWin) {
                    result.solved = true;
                    result.frames = f + 1;
                    for (int l = int(links.size()) - 1; l > 0; l = links[size_t(l)].parent)
                        result.inputs.push_back(links[size_t(l)].keys);
                    std::reverse(result.inputs.begin(), result.inputs.end());
                    return true;
                }
                State child{work.playerX, work.playerY, work.playerVX, work.playerVY, {0, 0}, work.burningBoxes,
                            int(links.size()) - 1, 0};
                for (int i = 0; i < work.boxCount; ++i)
                    if (work.boxes[i].burning) child.burning[i >> 6] |= uint64_t(1) << (i & 63);
                uint64_t key = Mix(guardsKey, uint64_t(CellOf(child.x, limits.cell)));
                key = Mix(key, uint64_t(CellOf(child.y, limits.cell)));
                key = Mix(key, uint64_t(CellOf(child.vy, limits.fallCell)));
                key = Mix(key, uint64_t((child.vx > 0) - (child.vx < 0) + 1));
                key = Mix(key, child.burning[0]);
                key = Mix(key, child.burning[1]);
                if (seen.Contains(key) || !layerCells.Insert(key)) {
                    links.pop_back();
                    continue;
                }
                child.cell = key;
                next.push_back(child);
            }
            if (result.statesExplored >= limits.maxStates) return false;
        }
        result.layerPeak = std::max(result.layerPeak, long(next.size()));
        if (long(next.size()) > limits.beamWidth) {
            result.beamCut = true;
            std::vector<std::pair<double, size_t>> order;
            order.reserve(next.size());
            for (size_t i = 0; i < next.size(); ++i)
                order.push_back({-1000.0 * next[i].burningCount + GoalDistance(start, next[i]), i});
            std::nth_element(order.begin(), order.begin() + limits.beamWidth, order.end());
            std::vector<State> kept;
            kept.reserve(size_t(limits.beamWidth));
            for (long i = 0; i < limits.beamWidth; ++i) kept.push_back(next[order[size_t(i)].second]);
            next.swap(kept);
        }
        for (const State& kept : next) seen.Insert(kept.cell);
        layer.swap(next);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (seconds > limits.maxSeconds) return false;
    }
    return false;
}
