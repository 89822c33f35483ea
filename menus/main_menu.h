// The main menu: the hub of the front-end. Six buttons over the menu
// backdrop; every other screen runs inside it as a nested loop.
#pragma once
#include "profile/settings.h"
#include "render/texture.h"

// Runs the main menu. True when a level is to be played: levelFolder
// (LevelFolderSize bytes, cleared by the caller) then holds its folder, and
// currentPack, currentLevel and ghostSource are set. False on "Exit".
// While menuReturnCount is above 0 the pack menu opens at once, until it has
// been left with its "Back".
bool MainMenu(char* levelFolder, Texture* const* fireFrames, Settings& settings, int menuReturnCount);
