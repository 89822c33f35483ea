// The three skins: platform strip "24", wall strip "25", the guards' light
// cone and the full-window background of each.
//
//   V.R.N_skin     neon-purple city at night (background shown at alpha 150)
//   Original_skin  brick and smokestacks at a smoggy dusk (shown at alpha 50,
//                  so it is painted bright: the game shows a fifth of it)
//   F_Yea_skin     the reward: a crimson night over a golden city, fireworks
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/scenery.h"

namespace {

constexpr int kBgW = 1000, kBgH = 800;

// ---- V.R.N: the neon-purple city ----

Canvas VrnBackground() {
    Canvas c = Sky({{0.0f, Rgb8(8, 4, 28)},
                    {0.3f, Rgb8(28, 10, 62)},
                    {0.55f, Rgb8(76, 20, 104)},
                    {0.72f, Rgb8(156, 44, 138)},
                    {0.9f, Rgb8(90, 24, 100)},
                    {1.0f, Rgb8(40, 12, 60)}}, kBgW, kBgH);
    Stars(c, 11, 420, 520, Rgb8(220, 200, 255));
    // A big pink moon behind a thin cloud.
    auto moon = [](float x, float y) { return SdCircle(x, y, 790, 160, 62); };
    Glow(c, moon, Rgb8(255, 90, 200), 40, 0.45f, 600, 0, 1000, 360);
    PaintShape(c, moon, [](float x, float y, float) {
        float n = Fbm(x * 0.04f, y * 0.04f, 3, 31);
        Rgba base = Mix(Rgb8(255, 214, 240), Rgb8(220, 150, 210), std::clamp((n - 0.35f) * 2.5f, 0.0f, 1.0f));
        float rim = std::clamp((std::hypot(x - 790, y - 160) - 40) / 22, 0.0f, 1.0f);
        return Mix(base, Rgb8(255, 120, 210), rim * 0.5f);
    }, 720, 90, 860, 230);
    for (int y = 150; y < 200; ++y)
        for (int x = 620; x < 1000; ++x) {
            float cloud = Fbm(x * 0.012f, y * 0.09f, 4, 5);
            float band = std::exp(-(y - 176) * (y - 176) / 120.0f);
            Blend(c, x, y, Rgb8(60, 16, 80), std::clamp((cloud - 0.4f) * 2.2f, 0.0f, 0.85f) * band);
        }
    Skyline far{101, 300, 520, 26, 70, Rgb8(58, 24, 92), Rgb8(96, 44, 140),
                {Rgb8(255, 120, 220), Rgb8(120, 200, 255), Rgb8(200, 160, 255)}, 0.22f, 2, 3, 4, 5,
                0.6f, Rgb8(255, 60, 120), 0.0f, {}};
    PaintSkyline(c, far);
    Haze(c, 560, 40, Rgb8(200, 60, 170), 0.35f);
    Skyline mid{202, 420, 620, 50, 120, Rgb8(32, 12, 56), Rgb8(120, 52, 170),
                {Rgb8(255, 110, 220), Rgb8(110, 220, 255), Rgb8(255, 196, 120), Rgb8(190, 140, 255)}, 0.22f, 4, 6,
                5, 7, 0.7f, Rgb8(255, 50, 90), 0.35f,
                {Rgb8(255, 40, 200), Rgb8(40, 230, 255), Rgb8(180, 80, 255)}};
    PaintSkyline(c, mid);
    Haze(c, 690, 30, Rgb8(150, 40, 150), 0.3f);
    Skyline nearRow{303, 590, 720, 80, 170, Rgb8(16, 6, 28), Rgb8(84, 34, 120),
                    {Rgb8(255, 150, 230), Rgb8(120, 230, 255), Rgb8(255, 210, 140)}, 0.1f, 6, 9, 7, 9,
                    0.9f, Rgb8(255, 40, 80), 0.25f, {Rgb8(255, 40, 200), Rgb8(40, 230, 255)}};
    PaintSkyline(c, nearRow);
    Haze(c, 800, 24, Rgb8(255, 60, 200), 0.35f);
    // Kept a little dim so the level's objects stand out in front of it.
    for (Rgba& p : c.px) p = Scale(p, 0.85f);
    return c;
}

// ---- Original: smokestacks and a brick wall at a smoggy dusk ----

void Smoke(Canvas& c, float x, float y, unsigned seed) {
    for (int j = int(y) - 260; j < int(y); ++j) {
        float rise = (y - j) / 260.0f;  // 0 at the stack, 1 high up
        float cx = x + rise * rise * 220;
        float r = 10 + rise * 60;
        for (int i = int(cx - r - 20); i < int(cx + r + 20); ++i) {
            float n = Fbm(i * 0.02f, j * 0.02f + seed, 4, int(seed));
            float d = std::fabs(i - cx) / r;
            float k = std::clamp((1 - d) * 1.6f, 0.0f, 1.0f) * std::clamp(n * 1.8f - 0.45f, 0.0f, 1.0f) * (1 - rise) * 0.9f;
            Blend(c, i, j, Mix(Rgb8(236, 226, 214), Rgb8(170, 150, 150), rise), k);
        }
    }
}

void BrickWall(Canvas& c, int top) {
    const int bw = 44, bh = 18, mortar = 3;
    for (int y = top; y < kBgH; ++y) {
        int row = (y - top) / bh, inRow = (y - top) % bh;
        for (int x = 0; x < kBgW; ++x) {
            int shift = (row % 2) * (bw / 2);
            int col = (x + shift) / bw, inCol = (x + shift) % bw;
            Rgba p;
            if (inRow < mortar || inCol < mortar) {
                p = Rgb8(176, 166, 150);
            } else {
                float tone = Hash2(col, row, 9);
                Rgba brick = Mix(Rgb8(200, 92, 60), Rgb8(150, 62, 44), tone);
                if (Hash2(col, row, 10) < 0.12f) brick = Rgb8(120, 58, 48);  // burnt bricks
                float grain = Fbm(x * 0.15f, y * 0.15f, 3, 2) - 0.5f;
                brick = Scale(brick, 1 + grain * 0.35f);
                if (inRow == mortar) brick = Mix(brick, Rgb8(240, 160, 120), 0.35f);
                if (inRow == bh - 1) brick = Scale(brick, 0.8f);
                p = brick;
            }
            // Grime towards the ground.
            float grime = std::clamp((y - top - 120) / 180.0f, 0.0f, 0.55f);
            p = Mix(p, Rgb8(60, 44, 40), grime * (0.7f + 0.6f * Fbm(x * 0.01f, y * 0.03f, 3, 6)));
            p.a = 1;
            At(c, x, y) = p;
        }
    }
    // The coping stones along the top.
    PaintRect(c, 0, top - 12, kBgW, top, [](int x, int y) {
        Rgba p = Mix(Rgb8(196, 192, 184), Rgb8(150, 146, 140), float(y % 12) / 12.0f);
        if (x % 80 < 2) p = Rgb8(110, 106, 100);
        return p;
    });
}

void Graffiti(Canvas& c, const StrokeFont& font, const std::string& text, float x, float y, float unit, Rgba fill,
              Rgba edge, float slant, int seed) {
    StrokeLayout l;
    l.x = x, l.y = y, l.unit = unit, l.halfWidth = unit * 0.55f, l.slant = slant, l.spacing = 0.6f;
    l.jitterSeed = seed, l.jitter = 1.0f;
    std::vector<float> field = StrokeTextField(font, text, l, kBgW, kBgH);
    for (int j = 0; j < kBgH; ++j)
        for (int i = 0; i < kBgW; ++i) {
            float d = field[size_t(j) * kBgW + size_t(i)];
            if (d > unit * 0.9f) continue;
            float spray = 0.85f + 0.15f * Hash2(i, j, seed);
            if (d < 0) Blend(c, i, j, Mix(fill, Rgb8(255, 255, 255), std::clamp(-d / unit * 0.5f, 0.0f, 0.4f)), spray);
            else if (d < unit * 0.45f) Blend(c, i, j, edge, spray);
            else Blend(c, i, j, edge, 0.35f * (1 - (d - unit * 0.45f) / (unit * 0.45f)));
        }
}

Canvas OriginalBackground(const StrokeFont& font) {
    Canvas c = Sky({{0.0f, Rgb8(84, 104, 150)},
                    {0.25f, Rgb8(170, 130, 130)},
                    {0.45f, Rgb8(240, 160, 96)},
                    {0.62f, Rgb8(255, 206, 126)},
                    {1.0f, Rgb8(255, 220, 150)}}, kBgW, kBgH);
    // A low, swollen sun in the smog.
    Glow(c, [](float x, float y) { return SdCircle(x, y, 300, 420, 70); }, Rgb8(255, 200, 120), 70, 0.5f, 0, 200, 700, 700);
    PaintShape(c, [](float x, float y) { return SdCircle(x, y, 300, 420, 70); }, Rgb8(255, 236, 180), 200, 330, 400, 500);
    // Smog streaks across the sky.
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < kBgW; ++x) {
            float n = Fbm(x * 0.004f, y * 0.03f, 4, 17);
            Blend(c, x, y, Rgb8(150, 110, 110), std::clamp((n - 0.5f) * 1.4f, 0.0f, 0.45f));
        }
    // Far factory halls and their stacks.
    Skyline halls{404, 380, 470, 60, 150, Rgb8(112, 82, 84), Rgb8(150, 110, 104),
                  {Rgb8(255, 214, 120), Rgb8(255, 180, 90)}, 0.3f, 6, 4, 8, 10, 0.4f, Rgb8(255, 80, 60), 0.0f, {}};
    const float stacks[][3] = {{120, 210, 16}, {180, 250, 12}, {520, 170, 20}, {585, 230, 14}, {860, 200, 18}};
    for (const auto& s : stacks) {
        Smoke(c, s[0] + s[2] / 2, s[1], unsigned(s[0]));
        PaintRect(c, int(s[0]), int(s[1]), int(s[0] + s[2]), kBgH, [&](int x, int y) {
            Rgba p = x < s[0] + 3 ? Rgb8(150, 108, 100) : Rgb8(100, 70, 72);
            if ((int(y - s[1]) / 14) % 5 == 1) p = Rgb8(200, 70, 60);  // painted bands
            return p;
        });
        PaintRect(c, int(s[0]) - 3, int(s[1]), int(s[0] + s[2]) + 3, int(s[1]) + 6, [](int, int) { return Rgb8(70, 50, 52); });
    }
    PaintSkyline(c, halls);
    // Saw-tooth roofs of the nearer works.
    for (int x0 = -40; x0 < kBgW; x0 += 240) {
        for (int t = 0; t < 4; ++t) {
            float bx = float(x0 + t * 50);
            PaintShape(c, [=](float x, float y) { return SdPolygon(x, y, {bx, 540, bx + 50, 540, bx + 50, 500}); },
                       Rgb8(86, 62, 64), int(bx) - 2, 496, int(bx) + 52, 542);
            PaintRect(c, int(bx) + 40, 508, int(bx) + 48, 538, [](int, int) { return Rgb8(255, 200, 110); });
        }
        PaintRect(c, x0, 540, x0 + 200, kBgH, [](int, int) { return Rgb8(86, 62, 64); });
    }
    BrickWall(c, 580);
    Graffiti(c, font, "PUNK", 90, 640, 11, Rgb8(90, 220, 120), Rgb8(20, 40, 30), 0.25f, 3);
    Graffiti(c, font, "ZB", 610, 625, 14, Rgb8(240, 90, 200), Rgb8(40, 10, 40), 0.2f, 5);
    Graffiti(c, font, "NO COPS", 380, 700, 7, Rgb8(90, 170, 255), Rgb8(14, 24, 50), 0.15f, 9);
    // Torn posters.
    const int posters[][2] = {{830, 620}, {300, 612}};
    for (const auto& p : posters) {
        PaintShape(c, [=](float x, float y) {
            float torn = (ValueNoise(x * 0.3f, y * 0.3f, 3) - 0.5f) * 3;
            return SdBox(x, y, float(p[0]), float(p[1]), float(p[0] + 70), float(p[1] + 96)) + torn;
        }, [=](float x, float y, float) {
            Rgba paper = Rgb8(232, 220, 190);
            if (y > p[1] + 12 && y < p[1] + 50 && x > p[0] + 10 && x < p[0] + 60) paper = Rgb8(30, 30, 36);
            if (y > p[1] + 60 && int(y) % 8 < 3 && x > p[0] + 8 && x < p[0] + 62) paper = Rgb8(190, 60, 50);
            return paper;
        }, p[0] - 4, p[1] - 4, p[0] + 76, p[1] + 100);
    }
    return c;
}

