// The program entry shared by the game binary and the headless harness.
#pragma once

// Runs the game from start-up to "Exit"; returns the process exit code.
// With ownLevel (a level folder), the game plays that level alone: its level
// screen and the play loop, until "Back"; the profile's record of the 30
// levels is left as it is. A folder holding a draft (not proved in the
// editor) is refused. fromEditor (the editor's "Play in game"): the intro asks
// nothing and makes the fire the fast way.
int GameMain(const char* ownLevel = nullptr, bool fromEditor = false);
