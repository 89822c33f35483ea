// The editor's proof: the solver started on a thread of its own, its panel
// while it works, and its answer taken when it is done.
#pragma once
#include "editor/editor_state.h"

// The frame rate of the held-keys check, the headless pacing's.
constexpr int ProofRate = 50;

// Starts the solver on the level as it is now, unless one held key set wins
// it or it clearly cannot be won (then it says so at once). Every end of a
// proof is also printed on standard output ("proof <message>").
void StartProof(Editor& e);
// Takes the solver's answer once it is done: a win that replays is kept.
void FinishProof(Editor& e);
// The solver's panel: what it has done so far.
void DrawProofBar(const Editor& e);
// The limits of the searches from here on (the headless editor's flags).
void SetProofLimits(const SolveLimits& limits);
