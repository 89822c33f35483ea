// The level objects shared by every skin: the crate, the burning crate, the
// exit door and the trampoline. The crate and the exit are drawn at half size
// in flat pixel-art colours and doubled like the figures, so that every
// object on the screen has the same chunky pixel.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"

namespace {

void Put(Canvas& c, int x, int y, Rgba colour) {
    if (Inside(c, x, y)) At(c, x, y) = colour;
}

void Rect(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour) {  // inclusive corners
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Put(c, x, y, colour);
}

// One of a few tones picked by noise, so wood keeps the flat look of pixel art.
Rgba Tone(const std::vector<Rgba>& tones, float t) {
    int i = std::clamp(int(t * float(tones.size())), 0, int(tones.size()) - 1);
    return tones[size_t(i)];
}

// The crate at half size: 30 x 25 cells.
struct CrateColours {
    Rgba outline, gap, light, mid, dark, deep, nail, nailShade, label, labelEdge, flame;
};

// The outline keeps a red channel above 70: the intro draws the crate into its
// fire frames and drops everything darker than 70 in all three channels.
const CrateColours kCrate = {Rgb8(76, 38, 18),   Rgb8(92, 52, 26),   Rgb8(226, 166, 96),
                             Rgb8(194, 128, 66), Rgb8(160, 98, 46),  Rgb8(128, 74, 34),
                             Rgb8(190, 190, 200), Rgb8(96, 96, 110), Rgb8(244, 146, 24),
                             Rgb8(70, 30, 10),    Rgb8(255, 226, 90)};

Canvas CrateCells(const CrateColours& k) {
    const int w = 30, h = 25;
    Canvas c = MakeCanvas(w, h);
    Rect(c, 0, 0, w - 1, h - 1, k.outline);
    for (int x : {0, w - 1})
        for (int y : {0, h - 1}) At(c, x, y) = Rgba{};
    // Inner boards, upright, with dark joints between them.
    const int joints[] = {9, 15, 20};
    for (int y = 4; y <= 20; ++y)
        for (int x = 4; x <= 25; ++x) {
            int board = (x >= 9) + (x >= 15) + (x >= 20);
            bool joint = std::find(std::begin(joints), std::end(joints), x) != std::end(joints);
            float grain = Fbm(x * 0.9f + board * 13.0f, y * 0.18f, 3, 7);
            At(c, x, y) = joint ? k.gap : Tone({k.deep, k.dark, k.dark, k.mid}, grain);
        }
    // Shadow under the top plank and beside the left plank.
    for (int x = 4; x <= 25; ++x) At(c, x, 4) = k.gap;
    for (int y = 4; y <= 20; ++y) At(c, 4, y) = Mix(k.gap, k.deep, 0.5f);
    // The brace from bottom left to top right.
    for (int y = 4; y <= 20; ++y)
        for (int x = 4; x <= 25; ++x) {
            float d = std::fabs((x - 4) * 16.0f / 21.0f + (y - 20)) / std::sqrt(1 + (16.0f / 21) * (16.0f / 21));
            if (d < 1.3f) At(c, x, y) = Tone({k.dark, k.mid, k.mid, k.light}, Fbm(x * 0.3f, y * 0.3f, 2, 3));
            else if (d < 2.0f) At(c, x, y) = k.gap;
        }
    // The frame planks: top and bottom across, the sides between them.
    auto plank = [&](int x0, int y0, int x1, int y1, bool across) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float grain = across ? Fbm(x * 0.2f, y * 1.1f + x0, 3, 11) : Fbm(x * 1.1f + y0, y * 0.2f, 3, 11);
                Rgba col = Tone({k.dark, k.mid, k.mid, k.light}, grain);
                bool top = across ? y == y0 : x == x0;
                bool bottom = across ? y == y1 : x == x1;
                if (top) col = Mix(col, k.light, 0.7f);
                if (bottom) col = k.dark;
                At(c, x, y) = col;
            }
    };
    plank(1, 1, w - 2, 3, true);
    plank(1, h - 4, w - 2, h - 2, true);
    plank(1, 4, 3, h - 5, false);
    plank(w - 4, 4, w - 2, h - 5, false);
    for (int x = 1; x <= w - 2; ++x) At(c, x, h - 5) = k.gap;  // joint over the bottom plank
    // Nails.
    for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}, {6, 18}, {23, 6}}) {
        At(c, x, y) = k.nail;
        Put(c, x + 1, y, k.nailShade);
    }
    // A fire-hazard sticker: an orange diamond with a flame.
    const int sx = 20, sy = 15;
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x) {
            int m = std::abs(x) + std::abs(y);
            if (m <= 3) At(c, sx + x, sy + y) = m == 3 ? k.labelEdge : k.label;
        }
    for (auto [x, y] : {std::pair{0, -1}, {0, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}}) Put(c, sx + x, sy + y, k.labelEdge);
    Put(c, sx, sy, k.flame);
    return c;
}

