// What the editor's screen draws: the level in the game's own skin, the
// overlay over it (grid, guards' bounds, trails, the status lines and the
// warnings) and the help.
#pragma once
#include "editor/editor_state.h"
#include "editor/model.h"

// The top of the bottom status bar, in drawing units.
constexpr int EditorBarTop = 772;

// The level as the game draws it, guards where they stand, the punk at the start.
void DrawLevel(Editor& e);
// Everything drawn over the level; hover is the piece under the pointer.
void DrawOverlay(Editor& e, const PieceAt& hover);
// The keys and the mouse's ways, over the level ('H').
void DrawHelp(const Editor& e);
