// How hard a level is to play, measured by replaying small changes of its
// stored solution's timing through the game's own frame step, and the check
// that no level is won by holding one set of keys from the start.
#pragma once
#include <string>
#include <vector>

#include "profile/own_levels.h"
#include "proof/inputs.h"
#include "proof/pacing.h"
#include "proof/replay.h"
#include "world/level.h"

struct Difficulty {
    bool wins = false;      // the solution itself wins at the pacing
    long frames = 0;        // frames of the winning run
    float worldTime = 0;    // time of its last ghost sample
    int keyChanges = 0;     // presses a player makes: every run of keys that differs from the one before
    int mechanics = 0;      // boxes, guards, trampolines, walls, wrap (either way): kinds the level uses
    std::string mechanicNames;
    double oneShift = 0;    // share of single key changes moved by -2, -1, +1, +2 frames that still win
    double threeShift = 0;  // share of sampled triples of key changes, each moved by 1-2 frames, that still win
    double startShift = 0;  // share of starts delayed by 1 and 2 frames that still win
    int oneFrameChanges = 0; // key changes that win only on their own frame: moved by -1 or +1 they lose
    int returns = 0;        // times the punk comes back to ground it stood on, no box burnt since
    int oneTrials = 0, threeTrials = 0, startTrials = 0;
    double score = 0;
};

// Moves the key change at frame b of inputs by d frames (inputs starts as a
// copy of original): the frames it passes over take the keys of the side they
// join. The measure's shifts, and the kind search's.
void MoveChange(InputSequence& inputs, const InputSequence& original, size_t b, int d);

// The frames a second of a pacing (the headless pacing's: 50).
int FramesPerSecond(const FramePacing& pacing);
// Every shifted replay is given this long of its last keys after its end to
// finish (the measure's and the kind search's alike).
constexpr double ShiftGraceSeconds = 1.0;

// Triples sampled for the three-change rate, from a fixed seed.
constexpr int ThreeShiftSamples = 200;

// Measures the level with its winning inputs at the pacing. Every share is
// the wins among replays of changed inputs, each given a second of the last
// keys after its end to finish.
Difficulty MeasureDifficulty(const Level& level, const FramePacing& pacing, const InputSequence& inputs);

// One key change of a winning route and the shifts of it that still win
// (by -2, -1, +1 and +2 frames, as the measure shifts it): where a route is
// tight, for a maker to see.
struct ChangeWindow {
    size_t frame = 0;
    uint8_t from = 0, to = 0;
    PlayerPoint at{0, 0};  // the punk as the change is made
    bool wins[4] = {};
    bool FrameExact() const { return !wins[1] && !wins[2]; }
};
std::vector<ChangeWindow> KeyChangeWindows(const Level& level, const FramePacing& pacing, const InputSequence& inputs);

// Ground cells a run's punk comes back to after leaving them, with no box set
// burning since it stood there: walking to and fro or round the screen to
// pass the time. A person waits standing, once; a hop in place is no return.
int WanderingReturns(const RunReport& run);

// The score of the parts above (see levels/README.md):
//   60 x (1 - (oneShift + 2 x threeShift + startShift) / 4)   timing
// + 2 x world seconds (up to 20 s) + key changes (up to 30) + 4 x mechanics.
double DifficultyScore(const Difficulty& d);

// The campaign's groups by score at the headless pacing: a level belongs to
// the last band whose floor its score reaches. The floors sit in the middle
// of the gaps of the difficulty table of the stored routes (Easy up to 16.8,
// Medium 44.6 to 56.8, Hard from 72.1: the Hard routes are a person's now,
// not the solver's), rounded; the level tool checks that
// every Easy, Medium and Hard level of the campaign still falls in its own
// band, and the editor names a maker's level's group by them.
struct DifficultyBand {
    const char* group;
    double floor;  // the lowest score of the band
};
constexpr DifficultyBand DifficultyBands[] = {{"Easy", 0}, {"Medium", 30}, {"Hard", 65}};

// What a Hard level's stored route may ask of a player at any rate: a few
// key changes on one exact frame among a person's number of presses; and at
// the headless pacing, hard still: few of its three-change shifts win.
constexpr int HardFrameExactMost = 3;
constexpr int HardKeyChangesMost = 60;
constexpr double HardThreeShiftMost = 0.15;
// A route that comes back to its own ground more often wanders (WanderingReturns).
constexpr int WanderingReturnsMost = 1;

// The name of the band the score falls in: "Easy", "Medium" or "Hard".
const char* DifficultyGroup(double score);

// The measure as a level of My levels keeps it in about.txt (unknown when
// the route does not win).
OwnLevelMeasure KeptMeasure(const Difficulty& d);

// The held key sets a level must not be won by: none, L, R, U, LU, RU.
constexpr uint8_t HeldKeySets[] = {KeyNone, KeyLeft, KeyRight, KeyUp, KeyLeft | KeyUp, KeyRight | KeyUp};
constexpr double HeldKeysSeconds = 30;

// The first held key set that wins the level from the start within
// HeldKeysSeconds at the steady rate, or -1 when none does.
int HeldKeysThatWin(const Level& level, int fps);

// Makes a winning solution easier to play: moves its key changes by a few
// frames, joins a run of keys to its neighbour's keys and drops Up from a run,
// keeping each change that still wins and lets more of the shifted timings
// (one change, three changes, the start) win. Returns the number of changes
// kept; inputs holds the easier solution, ending at its win.
int EaseSolution(const Level& level, const FramePacing& pacing, InputSequence& inputs, int rounds);
