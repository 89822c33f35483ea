// The level editor's screen: the level drawn in the game's own skin, the
// mouse placing, dragging, resizing and deleting pieces, the keys of every
// command, the status line and the live warnings, and test play through the
// game's own play loop.
//
// Keys:
//   1-7       place: platform, wall, guard, box, trampoline, start, exit
//   0         no piece to place: presses only take hold of pieces
//   Backspace delete the piece under the pointer
//   Q / E     the trampoline under the pointer 50 weaker / stronger
//   X / Y     wrap across the sides / top and bottom on and off
//   G         grid snap on and off
//   U / I     undo / redo
//   T         play the level here ('Z' or a loss comes back, the run drawn as a trail)
//   P         prove: the solver looks for a win on a thread of its own ('C' cancels);
//             a win is drawn over the level and kept until the level changes
//   S         save: the level file, and for a proved level its proof and the world
//             ghost; an unproved level is saved as a draft (with a draft mark), or
//             beside a proved level as its draft level file; a save that
//             fails says why and offers My levels
//   L         play in the game: straight to the level's screen, beside the editor
//   N         a new, empty level (one undo step)
//   O         export: a saved, proved level's file into the shared folder, its
//             code on the clipboard
//   Escape    leave the level (back to My levels when the editor began there)
// Leaving a level with unsaved changes ('N', Escape, the window's close) asks
// first: Save, Discard or Stay. While there are some, an autosave is kept and
// offered back when the editor starts after a crash (editor/keep.h).
// A shared level's file dropped onto the window is imported into My levels.
#pragma once
#include <string>

// Runs the editor on the level folder (a host path): the level there, or a new
// one when the folder holds none. The platform's window must be open. Returns
// when the player leaves the level; the exit code. windowClosed (when given)
// says whether the window's close ended it, rather than Escape.
int RunEditor(const std::string& folder, bool* windowClosed = nullptr);
