#include "menus/pack_menu.h"

#include <cstdio>

#include "menus/level_screen.h"
#include "menus/my_levels.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "profile/level_slot.h"
#include "render/draw.h"
#include "world/objects.h"

const LevelList LevelLists[LevelListCount] = {
    {"Zorblat1", 400, 525, 20, OldPackLevels, 1, 1},
    {"Easy", 400, 225, 70, 8, 1, 2},
    {"Medium", 400, 325, 60, 8, 9, 2},
    {"Hard", 400, 425, 70, 8, 17, 2},
};

namespace {

const int ListButtonWidth = 200;
const int ListButtonHeight = 50;
const double ListLabelDy = 35;
const int TileX = 400;
const int TileTop = 25;
const int TileStep = 100;
const int TileWidth = 200;
const int TileHeight = 50;
// "My levels", beside the old pack's list and clear of every button of the
// main menu, so a press held from there opens nothing.
const int MyLevelsX = 700;
const int MyLevelsY = 525;
const int MyLevelsLabelDx = 35;
// Where the tiles' boxes think the player is: far off the screen, so no box
// catches fire by touch.
const double FarAway = -1000;

void RunTileBoxes(LevelTile& tile) {
    int unusedCount = 0;
    UpdateBox(tile.leftBox, tile.boxImage, unusedCount, tile.fireFrames, FarAway, FarAway);
    UpdateBox(tile.rightBox, tile.boxImage, unusedCount, tile.fireFrames, FarAway, FarAway);
}

}  // namespace

int TileLevel(const LevelList& list, int tile) {
    return list.firstLevel + tile;
}

int TileShownNumber(const Settings& settings, const LevelList& list, int tile) {
    int level = TileLevel(list, tile);
    bool passed = LevelPassed(settings, LevelSlot{list.pack == OldPack ? OldPack : NewPack, level});
    return passed ? PassedShownNumber : level;
}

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
    set.boxImage = nullptr;
    set.fontBase = 0;
}

bool RunLevelList(TileSet& set, const LevelList& list, MenuBackdrop& backdrop, Settings& settings,
                  const Button& backButton, Texture* const* fireFrames, char* levelFolder) {
    for (;;) {
        for (int i = 0; i < list.tiles; ++i) {
            if (!DrawLevelTile(set.tiles[i], TileShownNumber(settings, list, i))) continue;
            settings.currentPack = list.pack;
            settings.currentLevel = TileLevel(list, i);
            SleepMs(ClickPauseShortMs);
            if (LevelScreen(backdrop, settings, backButton, fireFrames, levelFolder)) return true;
        }
        if (DrawButton(backButton)) {
            SleepMs(ClickPauseLongMs);
            return false;
        }
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
}

bool PackMenu(MenuBackdrop& backdrop, Settings& settings, Button backButton, Texture* const* fireFrames,
              char* levelFolder) {
    Button listButtons[LevelListCount];
    for (int l = 0; l < LevelListCount; ++l) {
        const LevelList& list = LevelLists[l];
        CreateButton(listButtons[l], list.x, list.y, ListButtonWidth, ListButtonHeight, list.labelDx, ListLabelDy,
                     list.label);
    }
    Button myLevels;
    CreateButton(myLevels, MyLevelsX, MyLevelsY, ListButtonWidth, ListButtonHeight, MyLevelsLabelDx, ListLabelDy,
                 "My levels");
    SleepMs(ClickPauseShortMs);
    // One box image and one font serve all eight tiles.
    TileSet set;
    OpenTileSet(set, fireFrames);
    bool play = false;
    for (;;) {
        for (int l = 0; l < LevelListCount && !play; ++l) {
            if (!DrawButton(listButtons[l])) continue;
            SleepMs(ClickPauseLongMs);
            play = RunLevelList(set, LevelLists[l], backdrop, settings, backButton, fireFrames, levelFolder);
        }
        if (!play && DrawButton(myLevels)) {
            SleepMs(ClickPauseLongMs);
            play = MyLevelsMenu(backdrop, settings, backButton, fireFrames, levelFolder);
        }
        // A level file dropped here opens My levels, which takes it in.
        std::string dropped;
        if (!play && TakeDroppedFile(dropped))
            play = MyLevelsMenu(backdrop, settings, backButton, fireFrames, levelFolder, dropped);
        if (play) break;
        if (DrawButton(backButton)) {
            SleepMs(ClickPauseLongMs);
            break;
        }
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
    for (Button& b : listButtons) ReleaseButton(b);
    ReleaseButton(myLevels);
    CloseTileSet(set);
    return play;
}
