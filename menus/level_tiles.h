// The level tiles of the pack menu's lists and of My levels: a button-like
// place for a level, with a box on either side whose flames burn while the
// pointer rests on it, and the set of eight that one list shows.
#pragma once
#include "render/texture.h"
#include "world/level.h"
#include "world/objects.h"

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

constexpr int MaxListTiles = 8;

// The eight tiles of one pack menu and the box image and font they share.
struct TileSet {
    Texture* boxImage;
    int fontBase;
    LevelTile tiles[MaxListTiles];
};
// Loads the box image, makes the font and lays out the tiles from the top.
void OpenTileSet(TileSet& set, Texture* const* fireFrames);
void CloseTileSet(TileSet& set);
