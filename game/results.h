// The win and loss screens: the level's statistics are counted and saved, a
// faster winning run becomes the level's ghost, and the screen waits for 'R'
// (play again) or 'Z' (back to the menus).
#pragma once
#include <vector>

#include "profile/own_levels.h"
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

// A level of My levels keeps its record in its folder (record.txt): a win
// counts there with the run's time as the best when it is faster; a loss
// counts there. Return the record as written. Need no GL.
OwnLevelRecord CountOwnWin(const char* folder, const std::vector<GhostFrame>& run);
OwnLevelRecord CountOwnLoss(const char* folder);

// After a win: counts it, saves the settings, stores a faster run as the
// level's ghost and shows "You are winner" until 'R' or 'Z' ('Z' raises
// menuReturnCount). The first frame is drawn over the attempt's last scene.
// Only the samples of the stored ghost file are compared, so the attempt's
// ghost is not needed for it. A level of My levels (ownLevel) counts in its
// own record instead, and a level of no pack counts nothing: for both the
// settings are neither changed nor saved.
void ShowWinScreen(const Ghost& ghost, const char* folder, int& menuReturnCount, Settings& settings,
                   const std::vector<GhostFrame>& run, bool ownLevel = false);
// After a loss: counts it, saves the settings and shows "You are loser" with
// the number of losses (none for a level of no pack, which keeps no count)
// until 'R' or 'Z'. A level of My levels counts in its own record (folder);
// for it and for a level of no pack the settings are not saved.
void ShowLossScreen(Settings& settings, int& menuReturnCount, const char* ownLevelFolder = nullptr);
