// The front-end's pictures: the metal backdrop, the two gothic frames, the
// title image and logo of the menu backdrop, the subtitle picture, the ghost
// screen's title and the punk customization panels, captions and knobs.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/scenery.h"
#include "tools/assetgen/titles.h"

namespace {

// ---- Metal: brushed dark steel plates, riveted ----
// Drawn opaque behind the intro, and at alpha 200 (or 100) over the menus, so
// it stays dark: the orange menu texts, the dark-red loading line and the
// grey buttons all read on it.
Canvas Metal() {
    const int size = 1000;
    Canvas c = MakeCanvas(size, size);
    const int cols = 3, rows = 2;
    const float pw = float(size) / cols, ph = float(size) / rows;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int px = int(x / pw), py = int(y / ph);
            float brush = Fbm(x * 0.004f + px * 7.0f, y * 0.45f + py * 3.0f, 4, 61) - 0.5f;
            float cloud = Fbm(x * 0.006f, y * 0.006f, 4, 62) - 0.5f;
            float v = 0.23f + brush * 0.06f + cloud * 0.07f + (px + py) % 2 * 0.015f;
            Rgba p{v * 0.95f, v * 1.0f, v * 1.12f, 1};
            // Grime and rust creeping from the plate seams.
            float lx = x - px * pw, ly = y - py * ph;
            float seam = std::min({lx, pw - lx, ly, ph - ly});
            float rust = Fbm(x * 0.02f, y * 0.02f, 4, 63);
            float stain = std::clamp((rust - 0.55f) * 3.0f, 0.0f, 1.0f) * std::exp(-seam / 40.0f);
            p = Mix(p, Rgb8(90, 56, 40), stain * 0.6f);
            // Bevelled seams: a dark groove with a light lip below and right of it.
            if (seam < 3) p = Rgb8(18, 20, 26);
            else if (seam < 5 && (ly < 5 || lx < 5)) p = Rgb8(112, 118, 132);
            else if (seam < 5) p = Rgb8(34, 36, 44);
            // Vignette.
            float dx = (x - size / 2.0f) / (size / 2.0f), dy = (y - size / 2.0f) / (size / 2.0f);
            float vig = 1 - 0.35f * std::clamp(dx * dx + dy * dy - 0.25f, 0.0f, 1.0f);
            At(c, x, y) = Scale(p, vig);
        }
    // Rivets along every plate edge.
    for (int py = 0; py < rows; ++py)
        for (int px = 0; px < cols; ++px) {
            float x0 = px * pw, y0 = py * ph, x1 = x0 + pw, y1 = y0 + ph;
            std::vector<std::pair<float, float>> spots;
            for (float t = x0 + 24; t < x1 - 12; t += 53) spots.push_back({t, y0 + 16}), spots.push_back({t, y1 - 16});
            for (float t = y0 + 62; t < y1 - 40; t += 53) spots.push_back({x0 + 16, t}), spots.push_back({x1 - 16, t});
            for (const auto& spot : spots) {
                const float rx = spot.first, ry = spot.second;
                Glow(c, [=](float x, float y) { return SdCircle(x, y, rx + 1.5f, ry + 2, 5); }, Rgb8(0, 0, 0), 2, -0.4f,
                     int(rx) - 10, int(ry) - 10, int(rx) + 12, int(ry) + 12);
                PaintShape(c, [=](float x, float y) { return SdCircle(x, y, rx, ry, 5.5f); }, [=](float x, float y, float) {
                    float l = std::clamp(1 - std::hypot(x - rx + 2, y - ry + 2) / 7.0f, 0.0f, 1.0f);
                    return Mix(Rgb8(54, 58, 68), Rgb8(170, 176, 190), l * l);
                }, int(rx) - 8, int(ry) - 8, int(rx) + 9, int(ry) + 9);
            }
        }
    // A few scratches.
    Rng rng{64};
    for (int n = 0; n < 40; ++n) {
        float x = rng.Range(0, size), y = rng.Range(0, size), a = rng.Range(-0.6f, 0.6f), len = rng.Range(20, 120);
        float bx = x + std::cos(a) * len, by = y + std::sin(a) * len;
        PaintShape(c, [=](float px, float py) { return SdSegment(px, py, x, y, bx, by) - 0.4f; },
                   WithAlpha(Rgb8(150, 156, 170), rng.Range(0.15f, 0.4f)), int(std::min(x, bx)) - 2,
                   int(std::min(y, by)) - 2, int(std::max(x, bx)) + 3, int(std::max(y, by)) + 3);
    }
    return c;
}

