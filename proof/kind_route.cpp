#include "proof/kind_route.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "proof/cell_set.h"
#include "proof/difficulty.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "world/objects.h"
#include "world/rules.h"

namespace {

constexpr uint8_t KeyChoices[] = {KeyNone, KeyLeft, KeyRight, KeyUp, KeyLeft | KeyUp, KeyRight | KeyUp};
constexpr double FarAway = -1.0e6;
constexpr long WidthGrowth = 4;
constexpr int WindowReach = 8;
// The next bucket's states are kept one to a cell this many times wider, and
// one to a guard cell this wide.
constexpr double CoarseScale = 3;
constexpr double CoarseGuardCell = 60;
// Of the width not given to the guide, the share kept by goal (the rest by the earliest frame).
constexpr double GoalShare = 0.5;  // frames a change is tried either way when it is centred

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point began) { return std::chrono::duration<double>(Clock::now() - began).count(); }

bool Cancelled(const KindLimits& limits) { return limits.cancel && limits.cancel->load(); }

// The player and the boxes after a frame: with the guards of that frame (they
// patrol whatever the player does) all a frame step reads.
struct Snap {
    double x, y, vx, vy;
    uint64_t burning[2];
    int burningCount;

    bool operator==(const Snap& o) const {
        return x == o.x && y == o.y && vx == o.vx && vy == o.vy && burning[0] == o.burning[0] &&
               burning[1] == o.burning[1] && burningCount == o.burningCount;
    }
};

Snap TakeSnap(const Level& level) {
    Snap s{level.playerX, level.playerY, level.playerVX, level.playerVY, {0, 0}, level.burningBoxes};
    for (int b = 0; b < level.boxCount; ++b)
        if (level.boxes[b].burning) s.burning[b >> 6] |= uint64_t(1) << (b & 63);
    return s;
}

// The guards before every frame, played once with the player far off.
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

// Frames played from a level start with their timing and the guards' plan:
// a frame is played from a Snap, as the solver plays its states.
struct Stage {
    const Level& start;
    FrameTiming timing;
    std::vector<Guard> guardPlan;
    long frames = 0;
    Level work;

    Stage(const Level& level, const FramePacing& pacing, long frameCount) : start(level), work(level) {
        frames = frameCount;
        PlanFrames(pacing, frames + 1, timing);
        PlanGuards(start, timing, frames + 1, guardPlan);
    }

    // Plays frame f (0 first) from the state after f frames; the state after it
    // is left in s.
    int Play(Snap& s, long f, uint8_t keys) {
        work.playerX = s.x;
        work.playerY = s.y;
        work.playerVX = s.vx;
        work.playerVY = s.vy;
        work.burningBoxes = s.burningCount;
        for (int b = 0; b < work.boxCount; ++b) work.boxes[b].burning = (s.burning[b >> 6] >> (b & 63)) & 1;
        size_t count = size_t(start.guardCount);
        std::copy_n(guardPlan.begin() + ptrdiff_t(size_t(f) * count), count, work.guards);
        int outcome = SimulateFrame(work, timing.frameTime[size_t(f)], keys);
        s = TakeSnap(work);
        return outcome;
    }

    uint64_t GuardsKey(long f, double cell) const {
        uint64_t key = 0x51ed;
        size_t count = size_t(start.guardCount);
        for (size_t i = 0; i < count; ++i) {
            const Guard& g = guardPlan[size_t(f) * count + i];
            key = Mix(key, uint64_t(CellOf(g.x, cell)));
            key = Mix(key, uint64_t((g.speed > 0) - (g.speed < 0) + 1));
        }
        return key;
    }
};

// Straight-line distance to the next goal: the nearest box not burning, else the exit.
double GoalDistance(const Level& level, const Snap& s) {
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
        if (!((s.burning[i >> 6] >> (i & 63)) & 1))
            best = std::min(best, distance(level.boxes[i].x + 10, level.boxes[i].y - 30));
    return best < 1e18 ? best : distance(level.exitX, level.exitY);
}

