/*
 * Composes the punk's sprites from four layer bitmaps a pose. Layers are loaded and keyed, tinted,
 * then composed by one of two routes: ComposePunkSprite blends them in memory, while
 * FillPunkCaptureArea, DrawPunkPose and GrabPunkSprite, called in that order, work in the back
 * buffer. Both routes lay KeyBackground behind the layers, key it out last and return a new
 * texture. The layers are not used up and stay until FreePunkLayers.
 */
#include "render/punk.h"

#include "platform/gl.h"

#include "platform/platform.h"
#include "render/draw.h"

namespace {

const char* const LayerFiles[3][4] = {
    // hair, clothes, shoes, body
    {"Data\\Images\\Punk\\punkHair_l.bmp", "Data\\Images\\Punk\\punkClo_l.bmp", "Data\\Images\\Punk\\punkSho_l.bmp",
     "Data\\Images\\Punk\\punk_l.bmp"},
    {"Data\\Images\\Punk\\punkHair_s.bmp", "Data\\Images\\Punk\\punkClo_s.bmp", "Data\\Images\\Punk\\punkSho_s.bmp",
     "Data\\Images\\Punk\\punk_s.bmp"},
    {"Data\\Images\\Punk\\punkHair_r.bmp", "Data\\Images\\Punk\\punkClo_r.bmp", "Data\\Images\\Punk\\punkSho_r.bmp",
     "Data\\Images\\Punk\\punk_r.bmp"},
};

// The window row (counted up from the bottom edge) of a pose square's lower edge.
constexpr int GrabRow = 800 - PunkPoseY - PunkSpriteSize;

// The layer pixel drawn at (x, yFromTop) of a 60 x 80 drawing of the layer.
const unsigned char* LayerPixel(const Texture* layer, int x, int yFromTop) {
    int column = x % layer->width;
    // Pixels are stored bottom row first, so the row is flipped after wrapping: in a layer 64
    // high, yFromTop 70 wraps to 6 and reads row 57.
    int rowFromBottom = layer->height - 1 - yFromTop % layer->height;
    return layer->pixels + (size_t(rowFromBottom) * size_t(layer->width) + size_t(column)) * 4;
}

// Source-over blending as drawing does it: alpha 255 replaces, 0 leaves.
void Blend(unsigned char* dst, const unsigned char* src) {
    int a = src[3];
    if (a == 0) return;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 over 3 gives 26108 / 255 = 102,
    // where plain division would give 101.
    for (int c = 0; c < 3; ++c) dst[c] = (unsigned char)((src[c] * a + dst[c] * (255 - a) + 127) / 255);
}

}  // namespace

PunkLayers LoadPunkLayers(PunkPose pose) {
    const char* const* files = LayerFiles[pose];
    PunkLayers layers;
    layers.hair = LoadBitmap(files[0]);
    layers.shoes = LoadBitmap(files[2]);
    layers.clothes = LoadBitmap(files[1]);
    layers.body = LoadBitmap(files[3]);
    // Keying has to precede tinting, since a tint channel of 255 could turn coloured pixels into
    // the pure white that is keyed out.
    KeyOutWhite(layers.hair, layers.clothes, layers.shoes, layers.body);
    return layers;
}

void TintPunkLayers(PunkLayers& layers, Colour hair, Colour clothes, Colour shoes) {
    TintTexture(hair.red, hair.green, hair.blue, layers.hair);
    TintTexture(clothes.red, clothes.green, clothes.blue, layers.clothes);
    TintTexture(shoes.red, shoes.green, shoes.blue, layers.shoes);
}

void FreePunkLayers(PunkLayers& layers) {
    for (Texture** t : {&layers.hair, &layers.clothes, &layers.shoes, &layers.body}) {
        FreeTexture(*t);
        *t = nullptr;
    }
}

void ComposePunkPixels(const PunkLayers& layers, std::vector<unsigned char>& rgb) {
    const int size = PunkSpriteSize;
    rgb.resize(size_t(size) * size_t(size) * 3);
    const unsigned char key[3] = {(unsigned char)KeyBackground.red, (unsigned char)KeyBackground.green,
                                  (unsigned char)KeyBackground.blue};
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = key[0];
        rgb[i + 1] = key[1];
        rgb[i + 2] = key[2];
    }
    const Texture* order[] = {layers.hair, layers.clothes, layers.shoes, layers.body};
    for (int y = 0; y < PunkHeight; ++y)
        for (int x = 0; x < PunkWidth; ++x) {
            // The sprite is bottom row first too: y 0 goes to row 127 and y 79 to row 48, which
            // puts the figure at the top.
            unsigned char* dst = &rgb[(size_t(size - 1 - y) * size_t(size) + size_t(x)) * 3];
            for (const Texture* layer : order)
                if (layer && layer->width > 0 && layer->height > 0) Blend(dst, LayerPixel(layer, x, y));
        }
}

Texture* ComposePunkSprite(const PunkLayers& layers) {
    std::vector<unsigned char> rgb;
    ComposePunkPixels(layers, rgb);
    Texture* sprite = CreateTexture(PunkSpriteSize, PunkSpriteSize, rgb.data());
    KeyOutColour(sprite, KeyBackground, KeyEqual);
    return sprite;
}

int PunkPoseX(PunkPose pose) {
    switch (pose) {
        case PunkPoseLeft: return 500;
        case PunkPoseStanding: return 620;
        default: return 740;
    }
}

void FillPunkCaptureArea() {
    // Darkness would light the fill and change its colour, and the exact key in GrabPunkSprite
    // would then miss it.
    EndDarkness();
    SetColour(KeyBackground);
    FillRect(400, 300, 900, 500);
}

void DrawPunkPose(const PunkLayers& layers, PunkPose pose) {
    DrawLayers(PunkPoseX(pose), PunkPoseY, PunkWidth, PunkHeight, layers.hair, layers.clothes, layers.shoes,
               layers.body);
}

Texture* GrabPunkSprite(PunkPose pose) {
    // GL counts rows up from the bottom edge, so the square is read from row 800 - 370 - 128 =
    // 302.
    Texture* sprite = GrabScreen(PunkPoseX(pose), GrabRow, PunkSpriteSize);
    KeyOutColour(sprite, KeyBackground, KeyEqual);
    return sprite;
}
