// Font files and glyph rasterizing with FreeType and the system's font mapper
// (fontconfig on Linux; none on Windows, where the faces come from the game
// folder): the font mapper of the game's original platform, made portable.
#pragma once
#include <string>
#include <vector>

// Registers a font file so that its family can be made by name. A relative
// name is looked for beside the program (the working directory). Returns the
// number of faces added, 0 when the file is missing or no font.
int AddFontResourceA(const char* file);

// The file a face is made from: a registered file of that family, the game's
// own stand-in faces, the system font mapper's best match, or a face every
// installation has (DejaVu Sans on Linux, Arial on Windows), in that order.
// Empty when none of them can be opened.
std::string FindFontFile(const char* face);

// One glyph as glBitmap takes it: 1 bit a pixel, most significant bit first,
// rows bottom first, each row padded to 4 bytes.
struct GlyphBitmap {
    int width;
    int height;
    float xOrigin;  // from the bitmap's left edge to the pen position
    float yOrigin;  // rows of the bitmap below the baseline
    float advance;  // how far the pen moves on, whole pixels
    std::vector<unsigned char> bits;
};

enum : int { FirstGlyph = 32, GlyphCount = 96 };
// The upper half of Latin-1 (160 to 255: accented letters, signs), kept apart
// from the glyphs above so that those stay exactly as they were.
enum : int { FirstLatinGlyph = 160, LatinGlyphCount = 96 };

// The glyphs of the characters 32 to 127 of one file at one size, and of
// Latin-1's 160 to 255.
struct FontGlyphs {
    std::string file;
    int height;  // as asked: the cell height, ascender plus descender
    int width;   // as asked: the average character width
    bool bold;
    bool italic;
    int cellAscent;  // pixels of the cell above the baseline
    int cellDescent;  // pixels of the cell below the baseline
    GlyphBitmap glyphs[GlyphCount];
    // The characters 160 to 255; one the face lacks holds the stand-in.
    GlyphBitmap latin[LatinGlyphCount];
    bool latinInFace[LatinGlyphCount];
    // Drawn for a character the font lacks (and a byte that is no UTF-8): a
    // small hollow box.
    GlyphBitmap standIn;
};

// The glyphs of face at a size given as the game's fonts give it: a positive
// height is the cell height, a negative one the character height, and width
// is the average character width (0: the face's own proportions). Weights of
// 600 and more are made bold. Results are kept per (file, size, style), so a
// size is rasterized once per run. Never fails: a face that cannot be found
// at all gives blank glyphs.
const FontGlyphs& RasterizeFontGlyphs(const char* face, int height, int width, int weight, bool italic);

// How many sizes have been rasterized so far (the cache's misses).
int RasterizedFontCount();
