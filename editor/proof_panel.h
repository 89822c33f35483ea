// The editor's proof: the solver started on a thread of its own, its panel
// while it works, and its answer taken when it is done.
#pragma once
#include "editor/editor_state.h"

// Starts the solver on the level as it is now.
void StartProof(Editor& e);
// Takes the solver's answer once it is done: a win that replays is kept.
void FinishProof(Editor& e);
// The solver's panel: what it has done so far.
void DrawProofBar(const Editor& e);
