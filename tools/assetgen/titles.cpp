/*
 * Places a line of stroke lettering and paints it in layers from a single field of distances.
 * CentredLayout fills in a StrokeLayout, and PaintTitle turns a layout into one float per canvas
 * pixel, read as negative inside the strokes and positive outside. Shadow, glow and letters go
 * onto the canvas in that order, so the letters end up on top.
 */
#include "tools/assetgen/titles.h"

#include <algorithm>
#include <cmath>

StrokeLayout CentredLayout(const StrokeFont& font, const std::string& text, float cx, float cy, float unit,
                           float halfWidthUnits, float slant, float spacing, int jitterSeed, float jitter) {
    StrokeLayout l;
    l.unit = unit;
    l.halfWidth = unit * halfWidthUnits;
    l.slant = slant;
    l.spacing = spacing;
    l.jitterSeed = jitterSeed;
    l.jitter = jitterSeed > 0 ? jitter : 0.0f;
    float w = StrokeTextWidth(font, text, l);
    // The slant pushes the top to the right by half the cap height's worth on average.
    l.x = cx - w / 2 - font.capHeight * unit * slant / 2;
    l.y = cy - font.capHeight * unit / 2;
    return l;
}

void PaintTitle(Canvas& c, const StrokeFont& font, const std::string& text, const StrokeLayout& l,
                const TitleStyle& s) {
    std::vector<float> field = StrokeTextField(font, text, l, c.width, c.height);
    auto f = [&](int x, int y) {
        // The shadow offset and the bevel's neighbours can ask for pixels past the canvas, which
        // get the nearest edge value instead.
        x = std::clamp(x, 0, c.width - 1);
        y = std::clamp(y, 0, c.height - 1);
        return field[size_t(y) * size_t(c.width) + size_t(x)];
    };
    float capPx = font.capHeight * l.unit;
    // The shadow first, under everything.
    if (s.shadow.a > 0) {
        int dx = int(std::lround(s.shadowDx)), dy = int(std::lround(s.shadowDy));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float d = f(x - dx, y - dy) - s.outlineWidth;
                // A soft edge spreads over one pixel: d = 0.2 gives cover 0.3, while a hard edge
                // gives 0 there.
                float cover = s.hardEdge ? (d < 0 ? 1.0f : 0.0f) : std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0) Blend(c, x, y, s.shadow, cover);
            }
    }
    if (s.glow.a > 0 && s.glowRadius > 0)
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float d = f(x, y) - s.outlineWidth;
                // The glow falls to about 0.37 of its strength at one radius. By six it is under
                // 0.003, so the cut there does not show.
                if (d > 0 && d < s.glowRadius * 6) AddLight(c, x, y, s.glow, s.glow.a * std::exp(-d / s.glowRadius));
            }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float d = f(x, y);
            float outer = d - s.outlineWidth;
            float cover = s.hardEdge ? (outer < 0 ? 1.0f : 0.0f) : std::clamp(0.5f - outer, 0.0f, 1.0f);
            if (cover <= 0) continue;
            float t = std::clamp((y + 0.5f - l.y) / capPx, 0.0f, 1.0f);
            Rgba fill = Ramp(s.fill, t);
            // Upper edges of the strokes catch the light.
            float gy = f(x, y + 1) - f(x, y - 1);
            // Just below an upper edge the field falls as y grows, so gy is negative: -1 gives
            // 0.6. The second factor fades the light to nothing at 0.45 of the half width inside
            // the stroke.
            float bevel = std::clamp(-gy * 0.6f, 0.0f, 1.0f) * std::clamp(1 + d / (l.halfWidth * 0.45f), 0.0f, 1.0f);
            fill = Mix(fill, WithAlpha(s.highlight, 1), bevel * s.highlight.a);
            fill.a = 1;
            // Fill gives way to outline across the pixel around d = 0, and cover alone then
            // softens the outer edge.
            Rgba col = Mix(s.outline, fill, std::clamp(0.5f - d, 0.0f, 1.0f));
            col.a = 1;
            Blend(c, x, y, col, cover);
        }
}
