/*
 * Builds a night picture in layers: Sky makes the canvas and the other functions draw over it in
 * place, so a caller works from back to front. Stars and PaintSkyline each start a generator from
 * the given seed. PaintSkyline hands its generator on to Neon, so one draw added or removed
 * anywhere changes all the buildings that follow. Windows take their chances from position hashes
 * instead and leave that sequence alone.
 */
#include "tools/assetgen/scenery.h"

#include <algorithm>
#include <cmath>

namespace {

// Needs at least one colour. The body, a third as bright as its light, goes over the glow, and the
// tubes go on last.
void Neon(Canvas& c, Rng& rng, int x0, int x1, int top, const std::vector<Rgba>& colours) {
    Rgba col = colours[size_t(rng.Int(0, int(colours.size()) - 1))];
    bool upright = rng.Unit() < 0.6f;
    int w = upright ? rng.Int(8, 12) : std::min(x1 - x0 - 8, rng.Int(30, 60));
    int h = upright ? rng.Int(36, 70) : rng.Int(10, 14);
    if (w < 8) return;
    // A flat sign cut down to the front has one place left: 40 pixels of front and a roll of 50
    // give w = 32, so both bounds are x0 + 4.
    int x = rng.Int(x0 + 4, std::max(x0 + 4, x1 - w - 4)), y = top + rng.Int(12, 40);
    auto box = [=](float px, float py) { return SdBox(px, py, float(x), float(y), float(x + w), float(y + h), 2); };
    Glow(c, box, col, 10, 0.5f, x - 40, y - 40, x + w + 40, y + h + 40);
    PaintShape(c, box, Scale(col, 0.35f), x, y, x + w, y + h);
    // Letters or bars of tube light inside the sign.
    Rgba tube = Mix(col, Rgb8(255, 255, 255), 0.55f);
    if (upright)
        for (int ty = y + 4; ty + 5 < y + h; ty += 8) PaintRect(c, x + 3, ty, x + w - 3, ty + 4, [&](int, int) { return tube; });
    else
        for (int tx = x + 4; tx + 4 < x + w; tx += 7) PaintRect(c, tx, y + 3, tx + 4, y + h - 3, [&](int, int) { return tube; });
}

}  // namespace

Canvas Sky(const std::vector<RampStop>& ramp, int width, int height) {
    Canvas c = MakeCanvas(width, height);
    for (int y = 0; y < height; ++y) {
        Rgba row = Ramp(ramp, float(y) / float(height));
        for (int x = 0; x < width; ++x) At(c, x, y) = row;
    }
    return c;
}

void Stars(Canvas& c, unsigned seed, int count, float maxY, Rgba colour) {
    Rng rng{seed};
    for (int n = 0; n < count; ++n) {
        // Multiplying two draws pulls stars upwards: the average row is a quarter of maxY, 130 for
        // 520.
        int x = rng.Int(0, c.width - 1), y = int(rng.Unit() * rng.Unit() * maxY);
        float k = rng.Range(0.25f, 1.0f);
        AddLight(c, x, y, colour, k);
        if (k > 0.9f) {  // the brightest twinkle with a small cross
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) AddLight(c, x + dx, y + dy, colour, 0.35f);
        }
    }
}

void Haze(Canvas& c, float y, float spread, Rgba light, float strength) {
    for (int j = 0; j < c.height; ++j) {
        // A bell curve with spread as its deviation: one spread away from y, 61% of strength is
        // left. y may lie on or below the bottom edge, and then just the upper part shows.
        float k = strength * std::exp(-(j - y) * (j - y) / (2 * spread * spread));
        if (k < 0.003f) continue;
        // The noise runs five times slower along x than along y, which stretches the patches
        // sideways.
        for (int x = 0; x < c.width; ++x) AddLight(c, x, j, light, k * (0.85f + 0.3f * ValueNoise(x * 0.01f, j * 0.05f, 4)));
    }
}


