// The pieces every menu screen is built from: the backdrop, the "Back"
// button, tick boxes, and the steps that end each pass of a menu loop.
#pragma once
#include "render/text.h"
#include "render/texture.h"

// A tick box with a label to its right. Boxes of one screen form radio
// groups; the screen keeps the group logic.
struct CheckBox {
    double x;
    double y;
    double width;
    double height;
    bool ticked;
    char label[256];
    int fontBase;
};

// The side of every tick box in the menus.
enum : int { CheckBoxSize = 25 };

// Fills a box in place and makes its own font.
void CreateCheckBox(CheckBox& box, double x, double y, double width, double height, const char* label,
                    bool ticked);
// Draws the box, its tick and its label; true (and ticked) while the left
// mouse button is held over the box, edges included.
bool DrawCheckBox(CheckBox& box);
// Releases the box's font lists.
void ReleaseCheckBox(CheckBox& box);

// The four pictures behind the main menu, the pack menu and the options.
struct MenuBackdrop {
    Texture* subtitle;  // "Data\Images\V.R.N.bmp"
    Texture* title;     // "Data\Images\ZB.bmp", black keyed out
    Texture* logo;      // "Data\Images\bTov.bmp", pure blue keyed out
    Texture* metal;     // "Data\Images\Metal.bmp", alpha 200
};

// Loads and prepares the four pictures.
MenuBackdrop LoadMenuBackdrop();
// Draws subtitle, title, logo and metal overlay, in that order.
void DrawMenuBackdrop(const MenuBackdrop& backdrop);
// Releases the four pictures and clears the record.
void FreeMenuBackdrop(MenuBackdrop& backdrop);

// The "Back" button at (20, 740), 100 x 50, with its own font. The screen that
// creates it releases it; copies handed to sub-screens are not released there.
void CreateBackButton(Button& backButton);

// Sleep between the passes of a menu loop, and the pauses after a click.
enum : int { MenuPassSleepMs = 10, ClickPauseShortMs = 100, ClickPauseLongMs = 200 };

// Ends one pass of a menu loop: presents the frame, draws the backdrop (if
// any) beneath the widgets of the next pass, and sleeps.
void EndMenuPass(const MenuBackdrop* backdrop, int sleepMs);
