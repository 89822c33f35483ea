// Letters for the art: a 5 x 7 pixel font (signs, knob letters, the names on
// the contact sheet) and a stroke font read from assets/fonts/strokes.txt that
// is drawn at any size as thick anti-aliased strokes (titles and captions).
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

// The 5 x 7 font: glyph rows of the character c (32..126), bit 4 the leftmost column.
const unsigned char* PixelGlyph(char c);
// Width in pixels of a text in the pixel font at the given scale (6 per character).
int PixelTextWidth(const std::string& text, int scale = 1);
// Draws the text with its top-left corner at (x, y) into raw top-down RGB.
void PixelText(std::vector<unsigned char>& rgb, int width, int height, int x, int y,
               const std::string& text, const unsigned char colour[3], int scale = 1);
// Draws the text into a canvas, each font pixel a scale x scale block.
void PixelText(Canvas& c, int x, int y, const std::string& text, Rgba colour, int scale = 1);

struct StrokeGlyph {
    float advance = 5;                          // in font units
    std::vector<std::vector<float>> strokes;    // polylines x0 y0 x1 y1 ...
};

struct StrokeFont {
    float capHeight = 6;                        // font units from the top line to the base line
    StrokeGlyph glyphs[128];
    std::vector<std::pair<std::string, float>> kerning;  // letter pairs and their extra advance
};

// Reads the stroke font; false with a reason on a malformed file.
bool LoadStrokeFont(const std::string& path, StrokeFont& font, std::string& why);

// Placement of a text: the top-left of the first letter, the size of a font
// unit in pixels, the stroke half-width, the slant (x shift per pixel up) and
// the extra space between letters in font units.
struct StrokeLayout {
    float x = 0, y = 0;
    float unit = 10;
    float halfWidth = 4;
    float slant = 0;
    float spacing = 1;
    int jitterSeed = 0;        // > 0: letters are tilted and shifted a little, hand-made
    float jitter = 0;          // size of that unevenness in font units
};

// The signed distance field of a text (negative inside the strokes) for the
// whole canvas, and the text's width in pixels.
std::vector<float> StrokeTextField(const StrokeFont& font, const std::string& text, const StrokeLayout& layout,
                                   int width, int height);
float StrokeTextWidth(const StrokeFont& font, const std::string& text, const StrokeLayout& layout);