// ---- The gothic frames ----

struct FrameColours {
    Rgba iron = Rgb8(48, 40, 54), ironLight = Rgb8(86, 74, 92), ironDark = Rgb8(24, 18, 28);
    Rgba gold = Rgb8(226, 184, 86), goldLight = Rgb8(255, 230, 150), goldDark = Rgb8(132, 92, 36);
    Rgba glass = Rgb8(150, 24, 44), glassLight = Rgb8(230, 70, 90);
};

// Paints a frame material: iron with a bevel, gold where the gold mask is set.
// solid(x, y) < 0 inside the frame; gold(x, y) < 0 on gold trim; glass(x, y) < 0 on red glass.
void PaintFrame(Canvas& c, const Sdf& solid, const Sdf& gold, const Sdf& glass, int w, int h) {
    FrameColours k;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = solid(px, py);
            if (d > 0) continue;  // hard edges: white around is the key
            float gx = solid(px + 1, py) - solid(px - 1, py), gy = solid(px, py + 1) - solid(px, py - 1);
            float light = std::clamp((-gx - gy) * 0.5f, -1.0f, 1.0f);  // edges facing up-left are lit
            float edge = std::clamp(1 + d / 3.0f, 0.0f, 1.0f);
            Rgba col = k.iron;
            float grain = Fbm(px * 0.2f, py * 0.2f, 3, 71) - 0.5f;
            col = Scale(col, 1 + grain * 0.3f);
            if (light > 0) col = Mix(col, k.ironLight, light * edge);
            else col = Mix(col, k.ironDark, -light * edge);
            float g = gold(px, py);
            if (g < 0) {
                float ggx = gold(px + 1, py) - gold(px - 1, py), ggy = gold(px, py + 1) - gold(px, py - 1);
                float gl = std::clamp((-ggx - ggy) * 0.5f, -1.0f, 1.0f);
                col = gl > 0 ? Mix(k.gold, k.goldLight, gl) : Mix(k.gold, k.goldDark, -gl);
                if (g > -0.8f) col = Mix(col, k.goldDark, 0.5f);
            }
            float gl = glass(px, py);
            if (gl < 0) col = Mix(k.glass, k.glassLight, std::clamp(-gl / 5.0f, 0.0f, 1.0f) * 0.8f);
            if (d > -1) col = k.ironDark;  // the outline
            col.a = 1;
            At(c, x, y) = col;
        }
}

// The picture frame drawn unscaled at 200 x 200: an upright frame in the left
// 150 columns (the intro puts it over a 150 x 200 black panel, the punk
// customization over a white one of that size) with a four-centred gothic
// arch at the top. The fire of the intro is photographed through it from the
// square at (12, 42)-(139, 169) of this picture, so nothing of the frame may
// show there: the ornaments stay in the top 42 rows, the bottom 30 and the
// sides 12 wide, and the inside is white (the key) so whatever is behind shows.
Canvas GothicFrame() {
    const int w = 200, h = 200;
    Canvas c = MakeCanvas(w, h);
    const float left = 12, right = 140, spring = 41, apex = 22, bottom = 176, mid = (left + right) / 2;
    auto archTop = [=](float x) {  // the opening's upper edge, a four-centred arch
        float u = std::fabs(x - mid) / ((right - left) / 2);
        return spring - (spring - apex) * std::pow(std::clamp(1 - u, 0.0f, 1.0f), 0.65f);
    };
    auto opening = [=](float x, float y) {
        float side = std::max(left - x, x - right);
        float top = archTop(x) - y, low = y - bottom;
        return std::max({side, top, low});
    };
    // The outline: a tall panel with spired corner posts and a gable on top.
    auto outer = [=](float x, float y) {
        float body = SdBox(x, y, 0, 12, 150, 200);
        float postL = SdPolygon(x, y, {0, 14, 0, 7, 6, 0, 12, 7, 12, 14});
        float postR = SdPolygon(x, y, {138, 14, 138, 7, 144, 0, 150, 7, 150, 14});
        float gable = SdPolygon(x, y, {36, 14, 76, 1, 116, 14});
        return std::min({body, postL, postR, gable});
    };
    auto solid = [=](float x, float y) { return std::max(outer(x, y), -opening(x, y)); };
    const float r1x = 27, r2x = 2 * mid - 27, ry = 24;
    // Gold: trim round the opening, a rosette in the gable, rings round two
    // red roundels, twisted rope down the posts, a plaque at the foot.
    auto gold = [=](float x, float y) {
        float trimIn = std::fabs(opening(x, y) + 3) - 1.1f;
        float rosette = std::min(std::fabs(SdCircle(x, y, mid, 11, 5.5f)) - 1.2f, SdCircle(x, y, mid, 11, 1.8f));
        float rings = std::min(std::fabs(SdCircle(x, y, r1x, ry, 6.5f)) - 1.1f, std::fabs(SdCircle(x, y, r2x, ry, 6.5f)) - 1.1f);
        float rope = 1e9f;
        for (float cx : {6.0f, 144.0f}) {
            float inCol = std::fabs(x - cx) - 2.6f;
            float twist = std::fabs(std::fmod(y + (x - cx) * 1.2f + 800, 7.0f) - 3.5f) - 1.6f;
            rope = std::min(rope, std::max({inCol, twist, 46 - y, y - 172}));
        }
        float finials = std::min({SdCircle(x, y, 6, 2, 2.2f), SdCircle(x, y, 144, 2, 2.2f), SdCircle(x, y, mid, 2, 2.4f)});
        float plaque = std::fabs(SdBox(x, y, 30, 182, 120, 194, 3)) - 1.1f;
        float plaqueDot = std::min(SdCircle(x, y, 75, 188, 2.2f), std::min(SdCircle(x, y, 40, 188, 1.5f), SdCircle(x, y, 110, 188, 1.5f)));
        return std::min({trimIn, rosette, rings, rope, finials, plaque, plaqueDot});
    };
    auto glass = [=](float x, float y) {
        return std::min({SdCircle(x, y, r1x, ry, 5.2f), SdCircle(x, y, r2x, ry, 5.2f), SdBox(x, y, 33, 184, 117, 192, 2)});
    };
    PaintFrame(c, solid, gold, glass, w, h);
    return c;
}

