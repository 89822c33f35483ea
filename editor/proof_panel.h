// The editor's proof: the solver started on a thread of its own, its panel
// while it works, and its answer taken when it is done.
#pragma once
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "proof/difficulty.h"

// The frame rate of the held-keys check, the headless pacing's.
constexpr int ProofRate = 50;
// The seconds the kindest route is looked for from the solver's win.
constexpr double KindSeconds = 6;

// Starts the solver on the level as it is now, unless one held key set wins
// it or it clearly cannot be won (then it says so at once). Every end of a
// proof is also printed on standard output ("proof <message>").
void StartProof(Editor& e);
// Takes the solver's answer once it is done: a win that replays (the
// kindest route found from the solver's) is kept with its measure. A win with key changes that must fall on one exact frame is
// said with the fairness warning; either way the measure is printed on
// standard output ("proof measure score <s> group <g> key-changes <n>
// frame-exact <n> three-shift <share>").
void FinishProof(Editor& e);
// Measures the proof kept (e.proved, which wins the level as it is): one
// taken back on opening, or a win found just as the search was cancelled.
void MeasureStoredProof(Editor& e);
// "proved, but N key changes must fall on one exact frame: is it fair?"
std::string FairnessWarning(int frameExact);
// The difficulty panel's lines: the score and its group by the campaign's
// bands, the frame-exact key changes and the share of three-change shifts
// that still win.
std::vector<std::string> DifficultyPanelLines(const Difficulty& d);
// The solver's panel: what it has done so far.
void DrawProofBar(const Editor& e);
// The limits of the searches from here on (the headless editor's flags).
void SetProofLimits(const SolveLimits& limits);