// How far along a known winning route a state is: the last frame of the
// route that passed near it with as many boxes burning, or -1. It leads the
// search's cut along a way that is known to win, while the search looks for
// fewer changes on it.
struct Guide {
    static constexpr int Cell = 20;
    static constexpr int Reach = 2;  // cells either way counted as near
    int columns = LevelWidth / Cell + 1, rows = LevelHeight / Cell + 1;
    std::vector<std::vector<int>> furthest;  // by boxes burning, then cell

    bool Empty() const { return furthest.empty(); }

    int Progress(const Snap& s) const {
        if (furthest.empty() || s.burningCount < 0 || size_t(s.burningCount) >= furthest.size()) return -1;
        long cx = long(std::floor(s.x / Cell)), cy = long(std::floor(s.y / Cell));
        if (cx < 0 || cy < 0 || cx >= columns || cy >= rows) return -1;
        return furthest[size_t(s.burningCount)][size_t(cy * columns + cx)];
    }
};

// The guide of a route from the level's start (empty when it does not play).
void BuildGuide(Stage& stage, const InputSequence& route, Guide& guide) {
    guide.furthest.clear();
    if (route.empty()) return;
    guide.furthest.assign(size_t(stage.start.boxCount) + 1, std::vector<int>(size_t(guide.columns * guide.rows), -1));
    Snap s = TakeSnap(stage.start);
    for (size_t f = 0; f < route.size() && long(f) < stage.frames; ++f) {
        int outcome = stage.Play(s, long(f), route[f]);
        if (s.burningCount < 0 || size_t(s.burningCount) >= guide.furthest.size()) break;
        std::vector<int>& grid = guide.furthest[size_t(s.burningCount)];
        long cx = long(std::floor(s.x / Guide::Cell)), cy = long(std::floor(s.y / Guide::Cell));
        for (long y = cy - Guide::Reach; y <= cy + Guide::Reach; ++y)
            for (long x = cx - Guide::Reach; x <= cx + Guide::Reach; ++x)
                if (x >= 0 && y >= 0 && x < guide.columns && y < guide.rows)
                    grid[size_t(y * guide.columns + x)] = int(f);
        if (outcome != ObjectsContinue) break;
    }
}

// The frames where the keys change from the frame before.
std::vector<size_t> ChangeFrames(const InputSequence& inputs) {
    std::vector<size_t> changes;
    for (size_t i = 1; i < inputs.size(); ++i)
        if (inputs[i] != inputs[i - 1]) changes.push_back(i);
    return changes;
}

int KeyChangesOf(const InputSequence& inputs) {
    if (inputs.empty()) return 0;
    return int(ChangeFrames(inputs).size()) + (inputs[0] != KeyNone ? 1 : 0);
}


// A route played once, with the state after every frame, so that a changed
// copy of it is played only from where it differs.
struct JudgedRoute {
    InputSequence inputs;  // ends on the winning frame
    std::vector<Snap> snaps;  // snaps[i]: after i frames
    RouteCost cost;
    std::vector<size_t> exact;  // the frame-exact changes
};

class Judge {
public:
    Judge(const Level& level, const FramePacing& pacing, long frames)
        : stage_(level, pacing, frames + long(ShiftGraceSeconds * FramesPerSecond(pacing)) + 2 * WindowReach),
          grace_(long(ShiftGraceSeconds * FramesPerSecond(pacing))), longest_(frames) {}

    long Longest() const { return longest_; }
    Stage& GetStage() { return stage_; }