// The slider frame of the ghost screen, drawn stretched over (135, 245) to
// (1275, 415) and made at that size so it is not stretched at all. The bar
// the game paints black spans (150, 250)-(850, 370); the rail lies at y 355
// and the knob between y 275 and 355 from x 175 to 835. The opening is kept
// clear of those, the frame's right end comes before the "100%" at x 865,
// and everything right of it is white (keyed out).
Canvas GothicSliderFrame() {
    const int w = 1140, h = 170;
    Canvas c = MakeCanvas(w, h);
    // In the picture's own pixels: window x - 135, window y - 245.
    const float left = 28, right = 717, top = 23, bottom = 121, outerRight = 745;
    auto opening = [=](float x, float y) { return SdBox(x, y, left, top, right, bottom, 3); };
    auto outer = [=](float x, float y) {
        float body = SdBox(x, y, 0, 6, outerRight, h);
        float p1 = SdPolygon(x, y, {0, 8, 14, 0, 28, 8});
        float p2 = SdPolygon(x, y, {outerRight - 28, 8, outerRight - 14, 0, outerRight, 8});
        return std::min({body, p1, p2});
    };
    // Blind arcades along the bottom band: little pointed arches cut into the iron.
    auto arcade = [=](float x, float y) {
        const float span = 34, y0 = 134, y1 = 160;
        float cell = std::fmod(x - left + 1000 * span, span) - span / 2;
        float u = std::clamp(std::fabs(cell) / (span / 2 - 5), 0.0f, 1.0f);
        float archY = y0 + 12 * (1 - std::sqrt(1 - u));
        float inCell = std::fabs(cell) - (span / 2 - 5);
        float d = std::max({inCell, archY - y, y - y1});
        return (x < left + 6 || x > right - 6) ? 1e9f : d;
    };
    auto solid = [=](float x, float y) { return std::max(outer(x, y), -opening(x, y)); };
    auto gold = [=](float x, float y) {
        float trimIn = std::fabs(opening(x, y) + 4) - 1.5f;
        float trimOut = std::fabs(outer(x, y) + 4) - 1.2f;
        float band = std::fabs(y - 11) - 1.2f;
        band = std::max(band, std::max(left - x, x - right));
        float studs = 1e9f;
        for (float sx = left + 40; sx < right - 20; sx += 60) studs = std::min(studs, SdCircle(x, y, sx, 11, 3));
        for (float sy = 40; sy < 160; sy += 26) {
            studs = std::min(studs, SdCircle(x, y, 14, sy, 3));
            studs = std::min(studs, SdCircle(x, y, outerRight - 14, sy, 3));
        }
        float finials = std::min(SdCircle(x, y, 14, 3, 3), SdCircle(x, y, outerRight - 14, 3, 3));
        float arches = std::fabs(arcade(x, y) + 1.5f) - 1.0f;
        return std::min({trimIn, trimOut, band, studs, finials, arches});
    };
    auto glass = [=](float x, float y) { return arcade(x, y) + 2.5f; };
    PaintFrame(c, solid, gold, glass, w, h);
    return c;
}

