// Frame pacing of an attempt: the duration the play loop measures for every
// frame and the clock its ghost samples read.
#pragma once
#include <string>
#include <vector>

enum PacingKind : int {
    PacingHeadless = 0,  // the play loop on the headless platform's virtual clock
    PacingFixed = 1,     // a steady rate of fps frames a second
};

struct FramePacing {
    int kind;
    int fps;            // PacingFixed only
    long clockStartMs;  // the game clock when the attempt starts (PacingHeadless)
};

// The timing of frames 0..n-1: frameTime[n] is the dt the loop holds while it
// plays frame n (1/60 for frame 0); sampleTime[n] is the time its ghost sample
// of frame n carries, in seconds since the attempt's start.
struct FrameTiming {
    std::vector<float> frameTime;
    std::vector<float> sampleTime;
};

// Extends the timing to at least frames frames.
void PlanFrames(const FramePacing& pacing, long frames, FrameTiming& timing);

// "headless", "headless@<ms>", "40", "50", "60"...; false on anything else.
bool ParsePacing(const std::string& text, FramePacing& pacing);
std::string PacingName(const FramePacing& pacing);

// The game clock at which the stored ghosts' attempts start.
constexpr long StoredGhostClockStartMs = 0;