    // Plays a route: base (or null) shares its first `same` frames. With
    // exactLimit >= 0 the count stops past it (the cost then is only a bound).
    bool Play(const InputSequence& inputs, const JudgedRoute* base, size_t same, int exactLimit, JudgedRoute& out) {
        out = JudgedRoute{};
        out.cost = RouteCost{};
        if (inputs.empty() || long(inputs.size()) > longest_) return false;
        if (!base) same = 0;
        same = std::min({same, base ? base->snaps.size() - 1 : size_t(0), inputs.size()});
        out.snaps.reserve(inputs.size() + 1);
        if (base) out.snaps.assign(base->snaps.begin(), base->snaps.begin() + long(same) + 1);
        else out.snaps.push_back(TakeSnap(stage_.start));
        Snap s = out.snaps.back();
        long won = -1;
        for (size_t f = same; f < inputs.size(); ++f) {
            int outcome = stage_.Play(s, long(f), inputs[f]);
            out.snaps.push_back(s);
            if (outcome == ObjectsLoss) return false;
            if (outcome == ObjectsWin) {
                won = long(f);
                break;
            }
        }
        if (won < 0) return false;
        out.inputs.assign(inputs.begin(), inputs.begin() + won + 1);
        out.cost.wins = true;
        out.cost.frames = won + 1;
        out.cost.keyChanges = KeyChangesOf(out.inputs);
        for (size_t b : ChangeFrames(out.inputs)) {
            if (!MovedWins(out, b, -1) && !MovedWins(out, b, 1)) {
                out.exact.push_back(b);
                ++out.cost.frameExact;
                if (exactLimit >= 0 && out.cost.frameExact > exactLimit) break;
            }
        }
        return true;
    }

    // Whether the route with the change at b moved by d frames still wins,
    // given a second of its last keys after its end: played from the first
    // frame it changes, and taken as won where it meets the route's own state.
    bool MovedWins(const JudgedRoute& route, size_t b, int d) {
        const InputSequence& r = route.inputs;
        InputSequence& trial = trial_;
        trial = r;
        MoveChange(trial, r, b, d);
        size_t from = d < 0 ? (b >= size_t(-d) ? b - size_t(-d) : 0) : b;
        size_t differsTo = d < 0 ? b : std::min(r.size(), b + size_t(d));  // frames [from, differsTo) differ
        Snap s = route.snaps[from];
        uint8_t last = trial.back();
        long end = long(trial.size()) + grace_;
        for (long f = long(from); f < end; ++f) {
            uint8_t keys = f < long(trial.size()) ? trial[size_t(f)] : last;
            int outcome = stage_.Play(s, f, keys);
            if (outcome == ObjectsWin) return true;
            if (outcome == ObjectsLoss) return false;
            if (size_t(f) + 1 >= differsTo && size_t(f) + 1 < route.snaps.size() && s == route.snaps[size_t(f) + 1])
                return true;
        }
        return false;
    }

private:
    Stage stage_;
    long grace_;
    long longest_;
    InputSequence trial_;
};

// The search for fewest key changes: one bucket of states for each count of
// changes, each played in frame order (holding the keys costs nothing and
// stays in the bucket; a change goes to the next bucket).
class ChangeSearch {
public:
    ChangeSearch(Stage& stage, const KindLimits& limits, const Guide& guide)
        : stage_(stage), limits_(limits), guide_(guide), lowest_(LowestUseful(stage.start)) {}