// ---- Titles ----

const std::vector<RampStop> kFireFill = {{0.0f, Rgb8(255, 250, 200)},
                                         {0.3f, Rgb8(255, 214, 80)},
                                         {0.6f, Rgb8(250, 130, 30)},
                                         {1.0f, Rgb8(200, 40, 20)}};

// The title image: drawn over the whole menu (1000 x 800) with black keyed
// out, under the logo and the metal overlay. The name burns across the top,
// left of the logo and above the buttons; flames lick up in the bottom corners
// beside the subtitle picture.
Canvas TitleImage(const StrokeFont& font) {
    const int w = 1000, h = 800;
    Canvas c = MakeCanvas(w, h, Rgba{0, 0, 0, 0});
    StrokeLayout l = CentredLayout(font, "ZORBLAT", 345, 70, 15.0f, 0.8f, 0.18f, 1.15f, 41, 0.35f);
    // Flames rising off the letters.
    std::vector<float> field = StrokeTextField(font, "ZORBLAT", l, w, h);
    const std::vector<RampStop> flame = {{0.0f, Rgb8(255, 236, 140)}, {0.35f, Rgb8(255, 140, 30)},
                                         {0.7f, Rgb8(200, 40, 10)},  {1.0f, Rgb8(0, 0, 0)}};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 720; ++x) {
            float best = 1e9f;
            // Distance to the letters somewhere below this pixel: flames only go up.
            for (int k = 0; k <= 36; k += 4)
                if (y + k < h) best = std::min(best, field[size_t(y + k) * w + size_t(x)] + k * 0.9f);
            if (best > 40) continue;
            float n = Fbm(x * 0.045f, y * 0.03f + 3, 4, 42);
            float tongue = std::clamp(n * 1.9f - 0.55f, 0.0f, 1.0f);
            float t = std::clamp(best / (8 + 34 * tongue), 0.0f, 1.0f);
            Rgba col = Ramp(flame, t);
            Blend(c, x, y, col, (1 - t) * (0.35f + 0.65f * tongue));
        }
    TitleStyle style;
    style.fill = kFireFill;
    style.highlight = WithAlpha(Rgb8(255, 255, 230), 0.7f);
    style.outline = Rgb8(50, 6, 4);
    style.outlineWidth = 4;
    style.shadow = Rgb8(20, 2, 2);
    style.shadowDx = 6, style.shadowDy = 7;
    style.glow = WithAlpha(Rgb8(255, 90, 20), 0.5f);
    style.glowRadius = 9;
    PaintTitle(c, font, "ZORBLAT", l, style);
    // Flames in the bottom corners.
    for (int y = 560; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float side = x < 500 ? x : w - 1 - x;  // distance from the nearer edge
            float height = 220 - side * 1.15f + 60 * (Fbm(x * 0.03f, 7, 3, 44) - 0.5f);
            float up = float(h - y);
            if (height <= 0 || up > height) continue;
            float n = Fbm(x * 0.035f, y * 0.02f + 11, 4, 45);
            float t = std::clamp(up / height + (0.5f - n) * 0.6f, 0.0f, 1.0f);
            if (t >= 1) continue;
            Blend(c, x, y, Ramp(flame, t), std::clamp((1 - t) * 1.6f, 0.0f, 1.0f));
        }
    // Sparks drifting up.
    Rng rng{46};
    for (int n = 0; n < 160; ++n) {
        float x = rng.Range(0, w), y = rng.Range(140, h);
        if (x > 190 && x < 810 && y > 440) continue;  // keep them off the subtitle picture
        Rgba col = Ramp(flame, rng.Range(0, 0.5f));
        Glow(c, [=](float px, float py) { return SdCircle(px, py, x, y, 0.8f); }, col, 1.5f, 0.8f, int(x) - 6, int(y) - 6,
             int(x) + 7, int(y) + 7);
        Blend(c, int(x), int(y), col);
    }
    return c;
}

