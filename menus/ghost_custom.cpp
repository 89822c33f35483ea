/*
 * Lets the player switch the ghost on or off and drag its opacity, working on a GhostCustomization
 * and touching the settings only on "Customize". OpenGhostCustomization must come first, as it
 * fills in the textures, the font and the starting values; DrawGhostCustomizationPass then draws,
 * reads the mouse and tells the loop whether to go on. Accepting copies the working values into
 * the settings and saves them, and both ways out pass through CloseGhostCustomization.
 */
#include "menus/ghost_custom.h"

#include <cstdio>

#include "platform/platform.h"
#include "profile/settings.h"
#include "render/draw.h"

namespace {

const Colour Black{0, 0, 0};
const Colour PureRed{255, 0, 0};
const Colour TextColour{200, 100, 0};
const Colour TitleKey{10, 10, 10};

const int MetalAlpha = 100;
const int TextBaseline = 235;
const int KnobDrawOffset = 25;  // the figure's left edge lies this far left of knob x
const int KnobTop = 275;

// Gives the figure the alpha, then takes its pure red away again: the new
// alpha reached the red pixels too.
void SetKnobAlpha(Texture* ghost, int alpha) {
    SetTextureAlpha(ghost, alpha);
    KeyOutColour(ghost, PureRed, KeyEqual);
}

// Both ends are included, so a drag can reach x 200 and 800, the places of alpha 0 and 255. As the
// knob takes its x only from inside this box, a dragged alpha cannot leave 0..255.
bool InSliderHitBox(int x, int y) {
    return GhostKnobLeft <= x && x <= GhostKnobRight && GhostSliderTop <= y && y <= GhostSliderBottom;
}

// The two boxes always show the shown flag: a click sets it, and a carried
// press puts back the tick the box gave itself.
void PickShown(GhostCustomization& screen, bool shown, bool pressed) {
    if (pressed) screen.shown = shown;
    screen.offBox.ticked = !screen.shown;
    screen.onBox.ticked = screen.shown;
}

}  // namespace

// Multiplies before dividing, since 600 / 255 alone would be cut to 2. Alpha 128 gives 200 + 76800
// / 255 = 200 + 301 = 501.
int GhostKnobX(int transparency) {
    return GhostKnobLeft + (GhostKnobRight - GhostKnobLeft) * transparency / 255;
}

// Not an exact inverse of GhostKnobX, because both cut the fraction off: alpha 128 puts the knob
// at 501, and 501 gives 76755 / 600 = 127.
int GhostAlphaAt(int knobX) {
    return (255 * knobX - 255 * GhostKnobLeft) / (GhostKnobRight - GhostKnobLeft);
}

// Cut down, not rounded: x 501 gives 301 / 600 * 100 = 50.17, shown as 50.
int GhostPercentAt(int knobX) {
    return int(double(knobX - GhostKnobLeft) / double(GhostKnobRight - GhostKnobLeft) * 100.0);
}

void OpenGhostCustomization(GhostCustomization& screen, const Settings& settings, const Button& back) {
    screen.back = back;
    screen.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    screen.ghost = LoadBitmap("Data\\Images\\ghost_s.bmp");
    screen.rail = LoadBitmap("Data\\Images\\V.R.N_skin\\24.bmp");
    screen.frame = LoadBitmap("Data\\Images\\Gothic_ram2.bmp");
    screen.title = LoadBitmap("Data\\Images\\Transparensy.bmp");

    SetTextureAlpha(screen.metal, MetalAlpha);
    SetKnobAlpha(screen.ghost, settings.ghostTransparency);
    KeyOutColour(screen.frame, Colour{255, 255, 255}, KeyEqual);
    KeyOutColour(screen.title, TitleKey, KeyAbove);

    screen.knobX = GhostKnobX(settings.ghostTransparency);
    // Taken from the settings and not worked out from knobX, which could come out one lower.
    screen.alpha = settings.ghostTransparency;

    screen.percentFont = MakeFontLists(ButtonFace, ButtonFontHeight, 12, 0, false, false, false);
    CreateCheckBox(screen.offBox, 150, 500, CheckBoxSize, CheckBoxSize, " - ghost off", !settings.ghostShown);
    CreateCheckBox(screen.onBox, 150, 600, CheckBoxSize, CheckBoxSize, " - ghost on", settings.ghostShown);
    CreateButton(screen.customize, 550, 550, 300, 60, 85, 40, "Customize");
    screen.shown = settings.ghostShown;
    screen.carriedPress = LeftButtonDown();
}

