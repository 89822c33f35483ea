#include "render/text.h"

#include "platform/gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "render/draw.h"

const char* const ButtonFace = "Freestyle Script";

namespace {

// Characters 32 to 255 have a glyph each (the C1 controls' the stand-in's).
const int FontCharacters = 256 - FirstGlyph;
// Width of a font's atlas: glyphs are packed in shelves of this width.
const int AtlasWidth = 1024;
// The character whose glyph is the stand-in (the first C1 control's).
const unsigned char StandInCharacter = 0x80;
// A pen position a hair below a whole pixel is taken as that pixel, as
// raster positions are, so a glyph never slips a pixel on rounding.
const double PenEpsilon = 0.0001;

// One glyph's place in its font's atlas, in texels, and how it is drawn:
// its bitmap's lower left corner sits at the pen position less the origin,
// and the pen then moves on by the advance.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    float xOrigin = 0, yOrigin = 0, advance = 0;
};

// A font: one texture holding every glyph (white, its alpha 255 where the
// glyph's bitmap has a pixel and 0 elsewhere), drawn as textured quads laid
// on whole pixels, so each glyph covers exactly the pixels of its bitmap.
struct FontAtlas {
    bool used = false;
    GLuint texture = 0;
    int width = 0, height = 0;
    AtlasGlyph glyphs[FontCharacters];
};

std::vector<FontAtlas>& Fonts() {
    static std::vector<FontAtlas> fonts;
    return fonts;
}

FontAtlas* FontOf(int fontBase) {
    std::vector<FontAtlas>& fonts = Fonts();
    if (fontBase <= 0 || fontBase > int(fonts.size()) || !fonts[size_t(fontBase - 1)].used) return nullptr;
    return &fonts[size_t(fontBase - 1)];
}

// The glyphs of a font, packed into shelves: where each one goes, and the
// atlas's texels (two bytes each: luminance and alpha).
void BuildAtlas(const FontGlyphs& font, FontAtlas& atlas, std::vector<unsigned char>& texels) {
    const GlyphBitmap* sources[FontCharacters];
    for (int c = 0; c < FontCharacters; ++c) {
        int code = c + FirstGlyph;
        if (code < FirstGlyph + GlyphCount) sources[c] = &font.glyphs[code - FirstGlyph];
        else if (code < FirstLatinGlyph) sources[c] = &font.standIn;
        else sources[c] = &font.latin[code - FirstLatinGlyph];
    }
    // The stand-in is stored once, and so is every Latin-1 letter that is it.
    int placedAt[FontCharacters];
    int standInAt = -1;
    int x = 0, y = 0, shelf = 0, width = 1;
    for (int c = 0; c < FontCharacters; ++c) {
        const GlyphBitmap& g = *sources[c];
        AtlasGlyph& a = atlas.glyphs[c];
        a.width = g.width;
        a.height = g.height;
        a.xOrigin = g.xOrigin;
        a.yOrigin = g.yOrigin;
        a.advance = g.advance;
        placedAt[c] = -1;
        bool standIn = &g == &font.standIn ||
                       (c + FirstGlyph >= FirstLatinGlyph && !font.latinInFace[c + FirstGlyph - FirstLatinGlyph]);
        if (g.width <= 0 || g.height <= 0 || g.bits.empty()) continue;
        if (standIn && standInAt >= 0) {
            a.x = atlas.glyphs[standInAt].x;
            a.y = atlas.glyphs[standInAt].y;
            continue;
        }
        if (x > 0 && x + g.width > AtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        a.x = x;
        a.y = y;
        placedAt[c] = c;
        if (standIn) standInAt = c;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
        width = std::max(width, x);
    }
    atlas.width = width;
    atlas.height = std::max(1, y + shelf);
    texels.assign(size_t(atlas.width) * size_t(atlas.height) * 2, 0);
    for (int c = 0; c < FontCharacters; ++c) {
        if (placedAt[c] < 0) continue;
        const GlyphBitmap& g = *sources[c];
        const AtlasGlyph& a = atlas.glyphs[c];
        int rowBytes = ((g.width + 31) / 32) * 4;
        // Rows bottom first, as the texture's rows go up from t = 0.
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                if (!(g.bits[size_t(row) * size_t(rowBytes) + size_t(col >> 3)] & (0x80 >> (col & 7)))) continue;
                size_t at = (size_t(a.y + row) * size_t(atlas.width) + size_t(a.x + col)) * 2;
                texels[at] = 255;
                texels[at + 1] = 255;
            }
    }
}

bool PointerOver(const Button& b) {
    double x = MouseX, y = MouseY;
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

// The window position (x, y) of the game point (gx, gy) through the current
// matrices and viewport; false when the point is outside the view, where
// text is not drawn.
bool WindowPosition(int gx, int gy, double& x, double& y) {
    GLfloat p[16], m[16];
    GLint viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float in[4] = {float(gx), float(gy), 0, 1};
    float eye[4], clip[4];
    for (int row = 0; row < 4; ++row) {
        eye[row] = 0;
        for (int k = 0; k < 4; ++k) eye[row] += m[k * 4 + row] * in[k];
    }
    for (int row = 0; row < 4; ++row) {
        clip[row] = 0;
        for (int k = 0; k < 4; ++k) clip[row] += p[k * 4 + row] * eye[k];
    }
    float w = clip[3];
    if (!(w > 0) || std::fabs(clip[0]) > w || std::fabs(clip[1]) > w || std::fabs(clip[2]) > w) return false;
    x = viewport[0] + (double(clip[0] / w) + 1) * viewport[2] / 2;
    y = viewport[1] + (double(clip[1] / w) + 1) * viewport[3] / 2;
    return true;
}

}  // namespace