// The logo, drawn 300 x 230 at the top right of the menus with pure blue
// keyed out: a neon ring round a burning crate, the name on a banner.
Canvas Logo(const StrokeFont& font) {
    const int w = 300, h = 230;
    Canvas c = MakeCanvas(w, h);
    const float cx = 150, cy = 100, r = 88;
    // The badge: a dark disc with a double neon ring.
    PaintHard(c, [=](float x, float y) { return SdCircle(x, y, cx, cy, r + 6); }, [](float, float, float) {
        return Rgb8(20, 10, 30);
    }, 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, [=](float, float y, float) {
        float t = std::clamp((y - (cy - r)) / (2 * r), 0.0f, 1.0f);
        return Mix(Rgb8(60, 20, 90), Rgb8(24, 8, 40), t);
    }, 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r - 4)) - 2.5f; },
               Rgb8(255, 70, 210), 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r - 12)) - 1.2f; },
               Rgb8(80, 220, 255), 0, 0, w, h);
    // A crate with a flame, drawn in the crate's own colours.
    const float bx = cx - 34, by = cy + 4;
    PaintShape(c, [=](float x, float y) { return SdBox(x, y, bx, by, bx + 68, by + 50, 3); }, Rgb8(46, 26, 14), 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return SdBox(x, y, bx + 4, by + 4, bx + 64, by + 46, 1); }, [=](float x, float y, float) {
        float grain = Fbm(x * 0.3f, y * 0.08f, 3, 51);
        return Mix(Rgb8(160, 98, 46), Rgb8(214, 150, 84), grain);
    }, 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return SdSegment(x, y, bx + 8, by + 42, bx + 60, by + 8) - 3.5f; },
               Rgb8(92, 52, 26), 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return SdSegment(x, y, bx + 8, by + 42, bx + 60, by + 8) - 2.0f; },
               Rgb8(226, 166, 96), 0, 0, w, h);
    auto flameShape = [=](float x, float y, float s) {
        float body = SdCircle(x, y, cx, by - 10, 20 * s);
        float tip = SdPolygon(x, y, {cx - 18 * s, by - 14, cx + 4 * s, by - 78 * s, cx + 6 * s, by - 40 * s,
                                     cx + 18 * s, by - 56 * s, cx + 18 * s, by - 14});
        return std::min(body, tip);
    };
    PaintShape(c, [=](float x, float y) { return flameShape(x, y, 1.0f); }, Rgb8(220, 50, 20), 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return flameShape(x, y + 4, 0.72f); }, Rgb8(255, 150, 30), 0, 0, w, h);
    PaintShape(c, [=](float x, float y) { return flameShape(x, y + 8, 0.45f); }, Rgb8(255, 236, 140), 0, 0, w, h);
    // The banner with the name.
    auto banner = [=](float x, float y) {
        float body = SdBox(x, y, 34, 160, 266, 206, 4);
        float tailL = SdPolygon(x, y, {10, 168, 44, 168, 44, 214, 10, 214, 24, 191});
        float tailR = SdPolygon(x, y, {256, 168, 290, 168, 276, 191, 290, 214, 256, 214});
        return std::min({body, tailL, tailR});
    };
    PaintHard(c, [=](float x, float y) { return banner(x, y) - 2; }, [](float, float, float) { return Rgb8(16, 6, 20); },
              0, 0, w, h);
    PaintShape(c, banner, [](float, float y, float) {
        return Mix(Rgb8(170, 26, 60), Rgb8(96, 10, 40), std::clamp((y - 160) / 50, 0.0f, 1.0f));
    }, 0, 0, w, h);
    TitleStyle style;
    style.fill = {{0.0f, Rgb8(255, 250, 220)}, {0.5f, Rgb8(255, 216, 100)}, {1.0f, Rgb8(236, 150, 40)}};
    style.highlight = WithAlpha(Rgb8(255, 255, 255), 0.6f);
    style.outline = Rgb8(40, 6, 20);
    style.outlineWidth = 2.5f;
    style.shadow = Rgb8(40, 4, 20);
    style.shadowDx = 2, style.shadowDy = 3;
    style.hardEdge = true;
    PaintTitle(c, font, "bTov", CentredLayout(font, "bTov", 150, 182, 5.6f, 0.55f, 0.12f, 1.2f), style);
    return c;
}

