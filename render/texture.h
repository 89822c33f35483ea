// Images as textures: RGBA pixels kept in memory beside the GL texture made
// from them, so transparency and tints can be derived after loading.
#pragma once
#include <vector>

struct Colour {
    float red, green, blue;  // 0..255
};

struct Texture {
    int width;
    int height;
    unsigned char* pixels;  // width*height*4 bytes RGBA, bottom row first
    unsigned glName;
    unsigned long upload = 0;  // a number of its own for each upload that made glName
    bool opaque = false;       // every pixel's alpha was 255 at that upload
};

// Colour key modes.
enum : int { KeyBelow = 1, KeyEqual = 2, KeyAbove = 3 };

// Loads a 24-bit BMP. A missing or damaged file ends the game with the
// "I cant find youre  texture" box and exit code 0.
Texture* LoadBitmap(const char* path);
// Makes a texture from width*height*3 RGB bytes (bottom row first); alpha 255.
Texture* CreateTexture(int width, int height, const unsigned char* rgb);
// Makes a texture of width*height*4 RGBA bytes (bottom row first) made with
// new[], and keeps them as its pixels: nothing is copied, for pictures
// decoded away from the game's thread.
Texture* AdoptTexture(int width, int height, unsigned char* rgba);
// Re-creates the GL texture from the pixels; glName changes.
void RefreshTexture(Texture* texture);
// Every channel that is not 255 takes the matching (truncated) component.
void TintTexture(float red, float green, float blue, Texture* texture);
// Makes pixels transparent whose colour is below, equal to or above colour.
void KeyOutColour(Texture* texture, Colour colour, int mode);
// Keys pure white out of four textures, in order.
void KeyOutWhite(Texture* a, Texture* b, Texture* c, Texture* d);
// Sets the alpha of every pixel to the low 8 bits of alpha.
void SetTextureAlpha(Texture* texture, int alpha);
// alpha = (green + 10) mod 256 for every pixel.
void AlphaFromGreen(Texture* texture);
// Reads a size x size square of the back buffer whose lower-left corner is
// window pixel (x, y), rows counted up from the bottom edge.
Texture* GrabScreen(int x, int y, int size);
// Releases the record, its pixels and its GL texture. Null is allowed.
void FreeTexture(Texture* texture);

// The pixel rules without GL, for tools and tests on plain buffers.
void TintPixels(std::vector<unsigned char>& rgba, float red, float green, float blue);
void KeyOutPixels(std::vector<unsigned char>& rgba, Colour colour, int mode);