// The crate on fire: charred wood, glowing cracks and flames over its top half.
Canvas BurningCrateCells() {
    CrateColours k = kCrate;
    auto char_ = [](Rgba c) { return Mix(c, Rgb8(40, 26, 24), 0.72f); };
    k.light = char_(k.light), k.mid = char_(k.mid), k.dark = char_(k.dark), k.deep = char_(k.deep);
    k.gap = Rgb8(120, 36, 12);  // the joints glow
    k.label = Rgb8(110, 60, 30), k.labelEdge = Rgb8(40, 20, 14), k.flame = Rgb8(140, 70, 30);
    Canvas c = CrateCells(k);
    const std::vector<Rgba> fire = {Rgb8(120, 24, 10), Rgb8(214, 62, 18), Rgb8(250, 140, 30), Rgb8(255, 206, 80),
                                    Rgb8(255, 244, 190)};
    for (int x = 1; x < c.width - 1; ++x) {
        // Tongues of uneven height; the hottest part sits low in the middle.
        float tongue = 0.55f + 0.45f * std::sin(x * 1.15f) * std::sin(x * 0.37f + 1.0f);
        int top = int(2 + (1 - tongue) * 9 + ValueNoise(x * 0.7f, 2, 5) * 3);
        for (int y = top; y <= 17; ++y) {
            float heat = float(y - top) / float(18 - top);
            heat *= 1.0f - float(std::abs(x - 15)) / 22.0f;
            heat += (ValueNoise(x * 0.8f, y * 0.5f, 9) - 0.5f) * 0.35f;
            if (y > 12) heat *= 1.0f - (y - 12) / 6.0f;  // fading into the crate
            if (heat < 0.08f && y > 12) continue;
            At(c, x, y) = y == top ? fire[0] : Tone(fire, std::clamp(heat * 1.4f + 0.15f, 0.0f, 0.999f));
        }
    }
    // Embers in the lower boards.
    Rng rng{77};
    // The row is picked before the column, as it always has been, whatever
    // order a compiler evaluates call arguments in.
    for (int n = 0; n < 14; ++n) {
        int y = rng.Int(16, 20);
        int x = rng.Int(4, 25);
        Put(c, x, y, n % 3 ? fire[2] : fire[3]);
    }
    return c;
}

