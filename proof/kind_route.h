// A search for kind routes: of the routes that win a level, one with the
// fewest key changes that must fall on one exact frame, then the fewest key
// changes. Every answer is played through the game's own frame step, and its
// frame-exact changes are counted as the difficulty measure counts them
// (moved by one frame either way, both runs lose).
//
// The search works in three steps:
//   - the fewest key changes: a search whose cost is key changes, over "hold
//     these keys for n frames" runs, each state merged by cell (position,
//     fall speed, facing, burning boxes, the held keys and where guards
//     patrol, the guards' places) and the earliest frame kept at each;
//   - widening: every key change is moved to the middle of the frames where
//     the route still wins, and runs are joined or moved where that leaves
//     fewer frame-exact changes or fewer changes;
//   - repair: the route after a frame-exact change is searched again with
//     other cells, and kept where the whole route gets kinder.
// The stored route and any other routes given are widened the same way, and
// the kindest of all is the answer.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/pacing.h"
#include "world/level.h"

struct KindLimits {
    long maxFrames = 3000;
    double cell = 6;         // position cell, drawing units
    double fallCell = 6;     // fall speed cell, step units
    double guardCell = 6;    // guard position cell, drawing units
    long layerWidth = 300;   // the states kept for each count of key changes (the first try; it widens)
    long maxLayerWidth = 20000;
    long maxStates = 40000000;  // frames played by one search
    double maxSeconds = 30;  // the whole search, widening and repair included
    const std::atomic<bool>* cancel = nullptr;  // set: the search ends soon with what it has
};

// A route's kindness, lowest first: whether it wanders (comes back to ground
// it stood on more than once with no box burnt since: a person waits where
// they wait, once; the search's own judging leaves it 0, the candidates it
// keeps are replayed for it), then frame-exact changes, then key changes.
struct RouteCost {
    bool wins = false;
    int frameExact = 0;
    int returns = 0;
    int keyChanges = 0;
    long frames = 0;
};

struct KindResult {
    bool found = false;
    InputSequence inputs;  // ends on the winning frame
    RouteCost cost;
    std::string source;    // "search", "given 1"...
    long statesExplored = 0;
    double seconds = 0;
    RouteCost searched;          // the search's own route, widened (wins false when it found none)
    double searchSeconds = 0;    // the first search's time
};

// Plays the inputs and counts, as MeasureDifficulty does, their key changes and
// the changes that win only on their own frame.
RouteCost MeasureRouteCost(const Level& level, const FramePacing& pacing, const InputSequence& inputs);

// True when a is kinder than b (a winning route beats one that does not win).
bool KinderThan(const RouteCost& a, const RouteCost& b);

// The search for the fewest key changes from the start, the route's first
// frames fixed to prefix: false when none is found within the limits. The
// route found wins and ends on its winning frame. A guide route, where given,
// leads the search along the ground it covers.
bool FewestChangesRoute(const Level& level, const FramePacing& pacing, const InputSequence& prefix,
                        const KindLimits& limits, InputSequence& route, long& statesExplored,
                        const InputSequence& guideRoute = {});

// Moves key changes to the middle of their windows, joins and moves runs,
// while the route gets kinder. The inputs must win; they end on the winning frame.
RouteCost WidenRoute(const Level& level, const FramePacing& pacing, InputSequence& inputs, double maxSeconds);

// The kindest route found from the search and the given routes (those that
// do not win are left out); false when nothing wins.
bool FindKindRoute(const Level& level, const FramePacing& pacing, const std::vector<InputSequence>& given,
                   const KindLimits& limits, KindResult& result);
