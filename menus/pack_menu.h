// The pack menu: the old pack and the three thirds of the new pack, each a
// list of level tiles whose boxes burn while the pointer rests on them.
// Clicking a tile opens that level's screen.
#pragma once
#include "menus/kit.h"
#include "menus/level_tiles.h"
#include "profile/settings.h"
#include "render/text.h"
#include "render/texture.h"
#include "world/level.h"

// A list of the pack menu: its button, how many tiles it shows, the level
// number of its first tile and the pack written into currentPack.
struct LevelList {
    const char* label;
    int x, y, labelDx;
    int tiles;
    int firstLevel;
    int pack;
};
constexpr int LevelListCount = 4;
// "Zorblat1", "Easy", "Medium" and "Hard", in the order they are polled.
extern const LevelList LevelLists[LevelListCount];

// The level number of a list's tile i (from 0), counted from 1 in its pack.
int TileLevel(const LevelList& list, int tile);
// PassedShownNumber when the level's passed flag is set, else its number.
int TileShownNumber(const Settings& settings, const LevelList& list, int tile);

// Runs one list as a loop of its own, over the backdrop: a clicked tile sets
// currentPack and currentLevel and opens its level screen. True when that
// screen's "Play" was pressed, false when the list's "Back" was.
bool RunLevelList(TileSet& set, const LevelList& list, MenuBackdrop& backdrop, Settings& settings,
                  const Button& backButton, Texture* const* fireFrames, char* levelFolder);

// Runs the pack menu over the main menu's backdrop, with "My levels" beside
// the old pack (menus/my_levels.h). True when a level screen's "Play" was pressed (levelFolder then holds the level's folder and
// the backdrop has been released), false on "Back".
bool PackMenu(MenuBackdrop& backdrop, Settings& settings, Button backButton, Texture* const* fireFrames,
              char* levelFolder);
