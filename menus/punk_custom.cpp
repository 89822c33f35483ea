/*
 * Runs an interactive screen in which mouse-driven sliders edit a working copy of three colours,
 * and on confirmation turns that copy into new sprites and stored settings. Opening loads the
 * pictures and copies the colours out of the settings; each pass then draws everything, reads the
 * sliders, retints the preview and last reads the buttons. Confirming draws the three poses into
 * one frame, grabs them as sprites, hands these to the settings and only then shows the loading
 * display and saves. Leaving by "Back" discards the working copy, since the settings are not
 * written before confirmation. Both ways out end in the same close, which relies on opening having
 * filled every pointer.
 */
#include "menus/punk_custom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "menus/kit.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "render/draw.h"

namespace {

const Colour White{255, 255, 255};
const Colour LoadingTextColour{200, 0, 0};
const Colour ChoiceTextColour{255, 127.5f, 0};

const int MetalAlpha = 200;
const int PanelTop = 240, PanelWidth = 200, PanelHeight = 304;
const int TrackWidth = 2;
// The knob's left edge lies this far left of its track.
const int KnobOffset = 20;

// This table and the other per-part tables are indexed by PunkPart, and KnobFiles by channel, so
// an entry's position ties it to its part; reordering the enum means reordering them all.
const char* const PanelFiles[PunkPartCount] = {
    "Data\\Images\\Custom_Menu\\karPhai.bmp",
    "Data\\Images\\Custom_Menu\\karPclo.bmp",
    "Data\\Images\\Custom_Menu\\karPsho.bmp",
};
const char* const CaptionFiles[PunkPartCount] = {
    "Data\\Images\\Custom_Menu\\hCol.bmp",
    "Data\\Images\\Custom_Menu\\sCol.bmp",
    "Data\\Images\\Custom_Menu\\shCol.bmp",
};
const char* const KnobFiles[ColourChannels] = {
    "Data\\Images\\Custom_Menu\\R.bmp",
    "Data\\Images\\Custom_Menu\\G.bmp",
    "Data\\Images\\Custom_Menu\\B.bmp",
};

struct Place {
    int x, y, w, h;
};
const Place CaptionPlaces[PunkPartCount] = {{310, 150, 200, 200}, {460, 150, 220, 220}, {700, 150, 220, 220}};
// The steps equal PanelWidth, so the panels touch without overlapping: 300 to 500, 500 to 700 and
// 700 to 900.
const int PanelX[PunkPartCount] = {300, 500, 700};
// The panels are drawn and read in this order.
const PunkPart PanelOrder[PunkPartCount] = {PunkHair, PunkShoes, PunkClothes};

// The figure's preview: a white card in the frame.
const Place PreviewCard = {70, 300, 150, 200};
const int PreviewFigureX = 120, PreviewFigureY = 350;

// The frame around the capture squares, in the capture frame and the loading display.
const Place CaptureFrame = {400, 300, 780, 265};

// Returns a reference so that a slider can write straight into the working colour. Any channel
// other than 0 or 1 gives blue.
float& Channel(Colour& colour, int channel) {
    return channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
}

Texture* PreviewLayer(PunkCustomization& screen, int part) {
    return part == PunkHair ? screen.preview.hair : part == PunkClothes ? screen.preview.clothes : screen.preview.shoes;
}

// The caller owns the texture and must free it.
Texture* LoadKeyedWhite(const char* path) {
    Texture* t = LoadBitmap(path);
    KeyOutColour(t, White, KeyEqual);
    return t;
}

// Must run after the layer is loaded and before its first tint, or the copy would keep tinted
// pixels. Four bytes are kept for each pixel, and the sizes are widened before multiplying so that
// the product is not computed in int.
void KeepPlainPixels(PunkCustomization& screen, int part) {
    const Texture* layer = PreviewLayer(screen, part);
    const size_t bytes = size_t(layer->width) * size_t(layer->height) * 4;
    screen.plainLayers[part].assign(layer->pixels, layer->pixels + bytes);
}

// Tints the preview's layer afresh from its plain pixels.
void TintPreviewLayer(PunkCustomization& screen, int part) {
    Texture* layer = PreviewLayer(screen, part);
    const std::vector<unsigned char>& plain = screen.plainLayers[part];
    // Tints would otherwise pile up pass after pass. The copy has the length taken at opening, so
    // the layer must keep its dimensions.
    std::memcpy(layer->pixels, plain.data(), plain.size());
    const Colour& c = screen.colours[part];
    TintTexture(c.red, c.green, c.blue, layer);
}

// Draws first and reads the mouse last: the tracks and knobs show the colour as the previous pass
// left it, while the tint at the end already uses the new one.
void DrawPanel(PunkCustomization& screen, int part) {
    DrawStretched(PanelX[part], PanelTop, PanelWidth, PanelHeight, screen.panels[part]);
    Colour& colour = screen.colours[part];
    SetColourAndWidth(colour, TrackWidth);
    for (int c = 0; c < ColourChannels; ++c) {
        int x = PunkSliderTrackX(part, c);
        DrawLine(x, SliderTop, x, SliderBottom);
    }
    for (int c = 0; c < ColourChannels; ++c) {
        // The knob's top is half its size above its value: a component of 130 gives 270 - 15 + 130
        // = 385, so its centre is at 400.
        int knobTop = int(SliderTop - PunkKnobSize / 2 + Channel(colour, c));
        DrawStretched(PunkSliderTrackX(part, c) - KnobOffset, knobTop, PunkKnobSize, PunkKnobSize,
                      screen.knobs[part][c]);
    }
    for (int c = 0; c < ColourChannels; ++c)
        Channel(colour, c) = SliderComponent(Channel(colour, c), PunkSliderTrackX(part, c));
    TintPreviewLayer(screen, part);
}

// Backdrop-coloured ground, the frame and whatever the caller draws next.
void DrawCaptureGround(PunkCustomization& screen) {
    FillPunkCaptureArea();
    DrawStretched(CaptureFrame.x, CaptureFrame.y, CaptureFrame.w, CaptureFrame.h, screen.frame);
}

}  // namespace

