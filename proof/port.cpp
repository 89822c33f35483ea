#include "proof/port.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "proof/replay.h"
#include "world/objects.h"

namespace {

// How widely the search looks: the candidates kept after every run, and how
// much shorter or longer than its time at the source rate a run may be (and a
// few frames more, for short runs). A narrow search first, then a wide one.
// perParent, when not 0, keeps only that many of each candidate's best
// lengths, so the beam is not one run's lengths a frame apart.
struct Reach {
    size_t beamWidth;
    double lengthSpread;
    long spareFrames;
    size_t perParent;
};
constexpr Reach Reaches[] = {{24, 0.5, 4, 0}, {48, 0.5, 4, 6}, {96, 1.0, 8, 0}, {96, 1.0, 8, 12}};
constexpr double GraceSeconds = 1.0;  // the last run may be held this much longer to reach the exit

// Where the route's punk is at the end of one of its runs.
struct Mark {
    float time;
    double x, y;
    int burned;
};

struct Candidate {
    std::shared_ptr<Level> level;  // the state after the inputs
    InputSequence inputs;
    double cost = 0;
};

// The route's punk after every frame up to its win, and at the end of every
// run of keys; its keys up to the win.
struct RouteTrack {
    InputSequence won;
    std::vector<std::pair<size_t, size_t>> runs;
    std::vector<Mark> frames, runEnds;

    // Where the punk was at a moment of the route (its last place after it).
    const Mark& At(float time) const {
        auto it = std::lower_bound(frames.begin(), frames.end(), time,
                                   [](const Mark& m, float t) { return m.time < t; });
        return it == frames.end() ? frames.back() : *it;
    }
};

// Plays the route once; false when it does not win.
bool Track(const Level& start, const FramePacing& pacing, const InputSequence& route, RouteTrack& track) {
    FrameTiming timing;
    PlanFrames(pacing, long(route.size()), timing);
    auto level = std::make_unique<Level>(start);
    for (size_t n = 0; n < route.size(); ++n) {
        int result = SimulateFrame(*level, timing.frameTime[n], route[n]);
        track.frames.push_back({timing.sampleTime[n], level->playerX, level->playerY, level->burningBoxes});
        if (result == ObjectsLoss) return false;
        if (result != ObjectsWin) continue;
        track.won.assign(route.begin(), route.begin() + long(n + 1));
        track.runs = KeyRuns(track.won);
        for (const auto& [first, length] : track.runs) track.runEnds.push_back(track.frames[first + length - 1]);
        return true;
    }
    return false;
}

double Distance(const Level& level, const Mark& mark) {
    double dx = level.playerX - mark.x, dy = level.playerY - mark.y;
    return std::sqrt(dx * dx + dy * dy) + 1000.0 * std::abs(level.burningBoxes - mark.burned);
}

// One search at one reach: the target rate's frames planned far enough for
// its longest route.
bool PortRouteWithin(const Level& start, const RouteTrack& track, const FrameTiming& timing, const Reach& reach,
                     InputSequence& inputs) {
    const InputSequence& won = track.won;
    const std::vector<std::pair<size_t, size_t>>& runs = track.runs;
    const std::vector<Mark>& marks = track.runEnds;
    long grace = long(GraceSeconds / std::max(1e-3f, timing.frameTime.back()));

    std::vector<Candidate> beam(1);
    beam[0].level = std::make_shared<Level>(start);
    for (size_t r = 0; r < runs.size(); ++r) {
        uint8_t keys = won[runs[r].first];
        bool last = r + 1 == runs.size();
        // A run of a frame or two at the source rate may be left out at another.
        bool droppable = runs[r].second <= 2 && !last;
        std::vector<Candidate> next;
        for (const Candidate& c : beam) {
            std::vector<Candidate> children;
            if (droppable) children.push_back({c.level, c.inputs, c.cost + Distance(*c.level, marks[r])});
            size_t begun = c.inputs.size();
            // The frame where the target rate's clock passes the run's end.
            size_t aim = begun;
            while (aim < timing.sampleTime.size() && timing.sampleTime[aim] < marks[r].time) ++aim;
            long nominal = std::max<long>(1, long(aim) - long(begun) + 1);
            long shortest = std::max<long>(1, long(nominal * (1 - reach.lengthSpread)));
            long longest = long(nominal * (1 + reach.lengthSpread)) + reach.spareFrames + (last ? grace : 0);
            Level level = *c.level;
            InputSequence trial = c.inputs;
            double followed = c.cost;  // how far the punk strayed from the route's, over time
            for (long n = 1; n <= longest && begun + size_t(n) < timing.frameTime.size(); ++n) {
                size_t frame = begun + size_t(n) - 1;
                int result = SimulateFrame(level, timing.frameTime[frame], keys);
                followed += Distance(level, track.At(timing.sampleTime[frame])) * timing.frameTime[frame];
                trial.push_back(keys);
                // The beam is kept best first, so the first win is the closest one's.
                if (result == ObjectsWin) {
                    inputs = trial;
                    return true;
                }
                if (result == ObjectsLoss) break;
                if (n < shortest) continue;
                Candidate made;
                made.cost = followed + Distance(level, marks[r]);
                made.inputs = trial;
                made.level = std::make_shared<Level>(level);
                children.push_back(std::move(made));
            }
            if (reach.perParent && children.size() > reach.perParent) {
                std::sort(children.begin(), children.end(),
                          [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
                children.resize(reach.perParent);
            }
            for (Candidate& child : children) next.push_back(std::move(child));
        }
        if (next.empty()) return false;
        std::sort(next.begin(), next.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        if (next.size() > reach.beamWidth) next.resize(reach.beamWidth);
        beam.swap(next);
    }
    return false;
}

}  // namespace

bool PortRoute(const Level& start, const FramePacing& from, const InputSequence& route, const FramePacing& to,
               InputSequence& inputs) {
    RouteTrack track;
    if (!Track(start, from, route, track)) return false;
    // Frames for the longest route the widest search tries, at the target's pace.
    double widest = 0;
    for (const Reach& reach : Reaches) widest = std::max(widest, reach.lengthSpread);
    FrameTiming timing;
    PlanFrames(to, long(double(track.won.size()) * (1 + widest) * 2) + 400, timing);
    for (const Reach& reach : Reaches)
        if (PortRouteWithin(start, track, timing, reach, inputs)) return true;
    return false;
}