// The subtitle picture of the menus, drawn opaque over (200, 450) to (800, 920)
// and so seen only in its top 350 rows (300 on the level screen): a street of
// the neon city under a big sign.
Canvas SubtitlePicture(const StrokeFont& font) {
    const int w = 600, h = 470;
    Canvas c = Sky({{0.0f, Rgb8(14, 6, 36)}, {0.45f, Rgb8(60, 18, 92)}, {0.7f, Rgb8(130, 40, 130)}, {1.0f, Rgb8(30, 10, 40)}},
                   w, h);
    Stars(c, 81, 120, 200, Rgb8(220, 200, 255));
    Skyline far{801, 150, 260, 24, 60, Rgb8(60, 24, 94), Rgb8(100, 44, 144),
                {Rgb8(255, 120, 220), Rgb8(120, 200, 255)}, 0.25f, 2, 3, 4, 5, 0.6f, Rgb8(255, 60, 120), 0.0f, {}};
    PaintSkyline(c, far);
    Haze(c, 290, 30, Rgb8(210, 60, 180), 0.35f);
    Skyline nearRow{802, 230, 330, 50, 110, Rgb8(22, 8, 38), Rgb8(110, 46, 160),
                    {Rgb8(255, 120, 220), Rgb8(110, 220, 255), Rgb8(255, 200, 120)}, 0.3f, 4, 6, 5, 7, 0.8f,
                    Rgb8(255, 50, 90), 0.4f, {Rgb8(255, 40, 200), Rgb8(40, 230, 255)}};
    PaintSkyline(c, nearRow);
    // The wet street: the skyline mirrored, smeared sideways and broken into ripples.
    Canvas sky = c;
    for (int y = 350; y < h; ++y) {
        int my = std::clamp(2 * 350 - y, 0, h - 1);
        float fade = 0.5f * (1 - (y - 350) / 140.0f) * ((y / 3) % 2 ? 1.0f : 0.7f);
        for (int x = 0; x < w; ++x) {
            Rgba m{};
            for (int k = -3; k <= 3; ++k) {
                Rgba p = At(sky, std::clamp(x + k * 2, 0, w - 1), my);
                m.r += p.r / 7, m.g += p.g / 7, m.b += p.b / 7;
            }
            At(c, x, y) = WithAlpha(Mix(Rgb8(16, 8, 26), m, fade), 1);
        }
    }
    PaintRect(c, 0, 348, w, 352, [](int, int) { return Rgb8(255, 80, 200); });
    // The sign: V.R.N in neon tubes on a dark board, held by two cables.
    for (float x : {150.0f, 450.0f})
        PaintShape(c, [=](float px, float py) { return SdSegment(px, py, x, 0, x, 40) - 1; }, Rgb8(30, 20, 40), 0, 0, w, h);
    PaintShape(c, [](float x, float y) { return SdBox(x, y, 90, 40, 510, 170, 10); }, Rgb8(20, 10, 34), 0, 0, w, h);
    PaintShape(c, [](float x, float y) { return std::fabs(SdBox(x, y, 96, 46, 504, 164, 7)) - 1.5f; },
               Rgb8(80, 220, 255), 0, 0, w, h);
    TitleStyle style;
    style.fill = {{0.0f, Rgb8(255, 220, 250)}, {0.5f, Rgb8(255, 120, 230)}, {1.0f, Rgb8(240, 60, 200)}};
    style.highlight = WithAlpha(Rgb8(255, 255, 255), 0.5f);
    style.outline = Rgb8(140, 20, 120);
    style.outlineWidth = 2;
    style.glow = WithAlpha(Rgb8(255, 60, 200), 0.8f);
    style.glowRadius = 8;
    PaintTitle(c, font, "V.R.N", CentredLayout(font, "V.R.N", 300, 105, 14, 0.42f, 0.0f, 1.6f), style);
    return c;
}

