// Bitmap-font text and the push button of every screen.
// A font is its fontBase, a number above 0: one texture holding the glyphs
// of the characters 32 to 255, drawn as quads on whole pixels.
#pragma once
#include "render/texture.h"

// Height and width of the font every button (and most widgets) use.
enum : int { ButtonFontHeight = 40, ButtonFontWidth = 14 };
// The face of every button and most texts.
extern const char* const ButtonFace;

// Makes a font: the 96 glyphs of face at height x width (the cell height and
// the average character width, in pixels) as one texture. Returns fontBase,
// or 0 when no texture could be had.
int MakeFontLists(const char* face, int height, int width, int weight, bool italic, bool underline,
                  bool strikeout);
// Releases the texture of a font made by MakeFontLists. 0 is allowed.
void FreeFontLists(int fontBase);
// True while fontBase is a font made and not yet released.
bool FontIsMade(int fontBase);

// Draws UTF-8 text with its baseline starting at (x, y) in the current
// colour. Nothing is drawn when (x, y) lies outside the window. Characters
// 32 to 126 and Latin-1's 160 to 255 draw their glyphs (a small hollow box
// stands in for one the face lacks), as does every character past Latin-1;
// controls (below 32, and 128 to 159) and bytes that are no part of a UTF-8
// character draw nothing.
void PrintText(int x, int y, int fontBase, const char* text);

// The character at text (UTF-8), moving text past it; -1 for a bad byte
// (then moved past that one byte).
int NextTextCharacter(const char*& text);

// The colours of a push button, shared by the pack menu's level tiles: the
// border, the face inside it and the label.
struct ButtonLook {
    Colour border;
    Colour face;
    Colour label;
};
// A button under the pointer, and one not.
inline constexpr ButtonLook ButtonLit{{200, 0, 0}, {230, 230, 230}, {0, 0, 0}};
inline constexpr ButtonLook ButtonPlain{{100, 0, 0}, {150, 150, 150}, {80, 80, 80}};

// A push button. A plain value: a copy shares the font lists of its source,
// which only the screen that created the button releases.
struct Button {
    double left;
    double right;
    double top;
    double bottom;
    double labelDx;  // label start, relative to left
    double labelDy;  // label baseline, relative to top
    char label[256];
    int fontBase;
};

// Fills the rectangle and label, and makes the button's own font.
void CreateButton(Button& button, int x, int y, int w, int h, double labelDx, double labelDy, const char* text);
// True while the left mouse button is held over the button (edges included);
// the button is then not drawn in this frame. Otherwise draws it lit or plain.
bool DrawButton(const Button& button);
// Releases the button's font lists; the maker calls it when its screen returns.
void ReleaseButton(Button& button);
