/*
 * Turns bitmaps, raw pixels and screen squares into GL textures and edits their colour and alpha.
 * A Texture keeps its own RGBA pixels beside the GL copy: an edit changes the pixels first, then
 * RefreshTexture uploads them whole as a new GL texture, so the two stay equal. TintPixels and
 * KeyOutPixels run the same loops on plain buffers and need no GL context.
 */
#include "render/texture.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/platform.h"
#include "render/image_io.h"

namespace {

// GL may hand a deleted texture's name out again, so this running number, not the name, tells one
// upload from another.
unsigned long uploads = 0;

void Upload(Texture* t) {
    t->upload = ++uploads;
    t->opaque = true;
    // The scan stops at the first alpha below 255; a texture without pixels counts as opaque.
    for (size_t i = 0, n = size_t(t->width) * size_t(t->height); i < n && t->opaque; ++i)
        t->opaque = t->pixels[4 * i + 3] == 255;
    glGenTextures(1, &t->glName);
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels);
    // GL's default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

size_t PixelCount(const Texture* t) { return size_t(t->width) * size_t(t->height); }

// All three channels must pass: KeyBelow with (10, 10, 10) matches (9, 9, 9) but not (0, 0, 10).
bool KeyMatches(const unsigned char* p, Colour c, int mode) {
    float r = p[0], g = p[1], b = p[2];
    switch (mode) {
        case KeyBelow: return r < c.red && g < c.green && b < c.blue;
        case KeyEqual: return r == c.red && g == c.green && b == c.blue;
        case KeyAbove: return r > c.red && g > c.green && b > c.blue;
        default: return false;
    }
}

// Channels at 255 are kept and the others replaced, not scaled: tint (200, 50, 0) turns (255, 0,
// 0) into (255, 50, 0) and leaves white alone. Alpha is untouched.
void TintRaw(unsigned char* px, size_t count, float red, float green, float blue) {
    unsigned char r = (unsigned char)(int(red) & 0xff);
    unsigned char g = (unsigned char)(int(green) & 0xff);
    unsigned char b = (unsigned char)(int(blue) & 0xff);
    for (size_t i = 0; i < count; ++i, px += 4) {
        if (px[0] != 255) px[0] = r;
        if (px[1] != 255) px[1] = g;
        if (px[2] != 255) px[2] = b;
    }
}

void KeyRaw(unsigned char* px, size_t count, Colour colour, int mode) {
    for (size_t i = 0; i < count; ++i, px += 4)
        if (KeyMatches(px, colour, mode)) px[3] = 0;
}

}  // namespace

Texture* LoadBitmap(const char* path) {
    const char* message = "I cant find youre  texture";
    if (!GameFileExists(path)) FatalMessageBox(message, "ERROR", path);
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> rgb;
    // This text stands when ReadWholeFile fails, because DecodeBmp is then not run.
    std::string why = "cannot be read";
    int width = 0, height = 0;
    if (!ReadWholeFile(MapGamePath(path), bytes) || !DecodeBmp(bytes.data(), bytes.size(), width, height, rgb, why)) {
        std::string detail = std::string(path) + ": " + why;
        FatalMessageBox(message, "ERROR", detail.c_str());
    }
    return CreateTexture(width, height, rgb.data());
}

Texture* CreateTexture(int width, int height, const unsigned char* rgb) {
    Texture* t = new Texture{width, height, nullptr, 0};
    size_t count = size_t(width) * size_t(height);
    t->pixels = new unsigned char[count * 4];
    for (size_t i = 0; i < count; ++i) {
        t->pixels[4 * i + 0] = rgb[3 * i + 0];
        t->pixels[4 * i + 1] = rgb[3 * i + 1];
        t->pixels[4 * i + 2] = rgb[3 * i + 2];
        t->pixels[4 * i + 3] = 255;
    }
    Upload(t);
    return t;
}

// Takes over rgba, which must come from new[] because FreeTexture releases it with delete[].
Texture* AdoptTexture(int width, int height, unsigned char* rgba) {
    Texture* t = new Texture{width, height, rgba, 0};
    Upload(t);
    return t;
}

void RefreshTexture(Texture* t) {
    // Upload overwrites glName, so the old texture must go first or its name is lost.
    glDeleteTextures(1, &t->glName);
    Upload(t);
}

void TintTexture(float red, float green, float blue, Texture* t) {
    TintRaw(t->pixels, PixelCount(t), red, green, blue);
    RefreshTexture(t);
}

void KeyOutColour(Texture* t, Colour colour, int mode) {
    if (mode != KeyBelow && mode != KeyEqual && mode != KeyAbove) return;
    KeyRaw(t->pixels, PixelCount(t), colour, mode);
    RefreshTexture(t);
}

void KeyOutWhite(Texture* a, Texture* b, Texture* c, Texture* d) {
    const Colour white = {255, 255, 255};
    for (Texture* t : {a, b, c, d}) KeyOutColour(t, white, KeyEqual);
}

void SetTextureAlpha(Texture* t, int alpha) {
    unsigned char value = (unsigned char)(alpha & 0xff);
    size_t count = PixelCount(t);
    for (size_t i = 0; i < count; ++i) t->pixels[4 * i + 3] = value;
    RefreshTexture(t);
}

void AlphaFromGreen(Texture* t) {
    size_t count = PixelCount(t);
    // The sum wraps at 256: green 245 gives alpha 255, green 246 gives 0.
    for (size_t i = 0; i < count; ++i) t->pixels[4 * i + 3] = (unsigned char)((t->pixels[4 * i + 1] + 10) & 0xff);
    RefreshTexture(t);
}

Texture* GrabScreen(int x, int y, int size) {
    // Read as RGBA, which every GL reads from any target, and the alpha dropped.
    std::vector<unsigned char> buffer(size_t(size) * size_t(size) * 4);
    // Four-byte pixels make each row a multiple of 4 bytes, so GL's default pack alignment adds no
    // padding.
    glReadPixels(x, y, size, size, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    DropAlpha(buffer.data(), size_t(size) * size_t(size));
    return CreateTexture(size, size, buffer.data());
}

void FreeTexture(Texture* t) {
    if (!t) return;
    glDeleteTextures(1, &t->glName);
    delete[] t->pixels;
    delete t;
}

void TintPixels(std::vector<unsigned char>& rgba, float red, float green, float blue) {
    // Bytes after the last whole pixel are left alone.
    TintRaw(rgba.data(), rgba.size() / 4, red, green, blue);
}

void KeyOutPixels(std::vector<unsigned char>& rgba, Colour colour, int mode) {
    KeyRaw(rgba.data(), rgba.size() / 4, colour, mode);
}