// The exit at half size, 50 x 50 cells: a door left ajar in a concrete frame,
// light from inside, and a green EXIT sign on top.
Canvas ExitCells() {
    Canvas c = MakeCanvas(50, 50);
    const Rgba outline = Rgb8(24, 22, 30), concrete = Rgb8(128, 126, 138), concreteLight = Rgb8(170, 168, 180),
               concreteDark = Rgb8(86, 84, 98), door = Rgb8(44, 104, 76), doorLight = Rgb8(70, 142, 104),
               doorDark = Rgb8(28, 66, 50), glow0 = Rgb8(255, 244, 196), glow1 = Rgb8(250, 206, 120),
               glow2 = Rgb8(214, 150, 80), metal = Rgb8(200, 200, 210), signBack = Rgb8(16, 34, 26),
               signHalo = Rgb8(30, 110, 64), signText = Rgb8(140, 255, 170), signFrame = Rgb8(64, 66, 76);
    // The frame.
    Rect(c, 8, 10, 41, 49, outline);
    for (int y = 11; y <= 49; ++y)
        for (int x = 9; x <= 40; ++x) {
            float n = Fbm(x * 0.35f, y * 0.35f, 2, 21);
            Rgba col = n > 0.7f ? concreteLight : n < 0.3f ? concreteDark : concrete;
            if (x == 9 || y == 11) col = concreteLight;
            if (x == 40) col = concreteDark;
            At(c, x, y) = col;
        }
    // The doorway with light inside, brightest at the back.
    Rect(c, 13, 14, 36, 49, outline);
    for (int y = 15; y <= 49; ++y)
        for (int x = 14; x <= 35; ++x) {
            float t = std::clamp((y - 15) / 34.0f * 0.6f + float(std::abs(x - 30)) / 22.0f, 0.0f, 0.999f);
            At(c, x, y) = Tone({glow0, glow0, glow1, glow2}, t);
        }
    // The door leaf, swung open towards us on its left hinge.
    for (int y = 15; y <= 49; ++y)
        for (int x = 14; x <= 27; ++x) {
            Rgba col = door;
            if (x == 14 || y == 15) col = doorLight;
            if (x == 27) col = doorDark;
            At(c, x, y) = col;
        }
    Rect(c, 28, 15, 28, 49, outline);
    Rect(c, 17, 19, 24, 27, doorDark);  // panels
    Rect(c, 18, 20, 24, 27, door);
    Rect(c, 17, 33, 24, 45, doorDark);
    Rect(c, 18, 34, 24, 45, door);
    Rect(c, 15, 30, 26, 30, metal);  // push bar
    Rect(c, 15, 31, 26, 31, doorDark);
    // A threshold step.
    Rect(c, 10, 48, 39, 49, concreteDark);
    Rect(c, 10, 48, 39, 48, concreteLight);
    // The sign, resting on the frame.
    Rect(c, 10, 0, 39, 10, outline);
    Rect(c, 11, 1, 38, 9, signFrame);
    Rect(c, 12, 2, 37, 8, signBack);
    Canvas text = MakeCanvas(50, 50);
    PixelText(text, 14, 2, "EXIT", signText);
    for (int y = 2; y <= 8; ++y)
        for (int x = 12; x <= 37; ++x) {
            if (At(text, x, y).a > 0) {
                At(c, x, y) = signText;
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (Inside(text, x + dx, y + dy) && At(text, x + dx, y + dy).a > 0) near = true;
            if (near) At(c, x, y) = signHalo;
        }
    return c;
}

// The trampoline strip, 32 x 8, repeated along the trampoline: a striped mat
// on coil springs over a steel base.
Canvas TrampolineStrip() {
    Canvas c = MakeCanvas(32, kLedgeH);
    const Rgba matLight = Rgb8(255, 236, 140), matRed = Rgb8(236, 40, 48), matYellow = Rgb8(255, 200, 40),
               matDark = Rgb8(120, 16, 30), gap = Rgb8(30, 24, 40), spring = Rgb8(230, 236, 248),
               springDark = Rgb8(130, 136, 160), base = Rgb8(190, 196, 212), baseDark = Rgb8(70, 72, 90);
    for (int x = 0; x < 32; ++x) {
        bool stripe = (x / 4) % 2 == 0;
        At(c, x, 0) = matLight;
        At(c, x, 1) = stripe ? matRed : matYellow;
        At(c, x, 2) = matDark;
        for (int y = 3; y <= 5; ++y) At(c, x, y) = gap;
        At(c, x, 6) = base;
        At(c, x, 7) = baseDark;
        // A coil every 8 pixels: a zig-zag two pixels wide.
        int p = x % 8;
        if (p >= 2 && p <= 5) {
            static const int coil[3][4] = {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}};
            for (int y = 3; y <= 5; ++y)
                if (coil[(y - 3 + (p >= 4 ? 0 : 0)) % 3][p - 2]) At(c, x, y) = (p == 5 || y == 5) ? springDark : spring;
        }
    }
    return c;
}

}  // namespace

bool MakeProps(ArtJob& job) {
    ExportOptions white{KeyRule::White}, red{KeyRule::Red}, opaque{KeyRule::Opaque};
    // 60 x 60 with the crate in the top 60 x 50: the levels draw the top-left
    // 60 x 50, the intro stretches the whole picture over 60 x 60.
    return SaveImage(job, "Box.bmp", Placed(Scale2xCanvas(CrateCells(kCrate)), 60, 60, 0, 0), white) &&
           SaveImage(job, "Boxinfire.bmp", Placed(Scale2xCanvas(BurningCrateCells()), 60, 60, 0, 0), white) &&
           SaveImage(job, "Exit.bmp", Placed(Scale2xCanvas(ExitCells()), 128, 128, 0, 0), red) &&
           SaveImage(job, "Trampoline.bmp", TrampolineStrip(), opaque);
}
