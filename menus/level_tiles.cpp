/*
 * Draws a clickable place for a level, with a box at either side whose flames follow the pointer,
 * and builds the set that a list shows. OpenTileSet comes first: it loads the one box image and
 * the one font, and the tiles borrow both. On each pass a draw call compares the pointer with the
 * rectangle, sets the boxes burning or out, and runs them after that. CloseTileSet gives the
 * shared image and font back, which ends the use of the tiles too.
 */
#include "menus/level_tiles.h"

#include <cstdio>

#include "menus/kit.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/text.h"

namespace {

const int TileX = 400;
const int TileTop = 25;
const int TileStep = 100;
const int TileWidth = 200;
const int TileHeight = 50;
// Where the tiles' boxes think the player is: far off the screen, so no box
// catches fire by touch.
const double FarAway = -1000;

// UpdateBox needs a counter to write to; a tile has no use for the count, so it goes to a local
// that is dropped. Whether the flames burn is decided beforehand by DrawCaptionedTile.
void RunTileBoxes(LevelTile& tile) {
    int unusedCount = 0;
    UpdateBox(tile.leftBox, tile.boxImage, unusedCount, tile.fireFrames, FarAway, FarAway);
    UpdateBox(tile.rightBox, tile.boxImage, unusedCount, tile.fireFrames, FarAway, FarAway);
}

}  // namespace

void FormatTileCaption(int shownNumber, char* text, int size, int& dx) {
    if (shownNumber == PassedShownNumber) {
        std::snprintf(text, size_t(size), "PASSED");
        dx = 35;
    } else {
        std::snprintf(text, size_t(size), "level - %d", shownNumber);
        dx = 50;
    }
}

void CreateLevelTile(LevelTile& tile, int x, int y, int width, int height, Texture* const* fireFrames,
                     Texture* boxImage, int fontBase) {
    tile.left = x;
    tile.right = x + width;
    tile.top = y;
    tile.bottom = y + height;
    // With x 400, y 25, width 200 and height 50, the left box stands at 350, 60 and the right one
    // at 620, 60.
    tile.leftBox = Box{x - 50, y + height - 15, false, 0};
    tile.rightBox = Box{x + width + 20, y + height - 15, false, 0};
    tile.fireFrames = fireFrames;
    tile.boxImage = boxImage;
    tile.fontBase = fontBase;
}

bool DrawLevelTile(LevelTile& tile, int shownNumber) {
    char text[32];
    int dx;
    FormatTileCaption(shownNumber, text, sizeof text, dx);
    return DrawCaptionedTile(tile, text, dx);
}

bool DrawCaptionedTile(LevelTile& tile, const char* caption, int dx, const char* mark, int markDx) {
    double mx = MouseX, my = MouseY;
    bool hovered = tile.left <= mx && mx <= tile.right && tile.top <= my && my <= tile.bottom;
    // This tests a held button, not a fresh press, so it is true on every pass until the button
    // comes up; callers pause or change screens after it. The boxes keep the state the last pass
    // gave them.
    if (hovered && LeftButtonDown()) {
        PlayClick();
        RunTileBoxes(tile);
        return true;
    }
    int left = int(tile.left), top = int(tile.top), right = int(tile.right), bottom = int(tile.bottom);
    // A tile looks like a button, lit while the pointer is over it.
    const ButtonLook& look = hovered ? ButtonLit : ButtonPlain;
    SetColour(look.border);
    FillRect(left, top, right, bottom);
    SetColour(look.face);
    FillRect(left + 1, top + 1, right - 1, bottom - 1);
    if (hovered) {
        // The flames go on from the frame they were at.
        tile.leftBox.burning = true;
        tile.rightBox.burning = true;
    } else {
        tile.leftBox.burning = false;
        tile.leftBox.fireFrame = 0;
        tile.rightBox.burning = false;
        tile.rightBox.fireFrame = 0;
    }
    SetColour(look.label);
    PrintText(int(tile.left + dx), int(tile.bottom - 15), tile.fontBase, caption);
    if (mark) PrintText(int(tile.left + markDx), int(tile.bottom - 15), tile.fontBase, mark);
    RunTileBoxes(tile);
    return false;
}

void OpenTileSet(TileSet& set, Texture* const* fireFrames) {
    set.boxImage = LoadBitmap("Data\\Images\\Box.bmp");
    KeyOutColour(set.boxImage, Colour{255, 255, 255}, KeyEqual);
    set.fontBase = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
    for (int i = 0; i < MaxListTiles; ++i)
        CreateLevelTile(set.tiles[i], TileX, TileTop + TileStep * i, TileWidth, TileHeight, fireFrames, set.boxImage,
                        set.fontBase);
}

void CloseTileSet(TileSet& set) {
    FreeTexture(set.boxImage);
    FreeFontLists(set.fontBase);
    // The tiles keep their own copies of both handles, so none may be drawn again until the set is
    // reopened.
    set.boxImage = nullptr;
    set.fontBase = 0;
}