// For example, the green track of the clothes panel is at 500 + 50 + 50 = 600. Tracks are at least
// 50 apart and hit boxes reach 10 to each side, so the pointer moves one slider at a time.
int PunkSliderTrackX(int part, int channel) {
    return PanelX[part] + 50 + 50 * channel;
}

float SliderComponent(float value, int trackX) {
    const bool inside = trackX - SliderHalfWidth <= MouseX && MouseX <= trackX + SliderHalfWidth &&
                        SliderTop <= MouseY && MouseY <= SliderBottom;
    // The hit box includes both ends, so a drag gives 0 at y 270 and 254 at y 524; 255 cannot be
    // reached by dragging.
    if (inside && LeftButtonDown()) return float(MouseY - SliderTop);
    // Stored colours are whole numbers 0..255 and stay as they are; anything
    // else is brought back onto the slider's scale.
    if (!std::isfinite(value)) return 0;
    // The remainder keeps the sign of the value and the cast drops the fraction: 127.5 becomes
    // 127, 256 becomes 0, and -3.5 becomes -3 and then 253. Infinities and NaN must be gone by
    // here, as converting them to long is undefined.
    long whole = long(std::fmod(value, 256.0f));
    return float(whole < 0 ? whole + 256 : whole);
}

void OpenPunkCustomization(PunkCustomization& screen, const Settings& settings, const Button& back) {
    screen.back = back;
    screen.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    screen.frame = LoadBitmap("Data\\Images\\Gothic_ram.bmp");
    screen.preview = LoadPunkLayers(PunkPoseRight);
    for (int part = 0; part < PunkPartCount; ++part) screen.panels[part] = LoadBitmap(PanelFiles[part]);
    for (int part = 0; part < PunkPartCount; ++part) screen.captions[part] = LoadKeyedWhite(CaptionFiles[part]);

    CreateButton(screen.customize, 450, 650, 300, 60, 85, 40, "Customize");
    SetTextureAlpha(screen.metal, MetalAlpha);
    KeyOutColour(screen.frame, White, KeyEqual);
    for (int part = 0; part < PunkPartCount; ++part) KeepPlainPixels(screen, part);

    screen.colours[PunkHair] = settings.hairColour;
    screen.colours[PunkClothes] = settings.clothesColour;
    screen.colours[PunkShoes] = settings.shoesColour;
    // Each slider loads its own copy of the knob picture, because closing frees all nine pointers
    // separately; a shared texture would be freed more than once.
    for (int part = 0; part < PunkPartCount; ++part)
        for (int c = 0; c < ColourChannels; ++c) screen.knobs[part][c] = LoadKeyedWhite(KnobFiles[c]);
}

PunkPassResult DrawPunkCustomizationPass(PunkCustomization& screen) {
    DrawStretched(0, 0, 1000, 1000, screen.metal);
    SetColour(White);
    for (int part = 0; part < PunkPartCount; ++part) {
        const Place& p = CaptionPlaces[part];
        DrawStretched(p.x, p.y, p.w, p.h, screen.captions[part]);
    }

    SetColour(White);
    // FillRect takes two opposite corners, here (70, 300) and (220, 500), where DrawStretched
    // takes a width and a height.
    FillRect(PreviewCard.x, PreviewCard.y, PreviewCard.x + PreviewCard.w, PreviewCard.y + PreviewCard.h);
    DrawTexture(screen.frame, PreviewCard.x, PreviewCard.y, 200, 200);
    // The preview is drawn before the panels are read, so it shows the previous pass's tint, and
    // in the first pass the untinted layers.
    DrawLayers(PreviewFigureX, PreviewFigureY, PunkWidth, PunkHeight, screen.preview.hair, screen.preview.clothes,
               screen.preview.shoes, screen.preview.body);

    for (PunkPart part : PanelOrder) DrawPanel(screen, part);

    // The buttons come after the sliders, so the working colours and the preview's tint agree when
    // "Customize" is reported; RebuildCustomPunk relies on that. A pass that returns here neither
    // draws nor reads "Back".
    if (DrawButton(screen.customize)) return PunkPassCustomize;
    if (DrawButton(screen.back)) return PunkPassBack;
    return PunkPassGoesOn;
}