int MakeFontLists(const char* face, int height, int width, int weight, bool italic, bool underline,
                  bool strikeout) {
    // Glyph bitmaps carry no underline or strike-out line; those belong to
    // drawn text, which the fonts do not make.
    (void)underline;
    (void)strikeout;
    const FontGlyphs& glyphs = RasterizeFontGlyphs(face, height, width, weight, italic);
    std::vector<FontAtlas>& fonts = Fonts();
    size_t slot = 0;
    while (slot < fonts.size() && fonts[slot].used) ++slot;
    if (slot == fonts.size()) fonts.emplace_back();
    FontAtlas& atlas = fonts[slot];
    atlas = FontAtlas{};
    std::vector<unsigned char> texels;
    BuildAtlas(glyphs, atlas, texels);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &atlas.texture);
    if (atlas.texture == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlas.width, atlas.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    atlas.used = true;
    return int(slot + 1);
}

void FreeFontLists(int fontBase) {
    FontAtlas* atlas = FontOf(fontBase);
    if (!atlas) return;
    glDeleteTextures(1, &atlas->texture);
    *atlas = FontAtlas{};
}

bool FontIsMade(int fontBase) { return FontOf(fontBase) != nullptr; }

int NextTextCharacter(const char*& text) {
    const unsigned char* p = (const unsigned char*)text;
    unsigned char lead = p[0];
    if (lead < 0x80) {
        text += 1;
        return lead;
    }
    int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    int code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            length = 0;
            break;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and codes past Unicode are no characters.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) length = 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) length = 0;
    if (length == 0) {
        text += 1;  // one bad byte, one stand-in
        return -1;
    }
    text += length;
    return code;
}

void PrintText(int x, int y, int fontBase, const char* text) {
    FontAtlas* atlas = FontOf(fontBase);
    if (!text || !atlas) return;
    // The pen starts at (x, y) taken to the window, as a raster position is;
    // a start outside the view draws nothing.
    double penX = 0, penY = 0;
    if (!WindowPosition(x, y, penX, penY)) return;
    GLint viewport[4], matrixMode = 0, bound = 0, alphaFunc = 0;
    GLfloat alphaRef = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    bool alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    // Quads in window pixels: the glyphs land on whole pixels.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    float tw = float(atlas->width), th = float(atlas->height);
    glBegin(GL_QUADS);
    // Only characters that have a glyph are drawn: a character past Latin-1
    // draws the stand-in; controls (C0 and C1) and bytes that are no part of
    // a UTF-8 character draw nothing.
    for (const char* p = text; *p;) {
        int c = NextTextCharacter(p);
        int index = -1;
        if (c >= FirstGlyph && c < FirstGlyph + GlyphCount) index = c - FirstGlyph;
        else if (c >= FirstLatinGlyph && c < FirstLatinGlyph + LatinGlyphCount) index = c - FirstGlyph;
        else if (c >= FirstLatinGlyph + LatinGlyphCount) index = StandInCharacter - FirstGlyph;
        if (index < 0) continue;
        const AtlasGlyph& g = atlas->glyphs[index];
        if (g.width > 0 && g.height > 0) {
            float left = float(std::floor(penX + PenEpsilon - g.xOrigin));
            float bottom = float(std::floor(penY + PenEpsilon - g.yOrigin));
            float right = left + float(g.width), top = bottom + float(g.height);
            float s0 = float(g.x) / tw, s1 = float(g.x + g.width) / tw;
            float t0 = float(g.y) / th, t1 = float(g.y + g.height) / th;
            glTexCoord2f(s0, t0);
            glVertex2f(left, bottom);
            glTexCoord2f(s1, t0);
            glVertex2f(right, bottom);
            glTexCoord2f(s1, t1);
            glVertex2f(right, top);
            glTexCoord2f(s0, t1);
            glVertex2f(left, top);
        }
        penX += g.advance;
    }
    glEnd();
    if (!alphaTest) glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GLenum(alphaFunc), alphaRef);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(matrixMode));
}

void CreateButton(Button& button, int x, int y, int w, int h, double labelDx, double labelDy, const char* text) {
    button.left = x;
    button.right = double(x) + w;
    button.top = y;
    button.bottom = double(y) + h;
    // A label longer than the field keeps its first 255 characters.
    std::memset(button.label, 0, sizeof button.label);
    if (text) std::strncpy(button.label, text, sizeof button.label - 1);
    button.labelDx = labelDx;
    button.labelDy = labelDy;
    button.fontBase = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
}

bool DrawButton(const Button& button) {
    bool over = PointerOver(button);
    if (over && LeftButtonDown()) {
        PlayClick();
        return true;
    }
    const ButtonLook& look = over ? ButtonLit : ButtonPlain;
    SetColour(look.border);
    FillRect(int(button.left), int(button.top), int(button.right), int(button.bottom));
    SetColour(look.face);
    FillRect(int(button.left + 1), int(button.top + 1), int(button.right - 1), int(button.bottom - 1));
    SetColour(look.label);
    PrintText(int(button.left + button.labelDx), int(button.top + button.labelDy), button.fontBase, button.label);
    return false;
}

void ReleaseButton(Button& button) {
    FreeFontLists(button.fontBase);
    button.fontBase = 0;
}