// ---- F_Yea: the reward skin, fireworks over a golden city ----

void Firework(Canvas& c, float cx, float cy, float radius, Rgba colour, unsigned seed) {
    Rng rng{seed};
    int rays = rng.Int(40, 64);
    Glow(c, [=](float x, float y) { return SdCircle(x, y, cx, cy, 4); }, colour, radius * 0.25f, 0.5f,
         int(cx - radius), int(cy - radius), int(cx + radius), int(cy + radius));
    for (int r = 0; r < rays; ++r) {
        float a = 6.2831853f * (r + rng.Range(-0.3f, 0.3f)) / rays;
        float len = radius * rng.Range(0.7f, 1.0f);
        for (float t = 0.15f; t < 1.0f; t += 0.03f) {
            float droop = t * t * radius * 0.18f;  // sparks fall as they fly
            float x = cx + std::cos(a) * len * t, y = cy + std::sin(a) * len * t + droop;
            float k = (0.35f + 0.65f * t) * (t > 0.85f ? 1.6f : 1.0f);
            AddLight(c, int(x), int(y), colour, k);
            AddLight(c, int(x) + 1, int(y), colour, k * 0.4f);
            AddLight(c, int(x), int(y) + 1, colour, k * 0.4f);
        }
        float x = cx + std::cos(a) * len, y = cy + std::sin(a) * len + radius * 0.18f;
        Glow(c, [=](float px, float py) { return SdCircle(px, py, x, y, 1.2f); }, Mix(colour, Rgb8(255, 255, 255), 0.5f),
             2.5f, 0.9f, int(x) - 8, int(y) - 8, int(x) + 9, int(y) + 9);
    }
}

