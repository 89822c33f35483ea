#include "proof/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "proof/cell_set.h"
#include "proof/replay.h"
#include "world/objects.h"
#include "world/rules.h"

namespace {

constexpr uint8_t KeyChoices[] = {KeyNone, KeyLeft, KeyRight, KeyUp, KeyLeft | KeyUp, KeyRight | KeyUp};
constexpr int ChoiceCount = int(sizeof(KeyChoices));
constexpr double FarAway = -1.0e6;
constexpr long BeamGrowth = 4;
constexpr double SpreadCellSize = 30;  // drawing units
constexpr long SpreadShare = 160;      // a spread cell keeps at most beam / SpreadShare states...
constexpr long MinPerSpread = 4;       // ...and at least this many
constexpr double StallSeconds = 15;    // a narrow beam's longest wait for another box to burn

struct State {
    double x, y, vx, vy;
    uint64_t burning[2];  // one bit a box
    uint64_t cell;
    uint64_t place;  // the cell without the guards
    int link;   // index into the search's links; in a child not yet kept, its parent's
    int16_t burningCount;
    uint8_t keys;   // the keys that made it from its parent
    uint8_t novel;  // its place was not met before, at any frame
};

struct Link {
    int parent;
    uint8_t keys;
};

// The share of the keys one thread owns: the top bits of the key, so that
// the slots (chosen by the low bits) stay spread.
size_t Owner(uint64_t key, size_t threads) { return size_t((key >> 40) % threads); }

// Runs work(t) for t = 0..threads-1, one on this thread and the rest on
// their own, and waits for all.
void OnAllThreads(size_t threads, const std::function<void(size_t)>& work) {
    if (threads == 1) {
        work(0);
        return;
    }
    std::vector<std::thread> others;
    for (size_t t = 1; t < threads; ++t) others.emplace_back(work, t);
    work(0);
    for (std::thread& other : others) other.join();
}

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
        double dx = along(x - s.x, level.wrapX, LevelWidth), dy = along(y - s.y, level.wrapY, LevelHeight);
        return std::sqrt(dx * dx + dy * dy);
    };
    double best = 1e18;
    for (int i = 0; i < level.boxCount; ++i)
        if (!((s.burning[i >> 6] >> (i & 63)) & 1)) best = std::min(best, distance(level.boxes[i].x + 10, level.boxes[i].y - 30));
    return best < 1e18 ? best : distance(level.exitX, level.exitY);
}

// The cell a cut spreads its beam over: where the player is, to
// SpreadCellSize, whether rising, falling or still, and the boxes burning.
uint64_t SpreadCell(const State& s) {
    uint64_t key = Mix(0xb0c4, uint64_t(CellOf(s.x, SpreadCellSize)));
    key = Mix(key, uint64_t(CellOf(s.y, SpreadCellSize)));
    key = Mix(key, uint64_t((s.vy > 0.5) - (s.vy < -0.5) + 1));
    key = Mix(key, s.burning[0]);
    return Mix(key, s.burning[1]);
}

// One search at one beam width.
class BeamSearch {
public:
    BeamSearch(const Level& start, const FrameTiming& timing, const std::vector<Guard>& guardPlan,
               const SolveLimits& limits, size_t threads)
        : start_(start), timing_(timing), guardPlan_(guardPlan), limits_(limits), threads_(threads),
          lowest_(LowestUseful(start)), seen_(threads), layerCells_(threads), places_(threads), work_(threads) {
        for (size_t t = 0; t < threads; ++t) work_[t].reset(new Level(start));
    }

