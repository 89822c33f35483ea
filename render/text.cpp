#include "render/text.h"

#include "platform/gl.h"

#include <cstring>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "render/draw.h"

const char* const ButtonFace = "Freestyle Script";

namespace {

// Names reserved for a font; only the first 96 hold glyphs.
const int FontListCount = 255;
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
    for (int i = 0; i < GlyphCount; ++i) {
        const GlyphBitmap& g = font.glyphs[i];
        glNewList(base + GLuint(i), GL_COMPILE);
        glBitmap(g.width, g.height, g.xOrigin, g.yOrigin, g.advance, 0, g.bits.empty() ? blank : g.bits.data());
        glEndList();
    }
    return int(base);
}

void FreeFontLists(int fontBase) {
    if (fontBase > 0) glDeleteLists(GLuint(fontBase), FontListCount);
}

void PrintText(int x, int y, int fontBase, const char* text) {
    if (!text || fontBase <= 0) return;
    glDisable(GL_TEXTURE_2D);  // bitmaps would be textured otherwise
    glRasterPos2i(x, y);
    // Only the characters that have a glyph reach the lists, so no byte can
    // call a list below fontBase (another font's) or past its glyphs.
    unsigned char chunk[PrintChunk];
    int count = 0;
    glPushAttrib(GL_LIST_BIT);
    glListBase(GLuint(fontBase - FirstGlyph));
    for (const unsigned char* p = (const unsigned char*)text;; ++p) {
        bool end = *p == 0;
        if (!end && *p >= FirstGlyph && *p < FirstGlyph + GlyphCount) chunk[count++] = *p;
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