Canvas FYeaBackground() {
    Canvas c = Sky({{0.0f, Rgb8(26, 4, 10)},
                    {0.35f, Rgb8(70, 10, 18)},
                    {0.6f, Rgb8(140, 30, 24)},
                    {0.75f, Rgb8(220, 110, 36)},
                    {0.88f, Rgb8(150, 50, 24)},
                    {1.0f, Rgb8(60, 14, 12)}}, kBgW, kBgH);
    Stars(c, 23, 220, 380, Rgb8(255, 220, 180));
    Firework(c, 180, 170, 110, Rgb8(255, 200, 80), 1);
    Firework(c, 520, 110, 90, Rgb8(255, 90, 60), 2);
    Firework(c, 820, 200, 130, Rgb8(255, 226, 140), 3);
    Firework(c, 380, 300, 70, Rgb8(255, 150, 50), 4);
    Firework(c, 680, 330, 60, Rgb8(255, 120, 160), 5);
    Skyline far{505, 330, 520, 30, 80, Rgb8(92, 26, 22), Rgb8(150, 60, 30),
                {Rgb8(255, 210, 100), Rgb8(255, 170, 70)}, 0.3f, 2, 3, 4, 5, 0.5f, Rgb8(255, 220, 120), 0.0f, {}};
    PaintSkyline(c, far);
    Haze(c, 570, 45, Rgb8(255, 150, 50), 0.35f);
    Skyline mid{606, 430, 620, 50, 120, Rgb8(52, 14, 14), Rgb8(170, 90, 30),
                {Rgb8(255, 214, 110), Rgb8(255, 160, 60), Rgb8(255, 240, 180)}, 0.34f, 4, 6, 5, 7, 0.7f,
                Rgb8(255, 210, 90), 0.25f, {Rgb8(255, 200, 60), Rgb8(255, 70, 40)}};
    PaintSkyline(c, mid);
    Haze(c, 700, 30, Rgb8(200, 80, 30), 0.3f);
    Skyline nearRow{707, 600, 720, 80, 170, Rgb8(26, 6, 8), Rgb8(130, 60, 24),
                    {Rgb8(255, 220, 120), Rgb8(255, 170, 80)}, 0.16f, 6, 9, 7, 9, 0.9f, Rgb8(255, 200, 80), 0.2f,
                    {Rgb8(255, 200, 60), Rgb8(255, 60, 40)}};
    PaintSkyline(c, nearRow);
    Haze(c, 800, 24, Rgb8(255, 140, 40), 0.35f);
    return c;
}