// The ghost screen's title, drawn as its top-left 512 x 100 at (250, 30).
// Every pixel lighter than (10, 10, 10) in all three channels is keyed out,
// so the letters keep their red channel at 10 or less: a cold cyan on white.
Canvas GhostTitle(const StrokeFont& font) {
    Canvas c = MakeCanvas(512, 128, Rgb8(255, 255, 255));
    Canvas ink = MakeCanvas(512, 128);
    TitleStyle big;
    big.fill = {{0.0f, Rgb8(0, 250, 255)}, {0.6f, Rgb8(0, 190, 250)}, {1.0f, Rgb8(0, 110, 210)}};
    big.highlight = WithAlpha(Rgb8(0, 255, 255), 0.0f);
    big.outline = Rgb8(0, 30, 80);
    big.outlineWidth = 3;
    big.shadow = Rgb8(0, 10, 40);
    big.shadowDx = 4, big.shadowDy = 4;
    big.hardEdge = true;
    PaintTitle(ink, font, "GHOST", CentredLayout(font, "GHOST", 256, 32, 8, 0.7f, 0.12f, 1.3f, 61), big);
    TitleStyle small = big;
    small.outlineWidth = 2;
    small.shadowDx = 3, small.shadowDy = 3;
    PaintTitle(ink, font, "TRANSPARENCY", CentredLayout(font, "TRANSPARENCY", 256, 79, 4, 0.6f, 0.12f, 1.2f), small);
    for (size_t i = 0; i < ink.px.size(); ++i)
        if (ink.px[i].a >= 0.5f) {
            Rgba p = ink.px[i];
            p.r = std::min(p.r, 8 / 255.0f);
            c.px[i] = WithAlpha(p, 1);
        }
    return c;
}

// ---- Punk customization ----

// A slider panel, drawn opaque at (x, 240) 200 x 304. The game draws three
// vertical tracks over it at x 50, 100 and 150 from y 30 to 284, in the
// colour being edited, and the knobs on them.
Canvas SliderPanel(Rgba accent, const std::string& name) {
    const int w = 200, h = 304;
    Canvas c = MakeCanvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float brush = Fbm(x * 0.01f, y * 0.5f, 3, 91) - 0.5f;
            float v = 0.2f + brush * 0.05f;
            Rgba p{v * 0.95f, v, v * 1.15f, 1};
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            if (edge < 2) p = Rgb8(14, 14, 20);
            else if (edge < 5) p = (y < 5 && x < w - 1 - y) || (x < 5 && y < h - 1 - x) ? Rgb8(110, 114, 130) : Rgb8(30, 30, 40);
            At(c, x, y) = p;
        }
    // The accent strip along the top.
    PaintRect(c, 5, 5, w - 5, 8, [&](int, int) { return accent; });
    const Rgba channel[3] = {Rgb8(240, 60, 60), Rgb8(60, 220, 90), Rgb8(80, 130, 255)};
    const char* letters[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        int tx = 50 + 50 * i;
        // The groove the track runs in, with notches every eighth of the range.
        PaintShape(c, [=](float x, float y) { return SdBox(x, y, tx - 5.0f, 24, tx + 5.0f, 290, 4); }, Rgb8(8, 8, 12), 0, 0, w, h);
        PaintShape(c, [=](float x, float y) { return SdBox(x, y, tx - 3.0f, 26, tx + 3.0f, 288, 3); }, Rgb8(26, 26, 34), 0, 0, w, h);
        for (int k = 0; k <= 8; ++k) {
            int ny = 30 + k * 254 / 8;
            PaintRect(c, tx + 8, ny, tx + (k % 4 == 0 ? 16 : 13), ny + 1, [](int, int) { return Rgb8(120, 124, 140); });
        }
        PixelText(c, tx - 2, 12, letters[i], channel[i]);
    }
    PixelText(c, 8, 27, "0", Rgb8(170, 170, 184));
    PixelText(c, 8, 279, "255", Rgb8(170, 170, 184));
    // The name along the left edge, one letter a line.
    for (size_t i = 0; i < name.size(); ++i) PixelText(c, 11, 110 + int(i) * 10, std::string(1, name[i]), accent);
    // Rivets in the corners.
    for (const auto& corner : {std::pair{10.0f, 10.0f}, {w - 10.0f, 10.0f}, {10.0f, h - 10.0f}, {w - 10.0f, h - 10.0f}}) {
        const float rx = corner.first, ry = corner.second;
        PaintShape(c, [=](float x, float y) { return SdCircle(x, y, rx, ry, 3); }, [=](float x, float y, float) {
            return Mix(Rgb8(60, 62, 74), Rgb8(190, 194, 210), std::clamp(1 - std::hypot(x - rx + 1, y - ry + 1) / 3.5f, 0.0f, 1.0f));
        }, int(rx) - 5, int(ry) - 5, int(rx) + 6, int(ry) + 6);
    }
    return c;
}