void PaintSkyline(Canvas& c, const Skyline& s) {
    Rng rng{s.seed};
    // Starting up to maxW left of the canvas lets the edge cut through the first building.
    float x = -rng.Range(0, s.maxW);
    while (x < c.width) {
        int x0 = int(x), w = int(rng.Range(s.minW, s.maxW)), x1 = x0 + w;
        // Tops are rows counted from above, so minTop belongs to the tallest building.
        int top = int(rng.Range(s.minTop, s.maxTop));
        // Roof features behind the front.
        float feature = rng.Unit();
        // One roll picks the roof: with roofDetail 0.6, below 0.21 is a step, below 0.42 a tank,
        // below 0.6 an antenna, and the rest stay bare.
        if (feature < s.roofDetail * 0.35f) {  // a stepped top
            int inset = w / 4, h = rng.Int(16, 40);
            PaintRect(c, x0 + inset, top - h, x1 - inset, top, [&](int, int) { return s.body; });
            PaintRect(c, x0 + inset, top - h, x0 + inset + 2, top, [&](int, int) { return s.rim; });
            if (rng.Unit() < 0.5f) {
                int ax = (x0 + x1) / 2, ah = rng.Int(20, 60);
                PaintRect(c, ax, top - h - ah, ax + 2, top - h, [&](int, int) { return s.body; });
                Glow(c, [=](float px, float py) { return SdCircle(px, py, ax + 1.0f, float(top - h - ah), 1.5f); },
                     s.beacon, 3, 0.9f, ax - 12, top - h - ah - 12, ax + 14, top - h - ah + 12);
            }
        } else if (feature < s.roofDetail * 0.7f) {  // a water tank on legs
            // The max keeps the range valid on narrow fronts: w = 26 and tw = 20 would give an
            // upper bound of 2, which becomes 5.
            int tw = rng.Int(16, 26), tx = x0 + rng.Int(4, std::max(5, w - tw - 4)), th = tw + 4;
            PaintRect(c, tx + 2, top - 8, tx + 4, top, [&](int, int) { return s.body; });
            PaintRect(c, tx + tw - 4, top - 8, tx + tw - 2, top, [&](int, int) { return s.body; });
            PaintRect(c, tx, top - 8 - th, tx + tw, top - 8, [&](int, int) { return s.body; });
            PaintShape(c, [=](float px, float py) {
                return SdPolygon(px, py, {float(tx - 2), float(top - 8 - th), float(tx + tw / 2), float(top - 8 - th - 10),
                                          float(tx + tw + 2), float(top - 8 - th)});
            }, s.body, tx - 4, top - th - 22, tx + tw + 4, top - th - 6);
        } else if (feature < s.roofDetail) {  // an antenna with a lamp
            int ax = x0 + rng.Int(4, std::max(5, w - 6)), ah = rng.Int(24, 70);
            PaintRect(c, ax, top - ah, ax + 2, top, [&](int, int) { return s.body; });
            PaintRect(c, ax - 4, top - ah / 2, ax + 6, top - ah / 2 + 1, [&](int, int) { return s.body; });
            Glow(c, [=](float px, float py) { return SdCircle(px, py, ax + 1.0f, float(top - ah), 1.5f); }, s.beacon, 3, 0.9f,
                 ax - 12, top - ah - 12, ax + 14, top - ah + 12);
        }
        // The front with its lit left edge.
        PaintRect(c, x0, top, x1, c.height, [&](int px, int py) {
            // Noise shifts all three channels by the same factor, at most about 6% either way, so
            // the hue holds.
            float n = ValueNoise(px * 0.05f, py * 0.05f, int(s.seed)) - 0.5f;
            return Rgba{s.body.r * (1 + 0.12f * n), s.body.g * (1 + 0.12f * n), s.body.b * (1 + 0.12f * n), 1};
        });
        PaintRect(c, x0, top, x0 + 2, c.height, [&](int, int) { return s.rim; });
        PaintRect(c, x0, top, x1, top + 2, [&](int, int) { return Mix(s.body, s.rim, 0.6f); });
        // Windows, floor by floor: whole floors tend to be lit or dark.
        int floor = 0;
        for (int wy = top + 8; wy + s.winH < c.height; wy += s.winH + s.gapY, ++floor) {
            // The two factors average 1, so lit stays the overall share: 0.22 becomes 0.352 or
            // 0.088 per floor. Above 0.625 the brighter kind is already full.
            float floorLit = Hash2(x0, floor, int(s.seed)) < 0.5f ? s.lit * 1.6f : s.lit * 0.4f;
            for (int wx = x0 + 5; wx + s.winW <= x1 - 4; wx += s.winW + s.gapX) {
                // Each choice has its own seed offset. Reusing this roll for the colour would
                // favour the first lights, since lit windows are those with low rolls.
                float roll = Hash2(wx, wy, int(s.seed) + 1);
                Rgba col;
                if (roll < floorLit) {
                    // The remainder keeps the index in range should the product round up to the
                    // size; lights must not be empty.
                    col = s.lights[size_t(Hash2(wx, wy, int(s.seed) + 2) * float(s.lights.size())) % s.lights.size()];
                    col = Scale(col, 0.65f + 0.35f * Hash2(wx, wy, int(s.seed) + 3));
                } else {
                    col = Mix(s.body, s.rim, 0.25f);
                }
                PaintRect(c, wx, wy, wx + s.winW, wy + s.winH, [&](int, int) { return col; });
            }
        }
        // The roll comes before the width test, so narrow fronts use up a draw too. With
        // neonChance 0 the neon list may be empty.
        if (rng.Unit() < s.neonChance && w > 30) Neon(c, rng, x0, x1, top, s.neon);
        x = float(x1) + rng.Range(0, 8);
    }
}

