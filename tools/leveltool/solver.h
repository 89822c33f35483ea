// Searches for an input sequence that wins a level: a breadth-first search
// over frames, one layer a frame, with the six key choices (no arrow, Left,
// Right, each with or without Up) from every state. States are merged when
// their position, fall speed, facing and burning boxes fall in one cell;
// where guards patrol, the frame number is part of the state. A layer that
// grows past the beam width keeps the states nearest their next goal.
#pragma once
#include "game/level.h"
#include "tools/leveltool/inputs.h"
#include "tools/leveltool/pacing.h"

struct SolveLimits {
    long maxFrames = 3000;
    long maxStates = 200000000;  // states explored
    double maxSeconds = 600;
    long beamWidth = 40000;
    double cell = 3;             // position cell, drawing units
    double fallCell = 6;         // fall speed cell, step units
    double guardCell = 6;        // guard position cell, drawing units
};

struct SolveResult {
    bool solved = false;
    InputSequence inputs;
    long statesExplored = 0;
    long frames = 0;    // frames of the winning run
    long layerPeak = 0;  // the widest layer
    bool beamCut = false;
};

bool SolveLevel(const Level& start, const FramePacing& pacing, const SolveLimits& limits, SolveResult& result);