    bool Run(const InputSequence& prefix, long width, long& explored, InputSequence& route, Clock::time_point began,
             double maxSeconds) {
        Snap s = TakeSnap(stage_.start);
        for (size_t f = 0; f < prefix.size(); ++f)
            if (stage_.Play(s, long(f), prefix[f]) != ObjectsContinue) return false;
        links_.assign(1, Link{-1, KeyNone});
        settled_ = CellSet{};
        std::vector<Node> bucket{Node{s, int(prefix.size()), 0, prefix.empty() ? uint8_t(KeyNone) : prefix.back()}};
        long states = 0, pops = 0;
        for (int cost = 0; !bucket.empty(); ++cost) {
            std::vector<Node> next;
            auto later = [](const Node& a, const Node& b) { return a.frame > b.frame; };
            std::priority_queue<Node, std::vector<Node>, decltype(later)> heap(later, std::move(bucket));
            Win found;
            while (!heap.empty()) {
                Node n = heap.top();
                heap.pop();
                uint64_t key = CellKey(n);
                if (!settled_.Insert(key)) continue;
                int link = n.link;  // the first state's own link is the root's
                if (n.frame > int(prefix.size())) {
                    links_.push_back(Link{n.link, n.keys});
                    link = int(links_.size()) - 1;
                }
                if (n.frame + 1 >= limits_.maxFrames) continue;
                for (uint8_t keys : KeyChoices) {
                    Snap c = n.snap;
                    int outcome = stage_.Play(c, n.frame, keys);
                    ++states;
                    bool change = keys != n.keys;
                    if (outcome == ObjectsLoss) continue;
                    if (outcome == ObjectsWin) {
                        if (!change) {
                            explored += states;
                            Build(prefix, link, keys, route);
                            return true;
                        }
                        if (found.link < 0 || n.frame < found.frame) found = Win{link, keys, n.frame};
                        continue;
                    }
                    if (!stage_.start.wrapY && c.vy >= 0 && c.y > lowest_) continue;
                    Node child{c, n.frame + 1, link, keys};
                    if (settled_.Contains(CellKey(child))) continue;
                    (change ? next : pending_).push_back(child);
                }
                for (Node& p : pending_) heap.push(p);
                pending_.clear();
                if (states > limits_.maxStates) break;
                if (++pops % 4096 == 0 && (SecondsSince(began) > maxSeconds || Cancelled(limits_))) break;
            }
            if (found.link >= 0) {
                explored += states;
                Build(prefix, found.link, found.keys, route);
                return true;
            }
            if (states > limits_.maxStates || SecondsSince(began) > maxSeconds || Cancelled(limits_)) break;
            bucket = Cut(next, width);
        }
        explored += states;
        return false;
    }

private:
    struct Node {
        Snap snap;
        int frame;  // frames played
        int link;   // the link of the state it came from (its own once settled)
        uint8_t keys;  // the keys of its last frame
    };
    struct Link {
        int parent;
        uint8_t keys;
    };
    struct Win {
        int link = -1;
        uint8_t keys = 0;
        int frame = 0;
    };

    uint64_t CellKey(const Node& n) const {
        uint64_t key = Mix(0x6b1d, uint64_t(CellOf(n.snap.x, limits_.cell)));
        key = Mix(key, uint64_t(CellOf(n.snap.y, limits_.cell)));
        key = Mix(key, uint64_t(CellOf(n.snap.vy, limits_.fallCell)));
        key = Mix(key, uint64_t((n.snap.vx > 0) - (n.snap.vx < 0) + 1));
        key = Mix(key, n.snap.burning[0]);
        key = Mix(key, n.snap.burning[1]);
        key = Mix(key, n.keys);
        if (stage_.start.guardCount) key = Mix(key, stage_.GuardsKey(n.frame, limits_.guardCell));
        return key;
    }

    // A wider cell for the next bucket's states, so that the states kept
    // spread over the level rather than crowd one ledge at every frame.
    uint64_t CoarseKey(const Node& n) const {
        double cell = limits_.cell * CoarseScale;
        uint64_t key = Mix(0x2c0a, uint64_t(CellOf(n.snap.x, cell)));
        key = Mix(key, uint64_t(CellOf(n.snap.y, cell)));
        key = Mix(key, uint64_t(CellOf(n.snap.vy, limits_.fallCell * 2)));
        key = Mix(key, uint64_t((n.snap.vx > 0) - (n.snap.vx < 0) + 1));
        key = Mix(key, n.snap.burning[0]);
        key = Mix(key, n.snap.burning[1]);
        key = Mix(key, n.keys);
        if (stage_.start.guardCount) key = Mix(key, stage_.GuardsKey(n.frame, CoarseGuardCell));
        return key;
    }