// A caption over a panel, white keyed, drawn stretched from a square picture
// whose lower part the panel covers: the word sits in the top 40 %.
Canvas Caption(const StrokeFont& font, const std::string& text, int size, float cx, float unit, int seed) {
    Canvas c = MakeCanvas(size, size);
    TitleStyle style;
    style.fill = kFireFill;
    style.highlight = WithAlpha(Rgb8(255, 255, 220), 0.6f);
    style.outline = Rgb8(50, 8, 6);
    style.outlineWidth = 2.5f;
    style.shadow = Rgb8(24, 4, 4);
    style.shadowDx = 3, style.shadowDy = 3;
    style.hardEdge = true;
    PaintTitle(c, font, text, CentredLayout(font, text, cx, size * 0.22f, unit, 0.6f, 0.16f, 1.15f, seed), style);
    return c;
}

// A slider knob, 30 x 30, white keyed. The game puts its left edge 20 pixels
// left of the track, so the round knob is centred 20 pixels in, on the track;
// a pointer on its left marks the value.
Canvas Knob(Rgba colour) {
    Canvas c = MakeCanvas(30, 30);
    const float cx = 20, cy = 15;
    const Rgba outline = Rgb8(20, 14, 24);
    PaintHard(c, [=](float x, float y) { return SdPolygon(x, y, {1, 10, 11, 15, 1, 20}); }, [=](float, float, float) {
        return outline;
    }, 0, 0, 30, 30);
    PaintHard(c, [=](float x, float y) { return SdPolygon(x, y, {2.5f, 12.5f, 8.5f, 15, 2.5f, 17.5f}); },
              [=](float, float, float) { return Scale(colour, 0.8f); }, 0, 0, 30, 30);
    PaintHard(c, [=](float x, float y) { return SdCircle(x, y, cx, cy, 9.6f); }, [=](float, float, float) { return outline; }, 0, 0, 30, 30);
    PaintShape(c, [=](float x, float y) { return SdCircle(x, y, cx, cy, 8.0f); }, [=](float x, float y, float) {
        float l = std::clamp(1 - std::hypot(x - cx + 3, y - cy + 3) / 11.0f, 0.0f, 1.0f);
        Rgba p = Mix(Scale(colour, 0.55f), colour, std::clamp(l * 1.6f, 0.0f, 1.0f));
        return Mix(p, Rgb8(250, 250, 250), l * l * l * 0.9f);
    }, 0, 0, 30, 30);
    // A dark ring groove makes it read as a knob, not a ball.
    PaintShape(c, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 5.5f)) - 0.5f; },
               WithAlpha(Scale(colour, 0.45f), 0.7f), 0, 0, 30, 30);
    return c;
}

}  // namespace

bool MakeMenuArt(ArtJob& job) {
    ExportOptions opaque{KeyRule::Opaque, 1.0f}, white{KeyRule::White}, blue{KeyRule::Blue}, black{KeyRule::Black};
    const StrokeFont& f = job.font;
    return SaveImage(job, "Metal.bmp", Metal(), opaque) &&
           SaveImage(job, "Gothic_ram.bmp", GothicFrame(), white) &&
           SaveImage(job, "Gothic_ram2.bmp", GothicSliderFrame(), white) &&
           SaveImage(job, "Transparensy.bmp", GhostTitle(f), ExportOptions{KeyRule::Opaque}) &&
           SaveImage(job, "ZB.bmp", TitleImage(f), black) &&
           SaveImage(job, "bTov.bmp", Logo(f), blue) &&
           SaveImage(job, "V.R.N.bmp", SubtitlePicture(f), opaque) &&
           SaveImage(job, "Custom_Menu/karPhai.bmp", SliderPanel(Rgb8(236, 60, 170), "HAIR"), opaque) &&
           SaveImage(job, "Custom_Menu/karPclo.bmp", SliderPanel(Rgb8(60, 200, 240), "CLOTHES"), opaque) &&
           SaveImage(job, "Custom_Menu/karPsho.bmp", SliderPanel(Rgb8(250, 150, 40), "SHOES"), opaque) &&
           SaveImage(job, "Custom_Menu/hCol.bmp", Caption(f, "HAIR", 200, 90, 6.0f, 71), white) &&
           SaveImage(job, "Custom_Menu/sCol.bmp", Caption(f, "CLOTHES", 220, 134, 3.9f, 72), white) &&
           SaveImage(job, "Custom_Menu/shCol.bmp", Caption(f, "SHOES", 220, 100, 5.4f, 73), white) &&
           SaveImage(job, "Custom_Menu/R.bmp", Knob(Rgb8(230, 40, 40)), white) &&
           SaveImage(job, "Custom_Menu/G.bmp", Knob(Rgb8(40, 200, 80)), white) &&
           SaveImage(job, "Custom_Menu/B.bmp", Knob(Rgb8(50, 100, 240)), white);
}
