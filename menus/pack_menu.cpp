/*
 * Runs the pack menu: a choice of level lists, the tile list each one opens, and the way to My
 * levels. The lists come from one table, and a clicked tile becomes the pack and level in the
 * settings, which the level screen then reads. Each nested loop returns true for "Play", and that
 * answer is passed straight up without another draw, because the backdrop is gone by then.
 */
#include "menus/pack_menu.h"

#include <cstdio>

#include "menus/level_screen.h"
#include "menus/my_levels.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "profile/level_slot.h"
#include "render/draw.h"
#include "world/objects.h"

// After the label and its place come the number of tiles, the first level and the pack. The three
// lists of pack 2 cover levels 1 to 8, 9 to 16 and 17 to 24. A list may have at most MaxListTiles
// tiles, as they index the shared set.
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
// "My levels", beside the old pack's list and clear of every button of the
// main menu, so a press held from there opens nothing.
const int MyLevelsX = 700;
const int MyLevelsY = 525;
const int MyLevelsLabelDx = 35;

}  // namespace

int TileLevel(const LevelList& list, int tile) {
    // Tile 3 of "Medium" is level 9 + 3 = 12.
    return list.firstLevel + tile;
}

int TileShownNumber(const Settings& settings, const LevelList& list, int tile) {
    int level = TileLevel(list, tile);
    // Any pack but the old one is looked up as the new one.
    bool passed = LevelPassed(settings, LevelSlot{list.pack == OldPack ? OldPack : NewPack, level});
    return passed ? PassedShownNumber : level;
}

bool RunLevelList(TileSet& set, const LevelList& list, MenuBackdrop& backdrop, Settings& settings,
                  const Button& backButton, Texture* const* fireFrames, char* levelFolder) {
    for (;;) {
        for (int i = 0; i < list.tiles; ++i) {
            if (!DrawLevelTile(set.tiles[i], TileShownNumber(settings, list, i))) continue;
            // Both must be set before LevelScreen, which takes the level to show from them. They
            // keep these values after its "Back".
            settings.currentPack = list.pack;
            settings.currentLevel = TileLevel(list, i);
            SleepMs(ClickPauseShortMs);
            if (LevelScreen(backdrop, settings, backButton, fireFrames, levelFolder)) return true;
        }
        if (DrawButton(backButton)) {
            // PackMenu polls this same button next, so the pause gives the press time to end
            // before it could close that menu too.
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
        // Testing play here stops the other list buttons from being drawn once a level has been
        // chosen.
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
        // One file is taken here and handed on; MyLevelsMenu fetches any others itself.
        if (!play && TakeDroppedFile(dropped))
            play = MyLevelsMenu(backdrop, settings, backButton, fireFrames, levelFolder, dropped);
        if (play) break;
        if (DrawButton(backButton)) {
            SleepMs(ClickPauseLongMs);
            break;
        }
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
    // The "Back" button is the caller's and is not released here.
    for (Button& b : listButtons) ReleaseButton(b);
    ReleaseButton(myLevels);
    CloseTileSet(set);
    return play;
}
