// The punk customization screen: nine sliders recolour the punk's hair,
// clothes and shoes with a live preview of the right-facing figure;
// "Customize" rebuilds the three sprites, stores the colours and saves.
#pragma once
#include <cstddef>
#include <vector>

#include "render/punk.h"
#include "render/text.h"
#include "render/texture.h"

struct Settings;

// The three tinted parts, in the order of the panels from left to right.
enum PunkPart : int { PunkHair = 0, PunkClothes = 1, PunkShoes = 2, PunkPartCount = 3 };
enum : int { ColourChannels = 3 };  // red, green, blue

// Every slider's track runs from SliderTop down to SliderBottom; a component v
// puts the knob's centre at SliderTop + v.
enum : int { SliderTop = 270, SliderBottom = 524, SliderHalfWidth = 10, PunkKnobSize = 30 };
// Frames of the loading display after "Customize".
enum : int { PunkLoadingFrames = 500 };

// x of the track of one slider: part's panel, channel 0 red, 1 green, 2 blue.
int PunkSliderTrackX(int part, int channel);

struct PunkCustomization {
    Button back;  // the options screen's; its fonts are not ours to release
    Button customize;
    Texture* metal;
    Texture* frame;
    PunkLayers preview;  // right-facing, tinted with the working colours every pass
    // The preview's hair, clothes and shoes pixels as loaded, so every pass
    // tints from the plain layer and a slider can darken a channel again.
    std::vector<unsigned char> plainLayers[PunkPartCount];
    Texture* panels[PunkPartCount];
    Texture* captions[PunkPartCount];
    Texture* knobs[PunkPartCount][ColourChannels];
    Colour colours[PunkPartCount];  // working colours; reach Settings on "Customize"
};

// Loads and prepares the screen's pictures and takes the stored colours.
void OpenPunkCustomization(PunkCustomization& screen, const Settings& settings, const Button& back);

enum PunkPassResult : int { PunkPassGoesOn = 0, PunkPassCustomize = 1, PunkPassBack = 2 };
// Draws one pass of the editing loop and reads the sliders and buttons; does
// not present.
PunkPassResult DrawPunkCustomizationPass(PunkCustomization& screen);

// One slider component after a pass: MouseY - SliderTop while the left button
// is held inside the slider's hit box, otherwise the value made whole and
// taken modulo 256.
float SliderComponent(float value, int trackX);

// Composes the three sprites from the working colours through the capture
// frame, replaces the record's sprites, stores the colours and presents the
// capture frame.
void RebuildCustomPunk(PunkCustomization& screen, Settings& settings);
// The loading display: PunkLoadingFrames presented frames of the new sprites.
void ShowPunkLoading(PunkCustomization& screen, const Settings& settings);
// The loading line of frame i of the display ("Loading - 0%" .. "Loading - 99%").
void FormatPunkLoadingLine(char* buffer, size_t size, int frame);

// Releases every picture and font the screen made.
void ClosePunkCustomization(PunkCustomization& screen);

// Runs the screen until "Customize" or "Back". Returns 0.
int PunkCustomizationScreen(Settings& settings, Button back);
