// The pack menu: the old pack and the three thirds of the new pack, each a
// list of level tiles whose boxes burn while the pointer rests on them.
// Clicking a tile opens that level's screen.
#pragma once
#include "menus/kit.h"
#include "profile/settings.h"
#include "render/text.h"
#include "render/texture.h"
#include "world/level.h"

// The shown number of a passed level: its tile reads "PASSED".
constexpr int PassedShownNumber = 100500;

// One place in a level list, with a box on either side.
struct LevelTile {
    double left;
    double right;
    double top;
    double bottom;
    Box leftBox;
    Box rightBox;
    Texture* const* fireFrames;  // the intro's 256 flame frames
    Texture* boxImage;           // shared by the tiles of one pack menu
    int fontBase;                // shared likewise
};

// Fills the tile's rectangle and puts its two boxes beside it, both out.
// The box image and font belong to the caller.
void CreateLevelTile(LevelTile& tile, int x, int y, int width, int height, Texture* const* fireFrames,
                     Texture* boxImage, int fontBase);
// Draws the tile with "level - <n>" (or "PASSED" for PassedShownNumber) and
// runs its boxes: burning while the pointer is over it, out and reset when
// not. True while the left button is held over it; the tile itself is then
// not drawn, only its boxes.
bool DrawLevelTile(LevelTile& tile, int shownNumber);
// The same with any caption starting dx from the tile's left edge, and a
// mark (null for none) markDx from it.
bool DrawCaptionedTile(LevelTile& tile, const char* caption, int dx, const char* mark = nullptr, int markDx = 0);
// The tile's caption and where it starts, relative to the tile's left edge.
void FormatTileCaption(int shownNumber, char* text, int size, int& dx);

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
constexpr int MaxListTiles = 8;
// "Zorblat1", "Easy", "Medium" and "Hard", in the order they are polled.
extern const LevelList LevelLists[LevelListCount];

// The level number of a list's tile i (from 0), counted from 1 in its pack.
int TileLevel(const LevelList& list, int tile);
// PassedShownNumber when the level's passed flag is set, else its number.
int TileShownNumber(const Settings& settings, const LevelList& list, int tile);

// The eight tiles of one pack menu and the box image and font they share.
struct TileSet {
    Texture* boxImage;
    int fontBase;
    LevelTile tiles[MaxListTiles];
};
// Loads the box image, makes the font and lays out the tiles from the top.
void OpenTileSet(TileSet& set, Texture* const* fireFrames);
void CloseTileSet(TileSet& set);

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
