/*
 * Paints pictures in floating-point colour and turns them into 8-bit RGB for a BMP. The painters
 * clip their bounds to the canvas, sample a distance function or colour callback at each pixel,
 * and pass the result to Blend for coverage or AddLight for light. Colours are stored unmultiplied
 * by alpha and may rise above 1 until ExportRgb quantizes them. The distance, noise and ramp
 * functions keep no state, so equal arguments give equal results; only Rng carries state from call
 * to call.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/image_write.h"
#include "render/image_io.h"

Rgba Rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// t is not clamped, so values outside 0..1 extrapolate past a or b; alpha is mixed too.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Canvas MakeCanvas(int width, int height, Rgba fill) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.px.assign(size_t(width) * size_t(height), fill);
    return c;
}

void Blend(Canvas& c, int x, int y, Rgba src, float k) {
    if (!Inside(c, x, y)) return;
    float sa = std::clamp(src.a * k, 0.0f, 1.0f);
    if (sa <= 0) return;
    Rgba& d = At(c, x, y);
    // Source-over for unmultiplied colour: half-opaque paint on a half-opaque pixel gives 0.5 +
    // 0.5 * 0.5 = 0.75, and dividing by that weighs the colours 2/3 new to 1/3 old.
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    float dw = d.a * (1 - sa);
    d.r = (src.r * sa + d.r * dw) / oa;
    d.g = (src.g * sa + d.g * dw) / oa;
    d.b = (src.b * sa + d.b * dw) / oa;
    d.a = oa;
}

// Alpha is left alone, so light on an empty pixel does not make it covered, and a keyed export
// still replaces it with the key.
void AddLight(Canvas& c, int x, int y, Rgba light, float k) {
    if (!Inside(c, x, y)) return;
    Rgba& d = At(c, x, y);
    d.r += light.r * k;
    d.g += light.g * k;
    d.b += light.b * k;
}

void Glow(Canvas& c, const Sdf& shape, Rgba light, float radius, float strength, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.width);
    y1 = std::min(y1, c.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            // Clamping d at 0 holds the light at full strength inside the shape instead of growing
            // with depth. The radius must be above zero.
            float k = strength * std::exp(-std::max(d, 0.0f) / radius);
            if (k > 0.002f) AddLight(c, x, y, light, k);
        }
}

// Blend drops whatever falls outside dst, so x and y may be negative or push src past the edge.
void DrawOver(Canvas& dst, const Canvas& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) Blend(dst, x + i, y + j, At(src, i, j));
}

namespace {

bool Same(const Rgba& a, const Rgba& b) {
    // Pixels under half coverage count as equal whatever their colour, so invisible colour can't
    // affect the corners. Neighbours beyond the border read as empty and match them too.
    if (a.a < 0.5f && b.a < 0.5f) return true;
    return a.r == b.r && a.g == b.g && a.b == b.b && (a.a < 0.5f) == (b.a < 0.5f);
}

}  // namespace

Canvas Scale2xCanvas(const Canvas& src) {
    Canvas out = MakeCanvas(src.width * 2, src.height * 2);
    Rgba none{};
    auto get = [&](int x, int y) -> const Rgba& { return Inside(src, x, y) ? At(src, x, y) : none; };
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const Rgba& p = get(x, y);
            const Rgba &a = get(x, y - 1), &b = get(x + 1, y), &c = get(x - 1, y), &d = get(x, y + 1);
            Rgba e0 = p, e1 = p, e2 = p, e3 = p;
            // Here a is above, b right, c left and d below. A corner takes its neighbour's colour
            // only when the two neighbours touching it match and opposite ones differ, which
            // rounds diagonals but leaves straight edges and thin lines alone.
            if (!Same(a, d) && !Same(c, b)) {
                if (Same(c, a)) e0 = c;
                if (Same(a, b)) e1 = b;
                if (Same(c, d)) e2 = c;
                if (Same(d, b)) e3 = b;
            }
            At(out, 2 * x, 2 * y) = e0;
            At(out, 2 * x + 1, 2 * y) = e1;
            At(out, 2 * x, 2 * y + 1) = e2;
            At(out, 2 * x + 1, 2 * y + 1) = e3;
        }
    return out;
}

// Pixels are copied, not blended: a half-transparent source pixel replaces the fill, and only
// those with zero alpha let it show.
Canvas Placed(const Canvas& src, int width, int height, int x, int y, Rgba fill) {
    Canvas out = MakeCanvas(width, height, fill);
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (Inside(out, x + i, y + j) && At(src, i, j).a > 0) At(out, x + i, y + j) = At(src, i, j);
    return out;
}

void PaintShape(Canvas& c, const Sdf& shape, const Shader& shade, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.width);
    y1 = std::min(y1, c.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = shape(px, py);
            // Coverage ramps over one pixel around the edge: d = 0.5 gives 0, d = 0 gives 0.5, and
            // d = -0.5 or deeper gives 1.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Blend(c, x, y, shade(px, py, d), cover);
        }
}

void PaintShape(Canvas& c, const Sdf& shape, Rgba colour, int x0, int y0, int x1, int y1) {
    PaintShape(c, shape, [colour](float, float, float) { return colour; }, x0, y0, x1, y1);
}

void PaintHard(Canvas& c, const Sdf& shape, const Shader& shade, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.width);
    y1 = std::min(y1, c.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = shape(px, py);
            if (d <= 0) Blend(c, x, y, shade(px, py, d));
        }
}

void PaintRect(Canvas& c, int x0, int y0, int x1, int y1, const std::function<Rgba(int x, int y)>& colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.width);
    y1 = std::min(y1, c.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(c, x, y, colour(x, y));
}

float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation, corrected by the gradient length.
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient below would divide by zero, so the distance to the nearest edge
    // is returned directly.
    if (k == 0) return -std::min(rx, ry);
    float gx = dx / (rx * k), gy = dy / (ry * k);
    float g = std::sqrt(gx * gx + gy * gy);
    return (k - 1) / g;
}

float SdBox(float x, float y, float x0, float y0, float x1, float y1, float round) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The box is shrunk by the corner radius here and grown back by the final subtraction, which
    // rounds the corners without changing its outer size.
    float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A segment of zero length is treated as the point a.
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t);
}

float SdPolygon(float x, float y, const std::vector<float>& v) {
    size_t n = v.size() / 2;
    float d = 1e30f;
    bool inside = false;
    // Starting j at the last vertex closes the outline. An empty list skips the loop and returns
    // 1e30, far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        d = std::min(d, SdSegment(x, y, xj, yj, xi, yi));
        // Even-odd test: each edge crossed to the right of the point flips inside. The first
        // condition rules out horizontal edges, so yj - yi is never zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}

float Hash2(int x, int y, int seed) {
    // Unsigned arithmetic makes the overflow wrap in a defined way, also for negative coordinates.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / float(0xffffff);
}

float ValueNoise(float x, float y, int seed) {
    // Floor rather than truncation keeps cells continuous below zero: -0.25 lies in cell -1 at
    // fraction 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at lattice points, hiding creases between cells.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed so the layers don't repeat one lattice. Dividing by norm
        // (0.875 for three octaves) restores 0..1, so octaves must be at least 1.
        sum += amp * ValueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Xorshift: a state of zero stays zero forever, so seed it with something else.
unsigned Rng::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The divisor is one more than the largest masked value, so the result never reaches 1.
float Rng::Unit() { return (Next() & 0xffffff) / float(0x1000000); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

// Needs hi >= lo; Int(3, 7) adds a remainder of 0..4 to 3.
int Rng::Int(int lo, int hi) { return lo + int(Next() % unsigned(hi - lo + 1)); }

// Stops must be non-empty and in ascending order. Positions beyond the ends take the end colours.
Rgba Ramp(const std::vector<RampStop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            return Mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1);
        }
    return stops.back().colour;
}

Key8 KeyColour(KeyRule rule) {
    switch (rule) {
        case KeyRule::Red: return {255, 0, 0};
        case KeyRule::Blue: return {0, 0, 255};
        case KeyRule::Black: return {0, 0, 0};
        default: return {255, 255, 255};
    }
}

namespace {

const float kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

unsigned char Quantize(float v, float offset) {
    return (unsigned char)std::clamp(int(std::floor(v * 255.0f + 0.5f + offset)), 0, 255);
}

}  // namespace

std::vector<unsigned char> ExportRgb(const Canvas& c, const ExportOptions& options) {
    std::vector<unsigned char> out(size_t(c.width) * size_t(c.height) * 3);
    Key8 key = KeyColour(options.rule);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            Rgba p = At(c, x, y);
            // Canvas rows run top first, the output bottom first.
            unsigned char* o = &out[(size_t(c.height - 1 - y) * size_t(c.width) + size_t(x)) * 3];
            // At strength 1 the offset runs from -0.5 to 0.4375, so a level of 100.25 rounds up to
            // 101 at 4 of every 16 pixels and averages out right.
            float offset = options.dither * (kBayer4[y & 3][x & 3] / 16.0f - 0.5f);
            bool keyed = options.rule != KeyRule::Opaque && options.rule != KeyRule::Black;
            if (keyed && p.a < 0.5f) {
                o[0] = key.r, o[1] = key.g, o[2] = key.b;
                continue;
            }
            // Black fades colour by coverage instead of cutting at half, so soft edges and glows
            // darken into the key.
            float k = options.rule == KeyRule::Black ? std::clamp(p.a, 0.0f, 1.0f) : 1.0f;
            o[0] = Quantize(p.r * k, offset);
            o[1] = Quantize(p.g * k, offset);
            o[2] = Quantize(p.b * k, offset);
            if (options.rule == KeyRule::Black) {
                // A covered pixel stays visible; faint glow may fall to the key.
                if (p.a >= 0.5f && o[0] == 0 && o[1] == 0 && o[2] == 0) o[0] = o[1] = o[2] = 1;
                continue;
            }
            if (options.rule == KeyRule::TintLayer) {
                // The cap also keeps shown pixels off the white key, so no further check is
                // needed.
                for (int i = 0; i < 3; ++i) o[i] = std::min<unsigned char>(o[i], 254);
                continue;
            }
            // Compared after quantizing, since rounding or dither can land a shown pixel exactly
            // on the key.
            if (options.rule != KeyRule::Opaque && o[0] == key.r && o[1] == key.g && o[2] == key.b) {
                // Nudge the one channel that does not change the look.
                if (key.r == 255) o[0] = 254;
                else o[2] = 254;
            }
        }
    return out;
}

bool SaveBmp(const std::string& path, const Canvas& c, const ExportOptions& options) {
    std::vector<unsigned char> rgb = ExportRgb(c, options);
    return WriteBmp(path, c.width, c.height, rgb.data());
}

// rgb must hold width * height * 3 bytes.
bool SaveRgbBmp(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    return WriteBmp(path, width, height, rgb.data());
}
