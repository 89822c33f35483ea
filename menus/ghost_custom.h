// The ghost customization screen: ghost on or off, and its opacity on a
// slider whose knob is the ghost figure itself, drawn at that opacity.
#pragma once
#include "menus/kit.h"
#include "render/text.h"
#include "render/texture.h"

struct Settings;

// The slider: the knob moves from GhostKnobLeft (alpha 0) to GhostKnobRight
// (alpha 255); its hit box spans those x and GhostSliderTop..GhostSliderBottom.
enum : int { GhostKnobLeft = 200, GhostKnobRight = 800, GhostSliderTop = 270, GhostSliderBottom = 350 };

// Knob x for a stored ghost alpha.
int GhostKnobX(int transparency);
// The alpha the knob at x stands for, with integer division.
int GhostAlphaAt(int knobX);
// The percentage shown above the knob at x.
int GhostPercentAt(int knobX);

struct GhostCustomization {
    Button back;  // the options screen's; its fonts are not ours to release
    Button customize;
    Texture* metal;
    Texture* ghost;  // the knob
    Texture* rail;
    Texture* frame;
    Texture* title;
    int percentFont;
    CheckBox offBox;
    CheckBox onBox;
    int knobX;
    // The alpha "Customize" stores: the stored one until the knob is dragged,
    // so confirming without a drag does not wear the value down.
    int alpha;
    bool shown;
    // The left button was already held when the screen opened (the options
    // screen's "Customize Ghost" lies over "Customize"): that press acts on
    // nothing here.
    bool carriedPress;
};

void OpenGhostCustomization(GhostCustomization& screen, const Settings& settings, const Button& back);

enum GhostPassResult : int { GhostPassGoesOn = 0, GhostPassCustomize = 1, GhostPassBack = 2 };
// Draws one pass and reads the slider, the boxes and the buttons; does not
// present.
GhostPassResult DrawGhostCustomizationPass(GhostCustomization& screen);
// Stores the working shown flag and alpha and saves the settings.
void AcceptGhostCustomization(const GhostCustomization& screen, Settings& settings);
void CloseGhostCustomization(GhostCustomization& screen);

// Runs the screen until "Customize" or "Back". Returns 0.
int GhostCustomizationScreen(Settings& settings, Button back);
