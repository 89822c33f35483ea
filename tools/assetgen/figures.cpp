// The punk's layers and default sprites, the ghost figures and the police.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"

namespace {

// The colours of the punk shown before the player has chosen any.
const Rgba kDefaultHair = Rgb8(236, 40, 150);
const Rgba kDefaultClothes = Rgb8(44, 44, 56);
const Rgba kDefaultShoes = Rgb8(150, 34, 40);

struct Pose {
    const char* suffix;    // file name ending of the layers
    const char* vexdal;    // the default sprite's file name
    const char* ghost;     // the ghost figure's file name
    Grid grid;             // 60 x 80 after doubling
};

// A figure doubled from its grid; it must fit the 60 x 80 the game draws.
bool LoadFigure(ArtJob& job, const std::string& name, Grid& out) {
    Grid g;
    if (!LoadFigureGrid(job, name, g)) return false;
    out = Scale2x(g);
    if (out.width > kSpriteW || out.height > kSpriteH) {
        job.error = name + ": the figure is larger than 60 x 80 after doubling";
        return false;
    }
    return true;
}

Canvas Composite(const Grid& grid, Rgba hair, Rgba clothes, Rgba shoes, int w, int h) {
    Canvas out = MakeCanvas(w, h);
    DrawOver(out, TintLike(GridLayer(grid, Layer::Hair, w, h), hair), 0, 0);
    DrawOver(out, TintLike(GridLayer(grid, Layer::Clothes, w, h), clothes), 0, 0);
    DrawOver(out, TintLike(GridLayer(grid, Layer::Shoes, w, h), shoes), 0, 0);
    DrawOver(out, GridLayer(grid, Layer::Body, w, h), 0, 0);
    return out;
}

// The ghost: the punk's shape in cold, pale light, brighter towards the top
// and with a darker rim, on the pure red that the game keys out.
Canvas GhostOf(const Grid& grid) {
    Canvas punk = Composite(grid, kDefaultHair, Rgb8(90, 90, 110), kDefaultShoes, 64, 128);
    Canvas ghost = MakeCanvas(64, 128);
    const std::vector<RampStop> ramp = {{0.0f, Rgb8(40, 70, 120)},
                                        {0.35f, Rgb8(96, 160, 210)},
                                        {0.7f, Rgb8(180, 230, 250)},
                                        {1.0f, Rgb8(236, 252, 255)}};
    for (int y = 0; y < punk.height; ++y)
        for (int x = 0; x < punk.width; ++x) {
            Rgba p = At(punk, x, y);
            if (p.a < 0.5f) continue;
            float lum = 0.3f * p.r + 0.55f * p.g + 0.15f * p.b;
            float t = std::clamp(0.25f + lum * 0.9f - y / 300.0f, 0.0f, 1.0f);
            bool rim = false;
            for (int k = 0; k < 4; ++k) {
                int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                if (!Inside(punk, nx, ny) || At(punk, nx, ny).a < 0.5f) rim = true;
            }
            Rgba c = Ramp(ramp, t);
            if (rim) c = Mix(c, Rgb8(150, 220, 255), 0.6f);
            At(ghost, x, y) = c;
        }
    return ghost;
}

bool MakePunk(ArtJob& job) {
    Pose poses[3] = {{"_r", "Vexdal_(r).bmp", "ghost_r.bmp", {}},
                     {"_l", "Vexdal_ (l).bmp", "ghost_l.bmp", {}},
                     {"_s", "Vexdal_ stop.bmp", "ghost_s.bmp", {}}};
    if (!LoadFigure(job, "punk_r.txt", poses[0].grid)) return false;
    poses[1].grid = MirrorFigure(poses[0].grid);
    if (!LoadFigure(job, "punk_s.txt", poses[2].grid)) return false;
    const int w = 64, h = 128;  // power-of-two canvas, figure at the top left
    for (const Pose& p : poses) {
        std::string s = p.suffix;
        ExportOptions tint{KeyRule::TintLayer};
        ExportOptions white{KeyRule::White};
        if (!SaveImage(job, "Punk/punkHair" + s + ".bmp", GridLayer(p.grid, Layer::Hair, w, h), tint) ||
            !SaveImage(job, "Punk/punkClo" + s + ".bmp", GridLayer(p.grid, Layer::Clothes, w, h), tint) ||
            !SaveImage(job, "Punk/punkSho" + s + ".bmp", GridLayer(p.grid, Layer::Shoes, w, h), tint) ||
            !SaveImage(job, "Punk/punk" + s + ".bmp", GridLayer(p.grid, Layer::Body, w, h), white) ||
            !SaveImage(job, std::string("Punk/") + p.vexdal,
                       Composite(p.grid, kDefaultHair, kDefaultClothes, kDefaultShoes, w, h), white) ||
            !SaveImage(job, p.ghost, GhostOf(p.grid), ExportOptions{KeyRule::Red}))
            return false;
    }
    return true;
}

bool MakePolice(ArtJob& job) {
    Grid right;
    if (!LoadFigure(job, "police_r.txt", right)) return false;
    ExportOptions white{KeyRule::White};
    return SaveImage(job, "Police.bmp", GridLayer(right, Layer::None, 64, 128), white) &&
           SaveImage(job, "Police_l.bmp", GridLayer(MirrorFigure(right), Layer::None, 64, 128), white);
}

}  // namespace

Canvas PunkInDefaultColours(const Grid& grid, int width, int height) {
    return Composite(grid, kDefaultHair, kDefaultClothes, kDefaultShoes, width, height);
}

bool MakeFigures(ArtJob& job) { return MakePunk(job) && MakePolice(job); }
