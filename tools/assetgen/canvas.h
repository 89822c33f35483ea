// A painting surface for the art generator: float colours with coverage,
// shapes painted from signed distances (anti-aliased), noise, and the export
// of a finished picture to the 24-bit pixels of a game image with its colour key.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // colour 0..1, a = coverage 0..1
};

// Colour from 0..255 components, opaque.
Rgba Rgb8(int r, int g, int b);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Scale(Rgba c, float k);  // colour times k, coverage kept
Rgba WithAlpha(Rgba c, float a);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgba> px;  // rows top first
};

Canvas MakeCanvas(int width, int height, Rgba fill = {});
inline Rgba& At(Canvas& c, int x, int y) { return c.px[size_t(y) * size_t(c.width) + size_t(x)]; }
inline const Rgba& At(const Canvas& c, int x, int y) { return c.px[size_t(y) * size_t(c.width) + size_t(x)]; }
inline bool Inside(const Canvas& c, int x, int y) { return x >= 0 && y >= 0 && x < c.width && y < c.height; }

// Paints src over the pixel with the extra opacity k (src.a * k is used).
void Blend(Canvas& c, int x, int y, Rgba src, float k = 1.0f);
// Paints src over the whole canvas.
void DrawOver(Canvas& dst, const Canvas& src, int x, int y);

// Doubles a picture drawn at half size with the Scale2x rule (exact colour
// equality), so chunky pixel art gets rounded diagonals, like the figures.
Canvas Scale2xCanvas(const Canvas& c);
// A copy of part of a canvas placed on a new canvas of the given size.
Canvas Placed(const Canvas& src, int width, int height, int x, int y, Rgba fill = {});

// Signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(float x, float y)>;
// Colour of a shape at a pixel centre, given the distance there.
using Shader = std::function<Rgba(float x, float y, float d)>;

// Paints the shape anti-aliased over the canvas, within the given bounds.
void PaintShape(Canvas& c, const Sdf& shape, const Shader& shade, int x0, int y0, int x1, int y1);
void PaintShape(Canvas& c, const Sdf& shape, Rgba colour, int x0, int y0, int x1, int y1);
// Adds light: the colour times k is added to the pixel (clamped on export).
void AddLight(Canvas& c, int x, int y, Rgba light, float k);
// A soft glow around a shape: light falling off as exp(-distance / radius),
// full inside the shape.
void Glow(Canvas& c, const Sdf& shape, Rgba light, float radius, float strength, int x0, int y0, int x1, int y1);
// Like PaintShape but hard-edged: a pixel is painted whole when its centre is inside.
void PaintHard(Canvas& c, const Sdf& shape, const Shader& shade, int x0, int y0, int x1, int y1);
// Every pixel of the rectangle from a function of its position.
void PaintRect(Canvas& c, int x0, int y0, int x1, int y1, const std::function<Rgba(int x, int y)>& colour);

// Distance functions.
float SdCircle(float x, float y, float cx, float cy, float r);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float SdBox(float x, float y, float x0, float y0, float x1, float y1, float round = 0);
float SdSegment(float x, float y, float ax, float ay, float bx, float by);  // distance, not signed
float SdPolygon(float x, float y, const std::vector<float>& xy);

// Noise in 0..1: hashed lattice, smooth value noise, fractal sum of octaves.
float Hash2(int x, int y, int seed);
float ValueNoise(float x, float y, int seed);
float Fbm(float x, float y, int octaves, int seed);

// A small deterministic random generator for placing details.
struct Rng {
    unsigned state;
    unsigned Next();
    float Unit();                      // 0..1
    float Range(float lo, float hi);
    int Int(int lo, int hi);           // lo..hi inclusive
};

// Colour ramp through stops at positions 0..1.
struct RampStop {
    float at;
    Rgba colour;
};
Rgba Ramp(const std::vector<RampStop>& stops, float t);

// How a picture turns into the 24-bit pixels of a game image.
enum class KeyRule {
    Opaque,      // coverage ignored; every pixel is shown
    White,       // uncovered pixels become pure white; no shown pixel is pure white
    Red,         // the same with pure red (255, 0, 0)
    Blue,        // the same with pure blue (0, 0, 255)
    Black,       // composited over black; pure black is the key, covered pixels never black
    TintLayer,   // white key, and no shown pixel has a channel at 255
};

struct ExportOptions {
    KeyRule rule = KeyRule::Opaque;
    float dither = 0.0f;  // ordered dithering strength in 8-bit steps (0 = none)
};

// 8-bit RGB, rows bottom first, as WriteBmp takes them.
std::vector<unsigned char> ExportRgb(const Canvas& c, const ExportOptions& options);
// Writes the picture as a 24-bit BMP; false on a write error.
bool SaveBmp(const std::string& path, const Canvas& c, const ExportOptions& options);
// Writes raw bottom-first RGB as a BMP (for pictures made pixel by pixel).
bool SaveRgbBmp(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);

// The colour keys of the game, as bytes.
struct Key8 {
    unsigned char r, g, b;
};
Key8 KeyColour(KeyRule rule);