// ---- Light cones ----

// The cone of light the game draws 150 x 75 at each guard, whatever way he
// faces: it opens downwards from his cap lamp to a pool on the floor. The
// game turns green into opacity (alpha = green + 10) and drops pixels darker
// than 20 in every channel, so green is the cone's opacity and the other two
// channels its tint. Outside the cone everything is black.
Canvas LightCone(Rgba tint, float greenMax, float falloff = 1) {
    Canvas c = MakeCanvas(256, 128, Rgb8(0, 0, 0));
    const float cx = kConeW / 2.0f;
    for (int y = 0; y < kConeH; ++y)
        for (int x = 0; x < kConeW; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float half = 5 + py * 0.9f;
            float edge = std::clamp((half - std::fabs(px - cx)) / 10.0f, 0.0f, 1.0f);
            float fall = 1 - falloff * 0.5f * py / kConeH;
            float angle = std::atan2(px - cx, py + 6);
            float rays = 0.86f + 0.14f * std::sin(angle * 23.0f) * std::sin(angle * 7.0f + 1.0f);
            float beam = edge * edge * fall * rays;
            float pool = 0.55f * std::exp(-std::pow((px - cx) / 58.0f, 2.0f) - std::pow((py - 72.0f) / 6.0f, 2.0f));
            float i = std::clamp(beam + pool, 0.0f, 1.0f);
            // Fade the outermost rows and columns so no edge of the rectangle shows.
            i *= std::clamp(std::min(px, kConeW - px) / 4.0f, 0.0f, 1.0f) * std::clamp(py / 4.0f, 0.0f, 1.0f);
            At(c, x, y) = Rgba{tint.r * i, greenMax / 255.0f * i, tint.b * i, 1};
        }
    return c;
}