    // The next bucket: one state a cell (the earliest), and where there are
    // more than width, those with most boxes burning and nearest their goal.
    std::vector<Node> Cut(std::vector<Node>& next, long width) {
        std::stable_sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.frame < b.frame; });
        CellSet cells;
        std::vector<Node> kept;
        for (const Node& n : next)
            if (cells.Insert(CoarseKey(n))) kept.push_back(n);
        if (long(kept.size()) <= width) return kept;
        // With a guide, half the width goes to the states furthest along it;
        // of the rest, half by goal and half by the earliest frame (kept is in
        // frame order).
        std::vector<uint8_t> take(kept.size(), 0);
        std::vector<std::pair<double, size_t>> order;
        size_t taken = 0;
        if (!guide_.Empty()) {
            for (size_t i = 0; i < kept.size(); ++i) {
                int progress = guide_.Progress(kept[i].snap);
                if (progress >= 0) order.push_back({-double(progress) + 1e-4 * kept[i].frame, i});
            }
            size_t byGuide = std::min(order.size(), size_t(width) / 2);
            std::nth_element(order.begin(), order.begin() + long(byGuide), order.end());
            for (size_t i = 0; i < byGuide; ++i) take[order[i].second] = 1;
            taken = byGuide;
        }
        order.clear();
        for (size_t i = 0; i < kept.size(); ++i)
            if (!take[i])
                order.push_back({-1000.0 * kept[i].snap.burningCount + GoalDistance(stage_.start, kept[i].snap), i});
        size_t byGoal = std::min(order.size(), size_t(double(size_t(width) - taken) * GoalShare));
        std::nth_element(order.begin(), order.begin() + long(byGoal), order.end());
        for (size_t i = 0; i < byGoal; ++i) take[order[i].second] = 1;
        taken += byGoal;
        for (size_t i = 0, more = size_t(width) - taken; i < kept.size() && more > 0; ++i)
            if (!take[i]) take[i] = 1, --more;
        std::vector<Node> cut;
        cut.reserve(size_t(width));
        for (size_t i = 0; i < kept.size(); ++i)
            if (take[i]) cut.push_back(kept[i]);
        return cut;
    }

    void Build(const InputSequence& prefix, int link, uint8_t lastKeys, InputSequence& route) {
        InputSequence tail{lastKeys};
        for (int l = link; l > 0; l = links_[size_t(l)].parent) tail.push_back(links_[size_t(l)].keys);
        route = prefix;
        route.insert(route.end(), tail.rbegin(), tail.rend());
    }

    Stage& stage_;
    const KindLimits& limits_;
    const Guide& guide_;
    double lowest_;
    std::vector<Link> links_;
    CellSet settled_;
    std::vector<Node> pending_;
};

// The route with the change at b moved by d, or false when d would carry it
// onto or past a neighbouring change.
bool Moved(const InputSequence& inputs, size_t b, int d, InputSequence& out) {
    std::vector<size_t> changes = ChangeFrames(inputs);
    auto at = std::find(changes.begin(), changes.end(), b);
    if (at == changes.end() || d == 0) return false;
    size_t before = at == changes.begin() ? 0 : *(at - 1);
    size_t after = at + 1 == changes.end() ? inputs.size() : *(at + 1);
    if (d < 0 && long(b) + d <= long(before)) return false;
    if (d > 0 && b + size_t(d) >= after) return false;
    out = inputs;
    MoveChange(out, inputs, b, d);
    return true;
}