void RebuildCustomPunk(PunkCustomization& screen, Settings& settings) {
    const Colour hair = screen.colours[PunkHair], clothes = screen.colours[PunkClothes],
                 shoes = screen.colours[PunkShoes];
    // The pass that reported the click has been drawn but not presented, because the loop leaves
    // before EndMenuPass.
    PresentFrame();
    PunkLayers left = LoadPunkLayers(PunkPoseLeft);
    TintPunkLayers(left, hair, clothes, shoes);
    PunkLayers standing = LoadPunkLayers(PunkPoseStanding);
    TintPunkLayers(standing, hair, clothes, shoes);

    // The right pose is the preview, as the last pass tinted it.
    DrawStretched(0, 0, 1000, 1000, screen.metal);
    DrawCaptureGround(screen);
    DrawPunkPose(left, PunkPoseLeft);
    DrawPunkPose(standing, PunkPoseStanding);
    DrawPunkPose(screen.preview, PunkPoseRight);

    // The sprites are taken from the composed picture, so the grabs must follow all three figures
    // and precede the next PresentFrame.
    Texture* newLeft = GrabPunkSprite(PunkPoseLeft);
    Texture* newStanding = GrabPunkSprite(PunkPoseStanding);
    Texture* newRight = GrabPunkSprite(PunkPoseRight);
    ReplacePunkSprites(settings, newLeft, newStanding, newRight);

    settings.hairColour = hair;
    settings.clothesColour = clothes;
    settings.shoesColour = shoes;
    PresentFrame();

    // Only the two poses loaded here are freed; the right one belongs to the screen and goes in
    // ClosePunkCustomization.
    FreePunkLayers(left);
    FreePunkLayers(standing);
}

void FormatPunkLoadingLine(char* buffer, size_t size, int frame) {
    // The divisor is tied to PunkLoadingFrames: 500 frames divided by 5 run from 0 to 99, each
    // percentage lasting five frames. Changing one requires changing the other.
    std::snprintf(buffer, size, "Loading - %d%%", frame / 5);
}

// Needs RebuildCustomPunk to have run, as it draws the sprites now held by the settings. The
// percentage counts presented frames and measures no work.
void ShowPunkLoading(PunkCustomization& screen, const Settings& settings) {
    char line[32];
    for (int i = 0; i < PunkLoadingFrames; ++i) {
        DrawStretched(0, 0, 1000, 1000, screen.metal);
        SetColour(ChoiceTextColour);
        PrintText(100, 420, screen.back.fontBase, "Your choise is:");
        DrawCaptureGround(screen);
        DrawTexture(settings.punkLeft, PunkPoseX(PunkPoseLeft), PunkPoseY, PunkWidth, PunkHeight);
        DrawTexture(settings.punkStanding, PunkPoseX(PunkPoseStanding), PunkPoseY, PunkWidth, PunkHeight);
        DrawTexture(settings.punkRight, PunkPoseX(PunkPoseRight), PunkPoseY, PunkWidth, PunkHeight);
        FormatPunkLoadingLine(line, sizeof line, i);
        SetColour(LoadingTextColour);
        PrintText(400, 650, screen.back.fontBase, line);
        PresentFrame();
    }
}

void ClosePunkCustomization(PunkCustomization& screen) {
    // The addresses of the fields are listed, not their values, so that the loop can also set the
    // fields to null.
    Texture** owned[] = {&screen.metal, &screen.frame};
    for (Texture** t : owned) {
        FreeTexture(*t);
        *t = nullptr;
    }
    FreePunkLayers(screen.preview);
    for (int part = 0; part < PunkPartCount; ++part) {
        FreeTexture(screen.panels[part]);
        FreeTexture(screen.captions[part]);
        screen.panels[part] = screen.captions[part] = nullptr;
        for (Texture*& knob : screen.knobs[part]) {
            FreeTexture(knob);
            knob = nullptr;
        }
        screen.plainLayers[part].clear();
    }
    // Pairs with CreateButton at opening.
    ReleaseButton(screen.customize);
}

int PunkCustomizationScreen(Settings& settings, Button back) {
    PunkCustomization screen;
    OpenPunkCustomization(screen, settings, back);
    for (;;) {
        PunkPassResult result = DrawPunkCustomizationPass(screen);
        if (result == PunkPassCustomize) {
            RebuildCustomPunk(screen, settings);
            ShowPunkLoading(screen, settings);
            // RebuildCustomPunk changes the settings in memory only; they are saved here, after
            // the loading display has ended.
            SaveSettings(settings);
            break;
        }
        if (result == PunkPassBack) {
            SleepMs(ClickPauseLongMs);
            break;
        }
        // This screen does not pause between passes.
        EndMenuPass(nullptr, 0);
    }
    ClosePunkCustomization(screen);
    return 0;
}
