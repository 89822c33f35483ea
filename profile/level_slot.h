// One level of the two packs: its folder and ghost files, and its wins,
// losses and passed flag in the profile. Every screen asks here.
#pragma once
#include <string>

#include "profile/level_folder.h"
#include "profile/settings.h"

enum : int { OldPack = 1, NewPack = 2 };

struct LevelSlot {
    int pack = 0;    // OldPack or NewPack; any other value is no pack's level
    int number = 0;  // from 1, within its pack
};

// The level the profile has chosen (currentPack, currentLevel).
LevelSlot ChosenLevel(const Settings& settings);
// True for a level of the old pack's 6 or the new pack's 24.
bool InPack(LevelSlot slot);

// The level's folder and ghosts as the game names them. Every pack but the
// old one is the new pack here, as the level screen always took it.
//   folder: "data\levels\<ZB1|ZB_V.R.N>\level<n>", what the level loop gets
//   ghosts: the world ghost and the player's under "Data\levels\<pack>\level<n>"
std::string PackLevelFolder(LevelSlot slot);
std::string WorldGhostFile(LevelSlot slot);
std::string OwnGhostFile(LevelSlot slot);

// The profile's record of the level; null for a level outside the packs,
// whose wins and losses are not kept.
bool* PassedFlag(Settings& settings, LevelSlot slot);
int* WinCounter(Settings& settings, LevelSlot slot);
int* LossCounter(Settings& settings, LevelSlot slot);
bool LevelPassed(const Settings& settings, LevelSlot slot);
int LevelWins(const Settings& settings, LevelSlot slot);    // 0 outside the packs
int LevelLosses(const Settings& settings, LevelSlot slot);