    // Searches until a win, an empty layer, or a limit: the frames, the
    // states (explored counts on), the clock.
    // A narrow search gives up when no more boxes have burnt for StallSeconds
    // of the level's time after its beam first cut: a wider beam goes on.
    bool Run(long beam, bool narrow, long frameLimit, long stateLimit, std::chrono::steady_clock::time_point began,
             SolveResult& result) {
        links_.assign(1, Link{-1, KeyNone});
        layer_.assign(1, State{start_.playerX, start_.playerY, start_.playerVX, start_.playerVY, {0, 0}, 0, 0, 0,
                               0, KeyNone, 1});
        for (CellSet& s : seen_) s = CellSet{};
        for (CellSet& s : places_) s = CellSet{};
        size_t guardCount = size_t(start_.guardCount);
        bool cut = false;
        int mostBurning = 0;
        double lastRise = 0;
        for (long f = 0; f < frameLimit && !layer_.empty(); ++f) {
            const Guard* guards = guardPlan_.data() + size_t(f) * guardCount;
            uint64_t guardsKey =
                GuardsKey(guardPlan_.data() + size_t(f + 1) * guardCount, start_.guardCount, limits_.guardCell);
            Expand(timing_.frameTime[size_t(f)], guards, guardsKey);
            if (winner_.parent >= 0) {
                result.statesExplored += long(winner_.parent) * ChoiceCount + winner_.choice + 1;
                result.solved = true;
                result.frames = f + 1;
                result.inputs.clear();
                result.inputs.push_back(KeyChoices[winner_.choice]);
                for (int l = layer_[size_t(winner_.parent)].link; l > 0; l = links_[size_t(l)].parent)
                    result.inputs.push_back(links_[size_t(l)].keys);
                std::reverse(result.inputs.begin(), result.inputs.end());
                return true;
            }
            result.statesExplored += long(layer_.size()) * ChoiceCount;
            Merge();
            result.layerPeak = std::max(result.layerPeak, long(next_.size()));
            if (long(next_.size()) > beam) {
                result.beamCut = true;
                cut = true;
                Cut(beam);
            }
            Keep();
            for (const State& s : layer_)
                if (s.burningCount > mostBurning) {
                    mostBurning = s.burningCount;
                    lastRise = timing_.sampleTime[size_t(f)];
                }
            if (narrow && cut && timing_.sampleTime[size_t(f)] - lastRise > StallSeconds) return false;
            if (limits_.progress) limits_.progress->store(result.statesExplored);
            if (limits_.cancel && limits_.cancel->load()) {
                result.cancelled = true;
                return false;
            }
            if (result.statesExplored >= stateLimit) return false;
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            if (seconds > limits_.maxSeconds) return false;
        }
        result.exhausted = layer_.empty() && !cut;
        return false;
    }

private:
    struct Win {
        int parent = -1;  // index in the layer
        int choice = 0;
    };

    // Plays every state of the layer with every key choice, on all threads,
    // each thread a run of the layer; its children (not lost, not fallen for
    // good, not met in an earlier layer) go to its own list in order.
    void Expand(float dt, const Guard* guards, uint64_t guardsKey) {
        size_t guardCount = size_t(start_.guardCount);
        size_t n = layer_.size();
        size_t threads = n >= 256 ? threads_ : 1;
        children_.resize(threads);
        std::vector<Win> wins(threads);
        // A thread stops at its first win, and at a win found earlier in the
        // layer by another thread.
        std::atomic<size_t> firstWin{n};
        OnAllThreads(threads, [&](size_t t) {
            Level& work = *work_[t];
            std::vector<State>& out = children_[t];
            out.clear();
            size_t begin = n * t / threads, end = n * (t + 1) / threads;
            for (size_t i = begin; i < end && i < firstWin.load(std::memory_order_relaxed); ++i) {
                const State& s = layer_[i];
                for (int c = 0; c < ChoiceCount; ++c) {
                    work.playerX = s.x;
                    work.playerY = s.y;
                    work.playerVX = s.vx;
                    work.playerVY = s.vy;
                    work.burningBoxes = s.burningCount;
                    for (int b = 0; b < work.boxCount; ++b) work.boxes[b].burning = (s.burning[b >> 6] >> (b & 63)) & 1;
                    std::copy_n(guards, guardCount, work.guards);
                    int outcome = SimulateFrame(work, dt, KeyChoices[c]);
                    if (outcome == ObjectsLoss) continue;
                    if (outcome == ObjectsWin) {
                        wins[t] = Win{int(i), c};
                        size_t seenFirst = firstWin.load();
                        while (i < seenFirst && !firstWin.compare_exchange_weak(seenFirst, i)) {
                        }
                        goto done;
                    }
                    if (!start_.wrapY && work.playerVY >= 0 && work.playerY > lowest_) continue;
                    State child{work.playerX, work.playerY, work.playerVX, work.playerVY, {0, 0}, 0, 0, s.link,
                                int16_t(work.burningBoxes), KeyChoices[c], 1};
                    for (int b = 0; b < work.boxCount; ++b)
                        if (work.boxes[b].burning) child.burning[b >> 6] |= uint64_t(1) << (b & 63);
                    uint64_t key = Mix(0x9ace, uint64_t(CellOf(child.x, limits_.cell)));
                    key = Mix(key, uint64_t(CellOf(child.y, limits_.cell)));
                    key = Mix(key, uint64_t(CellOf(child.vy, limits_.fallCell)));
                    key = Mix(key, uint64_t((child.vx > 0) - (child.vx < 0) + 1));
                    key = Mix(key, child.burning[0]);
                    key = Mix(key, child.burning[1]);
                    child.place = CellSet::Stored(key);
                    child.cell = guardCount ? CellSet::Stored(Mix(key, guardsKey)) : child.place;
                    if (seen_[Owner(child.cell, threads_)].Contains(child.cell)) continue;
                    if (guardCount && places_[Owner(child.place, threads_)].Contains(child.place)) child.novel = 0;
                    out.push_back(child);
                }
            }
        done:;
        });
        winner_ = Win{};
        for (const Win& w : wins)
            if (w.parent >= 0 && (winner_.parent < 0 || w.parent < winner_.parent)) winner_ = w;
    }

