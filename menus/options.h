// The options screen: the lighting mode and the skin, each a group of tick
// boxes that act as radio buttons and are saved the moment they are picked,
// and the way to the punk and ghost customization screens.
#pragma once
#include "menus/kit.h"
#include "render/text.h"
#include "render/texture.h"

struct Settings;

enum : int { LightingBoxCount = 4, SkinBoxCount = 3 };

// The screen's widgets, made on entry and released on return.
struct OptionsMenu {
    CheckBox lightingBoxes[LightingBoxCount];  // lightingMode 1..4
    CheckBox skinBoxes[SkinBoxCount];          // skin 1..3; the third only once the new pack is passed
    Button customizePunk;
    Button customizeGhost;
    Button back;
    // The left button was already held when the screen came up (opened, or
    // back from a customization screen): that press acts on nothing here.
    bool carriedPress;
};

// Builds the boxes and buttons and ticks the boxes of the stored choices. A
// stored value outside its group ticks nothing.
void OpenOptionsMenu(OptionsMenu& menu, const Settings& settings);
// Draws and polls the widgets of one pass in their order, acting on each click
// at once (a customization screen runs to its end inside the pass). True when
// "Back" was clicked.
bool PollOptionsMenu(OptionsMenu& menu, Settings& settings);
// Releases the fonts of every box and button.
void CloseOptionsMenu(OptionsMenu& menu);

// Runs the options screen until its "Back" is clicked. The four pictures are
// the main menu's backdrop; they are drawn here but neither changed nor freed.
void OptionsScreen(Texture* subtitle, Texture* title, Texture* logo, Texture* metal, Settings& settings);
