// Searches for an input sequence that wins a level: a breadth-first search
// over frames, one layer a frame, with the six key choices (no arrow, Left,
// Right, each with or without Up) from every state. States are merged when
// their position, fall speed, facing and burning boxes fall in one cell;
// where guards patrol, the frame number is part of the state. A layer that
// grows past the beam width keeps the states nearest their next goal, spread
// over the screen so that no one spot fills the beam (a box seen across a
// wall does not draw every state to the wall); where guards patrol, it keeps
// first the states at places no earlier frame reached, so that waiting for a
// guard does not crowd out the way on.
//
// The beam widens in steps: a narrow beam that heads for the boxes and the
// exit wins most levels after a small part of the work, and a wider one is
// only tried when a narrower one runs out of states or of its share of the
// work; a narrow beam that burns no more boxes for 15 s of the level's time
// gives way to the next. States that have fallen below everything that could
// still carry, burn or let them out are dropped. Every layer is played on all threads,
// and the result does not depend on their number: the same level gives the
// same solution.
//
// A beam that runs out of states without ever cutting a layer has searched
// every state there is: a wider one would search the same, so the search ends
// there, with no win (exhausted).
//
// Every child is a real frame of the game's own step (SimulateFrame), so the
// keys on a state's path play back to exactly that state: the solution wins
// when replayed.
#pragma once
#include <atomic>

#include "proof/inputs.h"
#include "proof/pacing.h"
#include "world/level.h"

// Where the level does not wrap top to bottom, the height below which a
// falling player can never win: nothing there carries or throws it up again,
// burns or lets it out. The solver and the kind search drop such states.
double LowestUseful(const Level& level);

struct SolveLimits {
    long maxFrames = 3000;
    long maxStates = 200000000;  // states explored, all widths together
    double maxSeconds = 600;
    long beamWidth = 40000;      // the widest beam
    long firstBeam = 1250;       // the first beam; each next one is four times wider (0: the widest only)
    double cell = 3;             // position cell, drawing units
    double fallCell = 6;         // fall speed cell, step units
    double guardCell = 6;        // guard position cell, drawing units
    int threads = 0;             // 0: one a core
    // For a search run beside a screen: the states explored so far are
    // stored here after every frame, and the search stops when cancel is set.
    std::atomic<long>* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

struct SolveResult {
    bool solved = false;
    InputSequence inputs;
    long statesExplored = 0;  // frames played, all widths together
    long frames = 0;          // frames of the winning run
    long layerPeak = 0;       // the widest layer
    bool beamCut = false;
    long beam = 0;            // the beam width that won (or the last tried)
    int threads = 0;
    bool cancelled = false;
    // No win exists at the pacing: a search ran out of states with no layer
    // cut by its beam, so every state it could reach (to its cells) was
    // played. A search that stops at a limit, or a beam that cut and ran
    // out, leaves it false.
    bool exhausted = false;
    double seconds = 0;  // the search's time
};

bool SolveLevel(const Level& start, const FramePacing& pacing, const SolveLimits& limits, SolveResult& result);