    // The children in the layer's order, the first of every cell kept: each
    // thread judges the cells it owns, over all the children.
    void Merge() {
        size_t total = 0;
        for (const std::vector<State>& c : children_) total += c.size();
        fresh_.assign(total, 0);
        size_t workers = Workers(total);
        OnAllThreads(workers, [&](size_t t) {
            for (size_t o = t; o < threads_; o += workers) layerCells_[o].Clear();
            size_t at = 0;
            for (const std::vector<State>& list : children_)
                for (const State& c : list) {
                    size_t o = Owner(c.cell, threads_);
                    if (o % workers == t && layerCells_[o].Insert(c.cell)) fresh_[at] = 1;
                    ++at;
                }
        });
        next_.clear();
        size_t at = 0;
        for (const std::vector<State>& list : children_)
            for (const State& c : list)
                if (fresh_[at++]) next_.push_back(c);
    }

    // The threads worth starting for a pass over this many states: a short
    // pass is quicker on one than the hand-over between them.
    size_t Workers(size_t states) const { return states >= 50000 ? threads_ : 1; }

    // Keeps the beam's states nearest their next goal, most boxes burning
    // first, spread over the screen: a spread cell (SpreadCellSize square,
    // rising, falling or still, the same boxes burning) keeps at most its
    // share of the beam while others wait, so a beam drawn to a box it cannot
    // reach straight still keeps the ways round. The kept states are the next
    // layer in that order, so where two children fall in one cell, the child
    // of the better state is kept.
    void Cut(long beam) {
        std::vector<std::pair<double, size_t>> order(next_.size());
        size_t workers = Workers(next_.size());
        OnAllThreads(workers, [&](size_t t) {
            size_t n = next_.size(), begin = n * t / workers, end = n * (t + 1) / workers;
            for (size_t i = begin; i < end; ++i)
                order[i] = {(next_[i].novel ? 0 : 1.0e7) - 1000.0 * next_[i].burningCount +
                                GoalDistance(start_, next_[i]),
                            i};
        });
        // Best first, ties to the earlier state, so the cut is the same every
        // time; no more than a share of the beam from one spread cell.
        std::sort(order.begin(), order.end());
        long perSpread = std::max(MinPerSpread, beam / SpreadShare);
        std::unordered_map<uint64_t, long> counts;
        std::vector<std::pair<double, size_t>> taken, passed;
        taken.reserve(size_t(beam));
        for (const auto& o : order) {
            if (long(taken.size()) >= beam) break;
            if (++counts[SpreadCell(next_[o.second])] <= perSpread) taken.push_back(o);
            else passed.push_back(o);
        }
        for (size_t i = 0; long(taken.size()) < beam && i < passed.size(); ++i) taken.push_back(passed[i]);
        order.swap(taken);
        std::vector<State> kept;
        kept.reserve(size_t(beam));
        for (const auto& o : order) kept.push_back(next_[o.second]);
        next_.swap(kept);
    }