// ---- Platforms (64 x 8, repeated across) and walls (8 x 64, 5 columns shown, repeated down) ----

Canvas Strip(int w, int h, const std::function<Rgba(int x, int y)>& f) {
    Canvas c = MakeCanvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) At(c, x, y) = f(x, y);
    return c;
}

Canvas VrnPlatform() {
    // A violet steel girder under a magenta neon tube, cyan light beneath. Its
    // top five rows also make the rail of the ghost slider.
    return Strip(64, kLedgeH, [](int x, int y) {
        const Rgba rows[8] = {Rgb8(255, 196, 250), Rgb8(240, 70, 220), Rgb8(168, 108, 218), Rgb8(122, 72, 176),
                              Rgb8(112, 64, 164),  Rgb8(88, 48, 132),   Rgb8(46, 20, 74),   Rgb8(70, 220, 250)};
        Rgba p = rows[y];
        if ((y == 3 || y == 4) && (x % 16 == 6 || x % 16 == 7)) p = y == 3 ? Rgb8(226, 196, 246) : Rgb8(150, 110, 200);
        if (y == 5 && x % 16 == 7) p = Rgb8(40, 16, 62);
        if (y >= 2 && y <= 6 && x % 32 == 31) p = Rgb8(40, 16, 64);  // plate joints
        return p;
    });
}

Canvas VrnWall() {
    return Strip(8, 64, [](int x, int y) {
        const Rgba cols[8] = {Rgb8(34, 14, 56),   Rgb8(210, 40, 200), Rgb8(255, 170, 246), Rgb8(190, 30, 180),
                              Rgb8(34, 14, 56),   Rgb8(34, 14, 56),   Rgb8(34, 14, 56),    Rgb8(34, 14, 56)};
        Rgba p = cols[x];
        int seg = y % 32;
        if (seg < 3 && x < 5) p = seg == 1 ? Rgb8(150, 130, 180) : Rgb8(80, 64, 110);  // brackets
        return p;
    });
}

Canvas OriginalPlatform() {
    // A riveted steel truss: top and bottom chords with diagonal struts.
    return Strip(64, kLedgeH, [](int x, int y) {
        float rust = Fbm(x * 0.3f, y * 0.6f, 3, 41);
        Rgba steel = Mix(Rgb8(150, 146, 150), Rgb8(156, 92, 56), std::clamp((rust - 0.45f) * 2.5f, 0.0f, 1.0f));
        if (y == 0) return Rgb8(214, 208, 200);
        if (y <= 2) return y == 2 ? Scale(steel, 0.75f) : steel;
        if (y >= 6) return y == 7 ? Rgb8(56, 50, 52) : Scale(steel, 0.85f);
        int p = x % 16;
        bool strut = std::abs(p - (y - 3) * 2) <= 1 || std::abs((15 - p) - (y - 3) * 2) <= 1;
        if (strut) return Scale(steel, 0.9f);
        return Rgb8(34, 28, 30);
    });
}

