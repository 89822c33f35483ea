/*
 * Rates how forgiving a winning route is by replaying altered copies of it and counting how many
 * still win. MeasureDifficulty plays the given keys, cuts them at the winning frame, then shifts
 * single key changes, sampled groups of changes and the start, with MoveChange editing the copies
 * and StillWins replaying them. The shares of wins feed DifficultyScore, and DifficultyGroup turns
 * the score into a band. EaseSolution climbs on the same measure, keeping the best altered route
 * of each round. KeyChangeWindows reports the single shifts change by change, while
 * HeldKeysThatWin needs no route and tries constant keys.
 */
#include "proof/difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "proof/replay.h"
#include "world/objects.h"

namespace {

// The order matters: ChangeWindow::wins is filled by index from this table, and FrameExact reads
// entries 1 and 2 as the moves by -1 and +1.
constexpr int ShiftSteps[] = {-2, -1, 1, 2};
constexpr uint32_t ShiftSeed = 20261216;

// A small fixed generator, so every run of the tool samples the same triples.
struct Sampler {
    uint32_t state;
    // below must not be 0, since it is the divisor.
    uint32_t Next(uint32_t below) {
        // The unsigned product wraps at 32 bits by design. The low bits of such a generator repeat
        // after short periods, so the result is taken from bit 8 up.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }
};

// The frames where the held keys change from the frame before.
std::vector<size_t> KeyChangeFrames(const InputSequence& inputs) {
    std::vector<size_t> changes;
    for (size_t i = 1; i < inputs.size(); ++i)
        if (inputs[i] != inputs[i - 1]) changes.push_back(i);
    return changes;
}

// A late shift can push the win past the route's end, so the last keys stay held for the grace
// time: 50 more frames at 50 frames a second. An empty route is padded with no keys.
bool StillWins(const Level& level, const FramePacing& pacing, const InputSequence& inputs) {
    InputSequence padded = inputs;
    padded.insert(padded.end(), size_t(ShiftGraceSeconds * FramesPerSecond(pacing)), inputs.empty() ? uint8_t(KeyNone) : inputs.back());
    RunReport run;
    PlayInputs(level, pacing, padded, 0, run);
    return run.outcome == ObjectsWin;
}

// Wrapping counts once even when it works both ways: a level with boxes and both wraps gets 2
// mechanics and the names "boxes wrap-xy".
void CountMechanics(const Level& level, Difficulty& d) {
    auto add = [&](bool used, const char* name) {
        if (!used) return;
        ++d.mechanics;
        if (!d.mechanicNames.empty()) d.mechanicNames += " ";
        d.mechanicNames += name;
    };
    add(level.boxCount > 0, "boxes");
    add(level.guardCount > 0, "guards");
    add(level.trampolineCount > 0, "trampolines");
    add(level.wallCount > 0, "walls");
    add(level.wrapX || level.wrapY, level.wrapX && level.wrapY ? "wrap-xy" : level.wrapX ? "wrap-x" : "wrap-y");
}

// With no trials the share is 1, so a route without key changes counts as fully forgiving instead
// of dividing by zero.
double Share(int wins, int trials) { return trials > 0 ? double(wins) / trials : 1.0; }

}  // namespace

int FramesPerSecond(const FramePacing& pacing) { return pacing.kind == PacingFixed ? pacing.fps : 50; }

// Needs 1 <= b < the length, as it reads the keys on both sides of b. With R R R U U U and b = 3,
// d = -2 gives R U U U U U and d = 2 gives R R R R R U. The length stays the same, and a move past
// the start or the end is clamped. A move longer than the neighbouring run overwrites that run.
void MoveChange(InputSequence& inputs, const InputSequence& original, size_t b, int d) {
    if (d < 0) {
        size_t from = b >= size_t(-d) ? b - size_t(-d) : 0;
        std::fill(inputs.begin() + long(from), inputs.begin() + long(b), original[b]);
    } else {
        size_t to = std::min(inputs.size(), b + size_t(d));
        std::fill(inputs.begin() + long(b), inputs.begin() + long(to), original[b - 1]);
    }
}

std::vector<ChangeWindow> KeyChangeWindows(const Level& level, const FramePacing& pacing, const InputSequence& given) {
    std::vector<ChangeWindow> windows;
    RunReport run;
    PlayInputs(level, pacing, given, 0, run);
    if (run.outcome != ObjectsWin) return windows;
    // Keys after the win never took effect, so changes among them are left out.
    InputSequence inputs(given.begin(), given.begin() + run.frames);
    for (size_t b : KeyChangeFrames(inputs)) {
        ChangeWindow w;
        w.frame = b;
        w.from = inputs[b - 1];
        w.to = inputs[b];
        w.at = run.path[b - 1];
        for (int i = 0; i < 4; ++i) {
            InputSequence trial = inputs;
            MoveChange(trial, inputs, b, ShiftSteps[i]);
            w.wins[i] = StillWins(level, pacing, trial);
        }
        windows.push_back(w);
    }
    return windows;
}

int WanderingReturns(const RunReport& run) {
    // A cell 50 units wide at the height the punk stands: standing is two
    // frames at the same height. Turning round carries the punk a little way
    // back over its own ground (past a box, at a wall): ground within two
    // cells of where it last turned is no return.
    constexpr float Cell = 50;
    std::set<std::pair<int, int>> stood;
    std::pair<int, int> last{-1, -1}, turn{-1, -1};
    int direction = 0, burned = 0, returns = 0;
    for (size_t n = 1; n < run.path.size(); ++n) {
        const PlayerPoint& p = run.path[n];
        // A newly burnt box makes walking back over old ground useful, so the ground stood on is
        // forgotten. The last cell and the turn are kept.
        if (p.burned != burned) {
            burned = p.burned;
            stood.clear();
        }
        if (p.y != run.path[n - 1].y) continue;
        std::pair<int, int> cell{int(std::floor(p.x / Cell)), int(std::lround(p.y))};
        // Staying in a cell, or hopping and landing in it again, is one visit.
        if (cell == last) continue;
        if (cell.second == last.second) {
            int step = cell.first > last.first ? 1 : -1;
            // The turn is the cell before the step that reversed. Walking cells 1 2 3 4 3 2 1 at
            // one height turns at 4: cells 3 and 2 lie within two of it, so only cell 1 adds a
            // return.
            if (direction != 0 && step != direction) turn = last;
            direction = step;
        } else {
            // Left and right steps are compared only along one height, so a new height starts
            // without a direction.
            direction = 0;
        }
        bool nearTurn = cell.second == turn.second && std::abs(cell.first - turn.first) <= 2;
        // The insert comes first in the condition so that a cell near the turn is recorded too.
        if (!stood.insert(cell).second && !nearTurn) ++returns;
        last = cell;
    }
    return returns;
}

Difficulty MeasureDifficulty(const Level& level, const FramePacing& pacing, const InputSequence& given) {
    Difficulty d;
    CountMechanics(level, d);
    RunReport run;
    PlayInputs(level, pacing, given, 0, run);
    d.wins = run.outcome == ObjectsWin;
    // A losing route keeps only its mechanics; its shares and score stay 0 and mean nothing, so
    // callers check wins first.
    if (!d.wins) return d;
    d.frames = run.frames;
    d.worldTime = RunTime(run);
    d.returns = WanderingReturns(run);
    InputSequence inputs(given.begin(), given.begin() + run.frames);
    std::vector<size_t> changes = KeyChangeFrames(inputs);
    // Keys held from frame 0 are a press too, though no change of frames marks them.
    d.keyChanges = int(changes.size()) + (inputs[0] != KeyNone ? 1 : 0);

    int wins = 0;
    for (size_t b : changes) {
        int nextFrameWins = 0;
        for (int step : ShiftSteps) {
            InputSequence trial = inputs;
            MoveChange(trial, inputs, b, step);
            bool won = StillWins(level, pacing, trial);
            wins += won;
            if (step == -1 || step == 1) nextFrameWins += won;
            ++d.oneTrials;
        }
        d.oneFrameChanges += nextFrameWins == 0;
    }
    d.oneShift = Share(wins, d.oneTrials);

    wins = 0;
    if (!changes.empty()) {
        // Seeded anew in each call, so measuring the same route twice gives the same share.
        Sampler sampler{ShiftSeed};
        // Picks are distinct, so their number may not exceed the number of changes or the draw
        // below would not end. A route with two changes moves both in each sample.
        size_t moved = std::min<size_t>(3, changes.size());
        for (int s = 0; s < ThreeShiftSamples; ++s) {
            std::vector<size_t> picks;
            while (picks.size() < moved) {
                size_t b = changes[sampler.Next(uint32_t(changes.size()))];
                if (std::find(picks.begin(), picks.end(), b) == picks.end()) picks.push_back(b);
            }
            // Later changes first, so each moves against the keys the route had.
            std::sort(picks.rbegin(), picks.rend());
            InputSequence trial = inputs;
            for (size_t b : picks) MoveChange(trial, inputs, b, ShiftSteps[sampler.Next(4)]);
            wins += StillWins(level, pacing, trial);
            ++d.threeTrials;
        }
    }
    d.threeShift = Share(wins, d.threeTrials);

    wins = 0;
    for (int delay : {1, 2}) {
        // The delay is made of frames without keys put before the route, which moves every key
        // change later by the same amount.
        InputSequence trial(size_t(delay), KeyNone);
        trial.insert(trial.end(), inputs.begin(), inputs.end());
        wins += StillWins(level, pacing, trial);
        ++d.startTrials;
    }
    d.startShift = Share(wins, d.startTrials);
    d.score = DifficultyScore(d);
    return d;
}

double DifficultyScore(const Difficulty& d) {
    // The three shares weigh 1, 2 and 1. With 0.5, 0.25 and 1 timing is 60 x (1 - 2 / 4) = 30; 12
    // world seconds add 24, 10 key changes 10 and 2 mechanics 8, for a score of 72.
    double timing = 60 * (1 - (d.oneShift + 2 * d.threeShift + d.startShift) / 4);
    double length = 2 * std::min(double(d.worldTime), 20.0) + std::min(d.keyChanges, 30);
    return timing + length + 4 * d.mechanics;
}

const char* DifficultyGroup(double score) {
    const char* group = DifficultyBands[0].group;
    // Later bands overwrite earlier ones, so the table must stay in rising order of floor. A score
    // of 72 passes 0, 30 and 65 and ends as Hard; one below 0 keeps the first band.
    for (const DifficultyBand& band : DifficultyBands)
        if (score >= band.floor) group = band.group;
    return group;
}

OwnLevelMeasure KeptMeasure(const Difficulty& d) {
    OwnLevelMeasure m;
    if (!d.wins) return m;
    m.known = true;
    m.score = d.score;
    m.group = DifficultyGroup(d.score);
    m.frameExact = d.oneFrameChanges;
    m.threeShift = d.threeShift;
    return m;
}

// A win without any keys returns KeyNone, which is 0, so test the result against -1 and not for
// truth.
int HeldKeysThatWin(const Level& level, int fps) {
    FramePacing pacing{PacingFixed, fps, 0};
    InputSequence held(size_t(HeldKeysSeconds * fps));
    for (uint8_t keys : HeldKeySets) {
        std::fill(held.begin(), held.end(), keys);
        RunReport run;
        PlayInputs(level, pacing, held, 0, run);
        if (run.outcome == ObjectsWin) return keys;
    }
    return -1;
}

namespace {

// What easing raises: the shifted timings that still win, less a price on
// every key change that must fall on its own frame, and a small one on every
// key change, so that of two equally forgiving routes the plainer wins.
double Slack(const Difficulty& d) {
    // The shares add up to 4 at most. One frame-exact change costs as much as ten ordinary key
    // changes.
    return d.oneShift + 2 * d.threeShift + d.startShift - 0.1 * d.oneFrameChanges - 0.01 * d.keyChanges;
}

}  // namespace

// Each round tries every variant of the current route and takes the one with the most slack,
// stopping early when none gains. A route that loses is left untouched; a winning one is cut at
// its win even when nothing is kept.
int EaseSolution(const Level& level, const FramePacing& pacing, InputSequence& inputs, int rounds) {
    Difficulty best = MeasureDifficulty(level, pacing, inputs);
    if (!best.wins) return 0;
    inputs.resize(size_t(best.frames));
    int kept = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<InputSequence> trials = SmoothedVariants(inputs);
        for (size_t b : KeyChangeFrames(inputs))
            for (int step : {-8, -4, -2, -1, 1, 2, 4, 8}) {
                InputSequence trial = inputs;
                MoveChange(trial, inputs, b, step);
                trials.push_back(trial);
            }
        double bestSlack = Slack(best);
        int chosen = -1;
        Difficulty chosenMeasure;
        for (size_t t = 0; t < trials.size(); ++t) {
            InputSequence padded = trials[t];
            // A shifted route may win later than the old one ended, so it is measured with grace
            // frames too.
            padded.insert(padded.end(), size_t(ShiftGraceSeconds * FramesPerSecond(pacing)), padded.back());
            Difficulty d = MeasureDifficulty(level, pacing, padded);
            // The small margin keeps rounding noise from passing as a gain.
            if (d.wins && Slack(d) > bestSlack + 1e-9) {
                bestSlack = Slack(d);
                chosen = int(t);
                chosenMeasure = d;
                // The padded copy is stored because the win may lie in the padding; resizing the
                // bare trial to that length would fill the gap with released keys.
                trials[t] = padded;
            }
        }
        if (chosen < 0) break;
        inputs = trials[size_t(chosen)];
        inputs.resize(size_t(chosenMeasure.frames));
        best = chosenMeasure;
        ++kept;
    }
    return kept;
}
