// What the editor's screen draws: the level in the game's own skin, the
// overlay over it (grid, guards' bounds, trails, the status lines and the
// warnings) and the help.
#pragma once
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/model.h"

// The top of the bottom status bar, in drawing units.
constexpr int EditorBarTop = 772;

// The warnings as the screen lists them: the first `most`, then "and N more".
std::vector<std::string> CappedWarnings(const std::vector<std::string>& all, size_t most = 3);

// The piece of the palette strip (bottom right) at (x, y); false off it.
bool PalettePieceAt(int x, int y, Piece& piece);

// Which strips over the level are shown, not folded to their tab: the
// message and warnings at the top, the status bar and the palette at the
// bottom.
struct StripsShown {
    bool top = true, bottom = true, palette = true;
};
StripsShown ShownStrips(const Editor& e);

// The level as the game draws it, guards where they stand, the punk at the start.
void DrawLevel(Editor& e);
// Everything drawn over the level; hover is the piece under the pointer.
void DrawOverlay(Editor& e, const PieceAt& hover);
// The keys and the mouse's ways, over the level ('H').
void DrawHelp(const Editor& e);