GhostPassResult DrawGhostCustomizationPass(GhostCustomization& screen) {
    if (!LeftButtonDown()) screen.carriedPress = false;
    // True in each pass while the button is held, not just at the click, which is what lets the
    // knob follow the mouse.
    const bool pressed = LeftButtonDown() && !screen.carriedPress;
    DrawTexture(screen.title, 250, 30, 512, 100);
    DrawStretched(0, 0, 1000, 1000, screen.metal);
    SetColour(Black);
    FillRect(150, 250, 850, 370);
    DrawStretched(135, 245, 1140, 170, screen.frame);

    SetColour(TextColour);
    PrintText(90, TextBaseline, screen.percentFont, "0%");
    PrintText(865, TextBaseline, screen.percentFont, "100%");
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%%", GhostPercentAt(screen.knobX));
    PrintText(screen.knobX, TextBaseline, screen.percentFont, percent);

    DrawTexture(screen.rail, GhostKnobLeft, 355, GhostKnobRight - GhostKnobLeft, 5);

    // Handled before the ghost is drawn, so the figure shows its new place and alpha in this same
    // pass. The percentage above was already printed and follows one pass later. Outside the box
    // the knob stays where it was.
    if (InSliderHitBox(MouseX, MouseY) && pressed) {
        screen.knobX = MouseX;
        screen.alpha = GhostAlphaAt(screen.knobX);
        SetKnobAlpha(screen.ghost, screen.alpha);
    }
    DrawTexture(screen.ghost, screen.knobX - KnobDrawOffset, KnobTop, 60, 80);

    // DrawButton comes first so that the button is drawn even while a press is carried. A click
    // returns at once, leaving the boxes and "Back" out of this last pass.
    if (DrawButton(screen.customize) && pressed) return GhostPassCustomize;

    // PickShown runs even when the press does not count, since the box has already changed its own
    // tick and must be set back.
    if (DrawCheckBox(screen.offBox)) PickShown(screen, false, pressed);
    if (DrawCheckBox(screen.onBox)) PickShown(screen, true, pressed);

    if (DrawButton(screen.back) && pressed) return GhostPassBack;
    return GhostPassGoesOn;
}

// The cast loses nothing of a dragged alpha, which lies in 0..255.
void AcceptGhostCustomization(const GhostCustomization& screen, Settings& settings) {
    settings.ghostShown = screen.shown;
    settings.ghostTransparency = (unsigned char)screen.alpha;
    SaveSettings(settings);
}

void CloseGhostCustomization(GhostCustomization& screen) {
    // Clears each pointer after freeing it, so the struct keeps no dangling texture. The back
    // button is left alone because its fonts belong to the options screen.
    for (Texture** t : {&screen.metal, &screen.ghost, &screen.rail, &screen.frame, &screen.title}) {
        FreeTexture(*t);
        *t = nullptr;
    }
    FreeFontLists(screen.percentFont);
    screen.percentFont = 0;
    ReleaseCheckBox(screen.offBox);
    ReleaseCheckBox(screen.onBox);
    ReleaseButton(screen.customize);
}

// Returns 0 for either button, so the result does not tell the caller whether the settings
// changed.
int GhostCustomizationScreen(Settings& settings, Button back) {
    GhostCustomization screen;
    OpenGhostCustomization(screen, settings, back);
    for (;;) {
        GhostPassResult result = DrawGhostCustomizationPass(screen);
        if (result == GhostPassCustomize) {
            SleepMs(ClickPauseShortMs);
            AcceptGhostCustomization(screen, settings);
            break;
        }
        if (result == GhostPassBack) {
            SleepMs(ClickPauseLongMs);
            break;
        }
        EndMenuPass(nullptr, MenuPassSleepMs);
    }
    CloseGhostCustomization(screen);
    return 0;
}
