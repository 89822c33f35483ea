// The win and loss screens: the level's statistics are counted and saved, a
// faster winning run becomes the level's ghost, and the screen waits for 'R'
// (play again) or 'Z' (back to the menus).
#pragma once
#include <vector>

#include "profile/settings.h"
#include "world/ghost.h"

// Marks the current level passed and counts a win. A pack or level outside
// the tables counts nothing. Needs no GL.
void CountWin(Settings& settings);
// Counts a loss of the current level; returns the raised counter (0 when the
// pack or level is outside the tables). Needs no GL.
int CountLoss(Settings& settings);

// Writes the run over the folder's player's ghost when it beats the stored run there
// (a missing file always loses). Returns true when the run became the ghost.
// Needs no GL.
bool StoreRunIfFaster(const char* folder, const std::vector<GhostFrame>& run);

// After a win: counts it, saves the settings, stores a faster run as the
// level's ghost and shows "You are winner" until 'R' or 'Z' ('Z' raises
// menuReturnCount). The first frame is drawn over the attempt's last scene.
// Only the samples of the stored ghost file are compared, so the attempt's
// ghost is not needed for it.
void ShowWinScreen(const Ghost& ghost, const char* folder, int& menuReturnCount, Settings& settings,
                   const std::vector<GhostFrame>& run);
// After a loss: counts it, saves the settings and shows "You are loser" with
// the number of losses (none for a level of no pack, which keeps no count)
// until 'R' or 'Z'.
void ShowLossScreen(Settings& settings, int& menuReturnCount);