Canvas OriginalWall() {
    // A rusty iron pipe with a flange now and then.
    return Strip(8, 64, [](int x, int y) {
        const Rgba cols[5] = {Rgb8(64, 40, 32), Rgb8(150, 92, 62), Rgb8(214, 160, 120), Rgb8(136, 74, 44),
                              Rgb8(70, 40, 30)};
        Rgba p = cols[std::min(x, 4)];
        float rust = Fbm(x * 0.5f, y * 0.2f, 3, 43);
        p = Mix(p, Rgb8(120, 56, 30), std::clamp((rust - 0.5f) * 2.0f, 0.0f, 0.6f));
        int seg = y % 32;
        if (seg < 4) p = seg == 0 ? Rgb8(200, 170, 150) : seg == 3 ? Rgb8(60, 40, 34) : Rgb8(140, 110, 96);
        return p;
    });
}

Canvas FYeaPlatform() {
    // A gold bar set with rubies.
    return Strip(64, kLedgeH, [](int x, int y) {
        const Rgba rows[8] = {Rgb8(255, 246, 190), Rgb8(252, 214, 90), Rgb8(236, 178, 44), Rgb8(214, 146, 28),
                              Rgb8(190, 118, 20),  Rgb8(160, 92, 14),  Rgb8(128, 66, 10), Rgb8(80, 30, 10)};
        Rgba p = rows[y];
        int g = x % 16;
        if (y >= 3 && y <= 4 && g >= 6 && g <= 9) p = (y == 3 && g == 6) ? Rgb8(255, 170, 170) : Rgb8(200, 20, 40);
        if (y >= 2 && y <= 5 && (g == 5 || g == 10) && y != 2) p = Rgb8(140, 80, 12);
        if (y == 1 && (x % 8 == 3)) p = Rgb8(255, 250, 220);  // glints
        return p;
    });
}

Canvas FYeaWall() {
    return Strip(8, 64, [](int x, int y) {
        const Rgba cols[5] = {Rgb8(120, 60, 10), Rgb8(240, 190, 60), Rgb8(255, 244, 180), Rgb8(214, 150, 30),
                              Rgb8(110, 52, 8)};
        Rgba p = cols[std::min(x, 4)];
        int seg = y % 32;
        if (seg >= 14 && seg < 18) p = seg == 14 ? Rgb8(255, 120, 120) : Rgb8(190, 16, 36);  // ruby bands
        return p;
    });
}

}  // namespace

bool MakeSkins(ArtJob& job) {
    ExportOptions opaque{KeyRule::Opaque}, sky{KeyRule::Opaque, 1.0f};
    struct SkinArt {
        const char* folder;
        Canvas platform, wall, cone, background;
    };
    SkinArt skins[] = {
        {"V.R.N_skin", VrnPlatform(), VrnWall(), LightCone(Rgb8(236, 0, 255), 130), VrnBackground()},
        // Skin 2 draws its cone at alpha 50 over the V.R.N cone on black, so
        // this one is a warm sodium tint for that cone, black elsewhere, and
        // even all over: a fifth of it is all that reaches the composite.
        {"Original_skin", OriginalPlatform(), OriginalWall(), LightCone(Rgb8(255, 0, 110), 245, 0),
         OriginalBackground(job.font)},
        {"F_Yea_skin", FYeaPlatform(), FYeaWall(), LightCone(Rgb8(255, 0, 40), 150), FYeaBackground()},
    };
    for (const SkinArt& s : skins) {
        std::string dir = std::string(s.folder) + "/";
        if (!SaveImage(job, dir + "24.bmp", s.platform, opaque) || !SaveImage(job, dir + "25.bmp", s.wall, opaque) ||
            !SaveImage(job, dir + "GuardLight.bmp", s.cone, opaque) ||
            !SaveImage(job, dir + "Background.bmp", s.background, sky))
            return false;
    }
    return true;
}
