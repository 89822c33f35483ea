/*
 * Shows the lighting and skin choices as two groups of tick boxes and leads to the two
 * customization screens. OpenOptionsMenu builds the widgets from the settings, PollOptionsMenu
 * draws and acts on them pass after pass until "Back", and CloseOptionsMenu releases them. The
 * carriedPress flag is shared by the polled widgets: it keeps a press begun on another screen from
 * acting on this one.
 */
#include "menus/options.h"

#include "menus/ghost_custom.h"
#include "menus/punk_custom.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {

struct BoxPlace {
    int x;
    int y;
    const char* label;
};

// The order sets the stored value: the box at index 0 stands for lightingMode 1, the one at index
// 3 for 4.
const BoxPlace LightingPlaces[LightingBoxCount] = {
    {50, 150, " - V.R.N mode"},
    {50, 250, " - \"Lights off\" mode"},
    {50, 350, " - \"Darkness\" mode"},
    {50, 450, " - Hardcore mode"},
};

const BoxPlace SkinPlaces[SkinBoxCount] = {
    {570, 150, " - V.R.N skin"},
    {570, 250, " - Original skin"},
    {570, 350, " - Fuck Yeah skin"},
};

// Moves the group's tick to the box at index.
void TickOnly(CheckBox* group, int count, int index) {
    for (int i = 0; i < count; ++i) group[i].ticked = i == index;
}

// Draws and polls one box of a radio group; a click moves the tick there,
// stores the choice (box number) and saves at once.
void PollGroupBox(CheckBox* group, int count, int index, int& choice, bool carriedPress, Settings& settings) {
    // The tick is noted before DrawCheckBox, which may change it on a click, so a carried press
    // can be undone.
    const bool wasTicked = group[index].ticked;
    if (!DrawCheckBox(group[index])) return;
    if (carriedPress) {
        group[index].ticked = wasTicked;
        return;
    }
    // Setting the whole group also keeps the box ticked when the one clicked was the current
    // choice already.
    TickOnly(group, count, index);
    choice = index + 1;
    SaveSettings(settings);
}

}  // namespace

void OpenOptionsMenu(OptionsMenu& menu, const Settings& settings) {
    for (int i = 0; i < LightingBoxCount; ++i) {
        const BoxPlace& p = LightingPlaces[i];
        CreateCheckBox(menu.lightingBoxes[i], p.x, p.y, CheckBoxSize, CheckBoxSize, p.label, false);
    }
    for (int i = 0; i < SkinBoxCount; ++i) {
        const BoxPlace& p = SkinPlaces[i];
        CreateCheckBox(menu.skinBoxes[i], p.x, p.y, CheckBoxSize, CheckBoxSize, p.label, false);
    }
    CreateButton(menu.customizePunk, 100, 570, 300, 70, 15, 40, "Customize my Punk");
    CreateButton(menu.customizeGhost, 600, 570, 300, 70, 35, 40, "Customize Ghost");
    CreateBackButton(menu.back);

    // A damaged file may hold any number here: only a box of the group is ticked.
    if (settings.lightingMode >= 1 && settings.lightingMode <= LightingBoxCount)
        menu.lightingBoxes[settings.lightingMode - 1].ticked = true;
    if (settings.skin >= 1 && settings.skin <= SkinBoxCount) menu.skinBoxes[settings.skin - 1].ticked = true;
    menu.carriedPress = LeftButtonDown();
}

bool PollOptionsMenu(OptionsMenu& menu, Settings& settings) {
    // The flag falls on the first pass that finds the button up; later presses count.
    if (!LeftButtonDown()) menu.carriedPress = false;
    for (int i = 0; i < LightingBoxCount; ++i)
        PollGroupBox(menu.lightingBoxes, LightingBoxCount, i, settings.lightingMode, menu.carriedPress, settings);
    // The third skin is the reward for the whole new pack.
    const int shownSkins = AllNewPackPassed(settings) ? SkinBoxCount : SkinBoxCount - 1;
    // Only the shown boxes are polled, but the whole group's size is passed on, so picking another
    // skin also clears a tick on the hidden third box.
    for (int i = 0; i < shownSkins; ++i)
        PollGroupBox(menu.skinBoxes, SkinBoxCount, i, settings.skin, menu.carriedPress, settings);

    // DrawButton stands before the flag so that the button is drawn even while a carried press is
    // ignored.
    if (DrawButton(menu.customizePunk) && !menu.carriedPress) {
        PunkCustomizationScreen(settings, menu.back);
        // The customization screen is lent this same "Back" button; if the click that left it is
        // still held, it would otherwise close the options too.
        menu.carriedPress = LeftButtonDown();
    }
    if (DrawButton(menu.customizeGhost) && !menu.carriedPress) {
        GhostCustomizationScreen(settings, menu.back);
        menu.carriedPress = LeftButtonDown();
    }
    if (DrawButton(menu.back) && !menu.carriedPress) {
        SleepMs(ClickPauseLongMs);
        return true;
    }
    return false;
}

void CloseOptionsMenu(OptionsMenu& menu) {
    for (CheckBox& box : menu.lightingBoxes) ReleaseCheckBox(box);
    for (CheckBox& box : menu.skinBoxes) ReleaseCheckBox(box);
    ReleaseButton(menu.customizePunk);
    ReleaseButton(menu.customizeGhost);
    ReleaseButton(menu.back);
}

void OptionsScreen(Texture* subtitle, Texture* title, Texture* logo, Texture* metal, Settings& settings) {
    // This only groups the caller's pointers for EndMenuPass, so the pictures are not freed here.
    const MenuBackdrop backdrop{subtitle, title, logo, metal};
    OptionsMenu menu;
    OpenOptionsMenu(menu, settings);
    while (!PollOptionsMenu(menu, settings)) EndMenuPass(&backdrop, MenuPassSleepMs);
    CloseOptionsMenu(menu);
}