    // The next layer becomes the layer: its states get their links, and their
    // cells are met.
    void Keep() {
        for (State& s : next_) {
            links_.push_back({s.link, s.keys});
            s.link = int(links_.size()) - 1;
        }
        size_t workers = Workers(next_.size());
        OnAllThreads(workers, [&](size_t t) {
            for (const State& s : next_) {
                size_t o = Owner(s.cell, threads_), p = Owner(s.place, threads_);
                if (o % workers == t) seen_[o].Insert(s.cell);
                if (start_.guardCount && p % workers == t) places_[p].Insert(s.place);
            }
        });
        layer_.swap(next_);
    }

    const Level& start_;
    const FrameTiming& timing_;
    const std::vector<Guard>& guardPlan_;
    const SolveLimits& limits_;
    size_t threads_;
    double lowest_;
    // Cells reached by a state kept in some layer, and cells of this layer,
    // each split by owner: a state the beam drops leaves its cell open for a
    // later one.
    std::vector<CellSet> seen_, layerCells_;
    // Where guards patrol: the places (cells without the guards) of the kept
    // states. A beam keeps new places first, so that waiting for a guard
    // does not crowd out the way on.
    std::vector<CellSet> places_;
    std::vector<std::unique_ptr<Level>> work_;
    std::vector<Link> links_;
    std::vector<State> layer_, next_;
    std::vector<std::vector<State>> children_;
    std::vector<uint8_t> fresh_;
    Win winner_;
};

}  // namespace

// The lowest the player's point can be and still matter, where the level does
// not wrap top to bottom: below it, falling, nothing carries or throws the
// player up again (a ledge takes feet at most SettleBand below it), no box is
// touched and the exit is out of reach; such a state can never win.
double LowestUseful(const Level& level) {
    double lowest = level.exitY + ExitReachBelow;
    for (int i = 0; i < level.platformCount; ++i)
        lowest = std::max(lowest, level.platforms[i].y - FeetBelowPoint + SettleBand);
    for (int i = 0; i < level.trampolineCount; ++i)
        lowest = std::max(lowest, level.trampolines[i].y - FeetBelowPoint + SettleBand);
    for (int i = 0; i < level.boxCount; ++i) lowest = std::max(lowest, level.boxes[i].y + double(BoxTouchBelow));
    return lowest + 1;
}

bool SolveLevel(const Level& start, const FramePacing& pacing, const SolveLimits& limits, SolveResult& result) {
    result = SolveResult{};
    auto began = std::chrono::steady_clock::now();
    FrameTiming timing;
    PlanFrames(pacing, limits.maxFrames, timing);
    std::vector<Guard> guardPlan;
    PlanGuards(start, timing, limits.maxFrames, guardPlan);
    size_t threads = limits.threads > 0 ? size_t(limits.threads) : std::max(1u, std::thread::hardware_concurrency());
    result.threads = int(threads);
    BeamSearch search(start, timing, guardPlan, limits, threads);

    std::vector<long> beams;
    long widest = std::max(1L, limits.beamWidth);
    for (long b = limits.firstBeam; b > 0 && b < widest; b *= BeamGrowth) beams.push_back(b);
    beams.push_back(widest);
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    for (size_t i = 0; i < beams.size(); ++i) {
        result.beam = beams[i];
        bool won = search.Run(beams[i], i + 1 < beams.size(), limits.maxFrames, limits.maxStates, began, result);
        result.seconds = elapsed();
        if (won) return true;
        if (result.exhausted || result.cancelled || result.statesExplored >= limits.maxStates) return false;
        if (result.seconds > limits.maxSeconds) return false;
    }
    return false;
}