// The first frame where two routes differ.
size_t FirstDifference(const InputSequence& a, const InputSequence& b) {
    size_t n = std::min(a.size(), b.size()), i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Tries a changed route against the current one: kept when kinder (or, with
// evenOk, no less kind). True when kept.
bool TryRoute(Judge& judge, JudgedRoute& current, const InputSequence& trial, bool evenOk) {
    JudgedRoute judged;
    size_t same = FirstDifference(current.inputs, trial);
    if (!judge.Play(trial, &current, same, current.cost.frameExact, judged)) return false;
    if (judged.cost.frameExact > current.cost.frameExact) return false;
    bool kinder = KinderThan(judged.cost, current.cost);
    bool even = judged.cost.frameExact == current.cost.frameExact && judged.cost.keyChanges <= current.cost.keyChanges;
    if (kinder || (evenOk && even)) {
        current = std::move(judged);
        return true;
    }
    return false;
}

// How far the change at b can move each way and still win, up to WindowReach.
void WindowOf(Judge& judge, const JudgedRoute& route, size_t b, int& early, int& late) {
    std::vector<size_t> changes = ChangeFrames(route.inputs);
    auto at = std::find(changes.begin(), changes.end(), b);
    size_t before = at == changes.begin() ? 0 : *(at - 1);
    size_t after = at + 1 == changes.end() ? route.inputs.size() : *(at + 1);
    early = late = 0;
    while (early < WindowReach && long(b) - early - 1 > long(before) && judge.MovedWins(route, b, -(early + 1))) ++early;
    while (late < WindowReach && b + size_t(late) + 1 < after && judge.MovedWins(route, b, late + 1)) ++late;
}

RouteCost Widen(Judge& judge, JudgedRoute& current, Clock::time_point began, double maxSeconds) {
    for (int round = 0; round < 6 && SecondsSince(began) < maxSeconds; ++round) {
        bool changed = false;
        // Every change into the middle of its window.
        for (size_t i = 0; SecondsSince(began) < maxSeconds; ++i) {
            std::vector<size_t> changes = ChangeFrames(current.inputs);
            if (i >= changes.size()) break;
            int early = 0, late = 0;
            WindowOf(judge, current, changes[i], early, late);
            int middle = (late - early) / 2;
            InputSequence trial;
            if (middle != 0 && Moved(current.inputs, changes[i], middle, trial) && TryRoute(judge, current, trial, true))
                changed = true;
        }
        // Frame-exact changes moved further, and runs joined to a neighbour or
        // without Up.
        for (size_t i = 0; i < current.exact.size() && SecondsSince(began) < maxSeconds; ++i) {
            size_t b = current.exact[i];
            for (int d : {-2, 2, -3, 3, -4, 4, -6, 6, -8, 8, -12, 12}) {
                InputSequence trial;
                if (Moved(current.inputs, b, d, trial) && TryRoute(judge, current, trial, false)) {
                    changed = true;
                    break;
                }
            }
        }
        for (bool joined = true; joined && SecondsSince(began) < maxSeconds;) {
            joined = false;
            for (const InputSequence& trial : SmoothedVariants(current.inputs))
                if (TryRoute(judge, current, trial, false)) {
                    joined = changed = true;
                    break;
                }
        }
        if (!changed) break;
    }
    return current.cost;
}

}  // namespace

bool KinderThan(const RouteCost& a, const RouteCost& b) {
    if (a.wins != b.wins) return a.wins;
    bool aWanders = a.returns > WanderingReturnsMost, bWanders = b.returns > WanderingReturnsMost;
    if (aWanders != bWanders) return bWanders;
    if (a.frameExact != b.frameExact) return a.frameExact < b.frameExact;
    if (a.keyChanges != b.keyChanges) return a.keyChanges < b.keyChanges;
    return a.frames < b.frames;
}

RouteCost MeasureRouteCost(const Level& level, const FramePacing& pacing, const InputSequence& inputs) {
    Judge judge(level, pacing, long(inputs.size()));
    JudgedRoute judged;
    judge.Play(inputs, nullptr, 0, -1, judged);
    return judged.cost;
}

bool FewestChangesRoute(const Level& level, const FramePacing& pacing, const InputSequence& prefix,
                        const KindLimits& limits, InputSequence& route, long& statesExplored,
                        const InputSequence& guideRoute) {
    auto began = Clock::now();
    Stage stage(level, pacing, limits.maxFrames);
    Guide guide;
    BuildGuide(stage, guideRoute, guide);
    ChangeSearch search(stage, limits, guide);
    for (long width = limits.layerWidth; SecondsSince(began) < limits.maxSeconds && !Cancelled(limits);
         width *= WidthGrowth) {
        if (search.Run(prefix, width, statesExplored, route, began, limits.maxSeconds)) return true;
        if (width * WidthGrowth > limits.maxLayerWidth) break;
    }
    return false;
}

RouteCost WidenRoute(const Level& level, const FramePacing& pacing, InputSequence& inputs, double maxSeconds) {
    auto began = Clock::now();
    Judge judge(level, pacing, long(inputs.size()) + 64);
    JudgedRoute current;
    if (!judge.Play(inputs, nullptr, 0, -1, current)) return RouteCost{};
    Widen(judge, current, began, maxSeconds);
    inputs = current.inputs;
    return current.cost;
}

bool FindKindRoute(const Level& level, const FramePacing& pacing, const std::vector<InputSequence>& given,
                   const KindLimits& limits, KindResult& result) {
    result = KindResult{};
    auto began = Clock::now();
    long longest = limits.maxFrames;
    for (const InputSequence& g : given) longest = std::max(longest, long(g.size()));
    Judge judge(level, pacing, longest + 64);
    // The searches' share of the time, then the widening of every candidate,
    // then repair.
    double share = limits.maxSeconds * 0.6;
    JudgedRoute best;
    auto countReturns = [&](JudgedRoute& judged) {
        RunReport run;
        PlayInputs(level, pacing, judged.inputs, 0, run);
        judged.cost.returns = WanderingReturns(run);
    };
    auto consider = [&](const InputSequence& inputs, const std::string& source, double seconds) {
        JudgedRoute judged;
        if (!judge.Play(inputs, nullptr, 0, -1, judged)) return;
        Widen(judge, judged, Clock::now(), seconds);
        countReturns(judged);
        if (source.find("search") != std::string::npos && KinderThan(judged.cost, result.searched))
            result.searched = judged.cost;
        if (!result.found || KinderThan(judged.cost, best.cost)) {
            best = std::move(judged);
            result.found = true;
            result.source = source;
        }
    };
    // Two searches: one free, one led by the first given route that wins.
    InputSequence guideRoute;
    for (const InputSequence& g : given)
        if (MeasureRouteCost(level, pacing, g).wins) {
            guideRoute = g;
            break;
        }
    // A narrow width first, then wider ones while the searches' time lasts:
    // a narrow one finds a way soonest, a wider one may find one with fewer changes.
    for (long width = limits.layerWidth; width <= limits.maxLayerWidth; width *= WidthGrowth) {
        for (int led = 0; led < (guideRoute.empty() ? 1 : 2); ++led) {
            double left = share - result.searchSeconds;
            if (left <= 0 || Cancelled(limits)) break;
            KindLimits one = limits;
            one.layerWidth = one.maxLayerWidth = width;
            one.maxSeconds = left;
            InputSequence searched;
            auto searchBegan = Clock::now();
            bool found = FewestChangesRoute(level, pacing, {}, one, searched, result.statesExplored,
                                            led ? guideRoute : InputSequence{});
            result.searchSeconds += SecondsSince(searchBegan);
            if (found) consider(searched, led ? "led search" : "search", share / 8);
        }
        if (share - result.searchSeconds <= 0) break;
    }
    for (size_t i = 0; i < given.size(); ++i) {
        double left = limits.maxSeconds - SecondsSince(began);
        consider(given[i], "given " + std::to_string(i + 1), std::min(share / 2, left / 2));
    }
    // Repair: the rest of the route after a frame-exact change searched again
    // from a few frames before it, with other cells.
    const double cells[] = {4, 5, 8, 10, 3};
    for (int pass = 0; result.found && best.cost.frameExact > 0 && pass < 3; ++pass) {
        bool improved = false;
        std::vector<size_t> exact = best.exact;
        for (size_t b : exact) {
            for (double cell : cells) {
                for (long back : {0L, 2L, 6L}) {
                    if (SecondsSince(began) > limits.maxSeconds || Cancelled(limits)) goto done;
                    if (long(b) - back < 1) continue;
                    InputSequence prefix(best.inputs.begin(), best.inputs.begin() + long(b) - back);
                    KindLimits again = limits;
                    again.cell = cell;
                    again.maxSeconds = std::min(3.0, limits.maxSeconds - SecondsSince(began));
                    InputSequence route;
                    if (!FewestChangesRoute(level, pacing, prefix, again, route, result.statesExplored, best.inputs))
                        continue;
                    JudgedRoute judged;
                    if (!judge.Play(route, &best, prefix.size(), -1, judged)) continue;
                    Widen(judge, judged, Clock::now(), std::min(2.0, limits.maxSeconds - SecondsSince(began)));
                    countReturns(judged);
                    if (KinderThan(judged.cost, best.cost)) {
                        best = std::move(judged);
                        result.source += "+repair";
                        improved = true;
                        break;
                    }
                }
                if (improved) break;
            }
            if (improved) break;
        }
        if (!improved) break;
        --pass;  // a repair that helped earns another pass
    }
done:
    result.inputs = best.inputs;
    result.cost = best.cost;
    result.seconds = SecondsSince(began);
    return result.found;
}
