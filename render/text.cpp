#include "render/text.h"

#include "platform/gl.h"

#include <cstring>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "render/draw.h"

const char* const ButtonFace = "Freestyle Script";

namespace {

// Names reserved for a font; the first 224 hold glyphs (characters 32 to 255).
const int FontListCount = 255;
// The character whose list draws the stand-in (the first C1 control's).
const unsigned char StandInCharacter = 0x80;
// Longest text drawn in one call of the lists; longer texts go in pieces.
const int PrintChunk = 256;

bool PointerOver(const Button& b) {
    double x = MouseX, y = MouseY;
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

}  // namespace

int MakeFontLists(const char* face, int height, int width, int weight, bool italic, bool underline,
                  bool strikeout) {
    // Glyph bitmaps carry no underline or strike-out line; those belong to
    // drawn text, which the lists do not make.
    (void)underline;
    (void)strikeout;
    GLuint base = glGenLists(FontListCount);
    if (base == 0) return 0;
    const FontGlyphs& font = RasterizeFontGlyphs(face, height, width, weight, italic);
    // A blank glyph still needs a bitmap pointer for its advance to be kept.
    static const unsigned char blank[4] = {0, 0, 0, 0};
    auto compile = [&](int list, const GlyphBitmap& g) {
        glNewList(base + GLuint(list), GL_COMPILE);
        glBitmap(g.width, g.height, g.xOrigin, g.yOrigin, g.advance, 0, g.bits.empty() ? blank : g.bits.data());
        glEndList();
    };
    // List n holds the character n + 32: ASCII, then the stand-in where the
    // C1 controls would be (128 to 159), then Latin-1's upper half.
    for (int i = 0; i < GlyphCount; ++i) compile(i, font.glyphs[i]);
    for (int c = FirstGlyph + GlyphCount; c < FirstLatinGlyph; ++c) compile(c - FirstGlyph, font.standIn);
    for (int i = 0; i < LatinGlyphCount; ++i) compile(FirstLatinGlyph + i - FirstGlyph, font.latin[i]);
    return int(base);
}

void FreeFontLists(int fontBase) {
    if (fontBase > 0) glDeleteLists(GLuint(fontBase), FontListCount);
}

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
    if (!text || fontBase <= 0) return;
    glDisable(GL_TEXTURE_2D);  // bitmaps would be textured otherwise
    glRasterPos2i(x, y);
    // Only the characters that have a list reach the lists, so no byte can
    // call a list below fontBase (another font's) or past its own. A
    // character past Latin-1 calls the stand-in's list; controls (C0 and C1)
    // and bytes that are no part of a UTF-8 character draw nothing, as
    // before.
    unsigned char chunk[PrintChunk];
    int count = 0;
    glPushAttrib(GL_LIST_BIT);
    glListBase(GLuint(fontBase - FirstGlyph));
    for (const char* p = text;;) {
        bool end = *p == 0;
        if (!end) {
            int c = NextTextCharacter(p);
            if (c >= FirstGlyph && c < FirstGlyph + GlyphCount) chunk[count++] = (unsigned char)c;
            else if (c >= FirstLatinGlyph && c < FirstLatinGlyph + LatinGlyphCount) chunk[count++] = (unsigned char)c;
            else if (c >= FirstLatinGlyph + LatinGlyphCount) chunk[count++] = StandInCharacter;
        }
        if (count == PrintChunk || (end && count > 0)) {
            glCallLists(count, GL_UNSIGNED_BYTE, chunk);
            count = 0;
        }
        if (end) break;
    }
    glPopAttrib();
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
