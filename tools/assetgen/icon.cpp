// The desktop icon: the punk's head, drawn from its own figure grid in its
// default colours, before a burning night on a rounded tile. Drawn at each
// size with whole pixels for every cell of the figure; the sizes below 32 are
// the 64 one scaled down by area.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/image_write.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/icon.h"

namespace {

// The head and the top of the shoulders in the walking figure's grid.
const int HeadX = 5, HeadY = 0, HeadW = 19, HeadH = 18;

// The tile: night at the top, fire at the bottom; transparent round it.
Canvas Tile(int n) {
    Canvas c = MakeCanvas(n, n);
    float margin = n / 16.0f, radius = n * 0.2f;
    auto tile = [=](float x, float y) { return SdBox(x, y, margin, margin, n - margin, n - margin, radius); };
    const std::vector<RampStop> sky = {{0.0f, Rgb8(28, 18, 52)},
                                       {0.45f, Rgb8(70, 22, 64)},
                                       {0.75f, Rgb8(200, 60, 30)},
                                       {1.0f, Rgb8(255, 170, 40)}};
    PaintShape(
        c, tile,
        [&](float x, float y, float) {
            // Flames: the bottom edge of the night wavers with noise.
            float t = y / float(n);
            float flicker = (Fbm(x * 6.0f / float(n), y * 3.0f / float(n), 3, 11) - 0.5f) * 0.35f;
            return Ramp(sky, std::clamp(t + flicker * t, 0.0f, 1.0f));
        },
        0, 0, n, n);
    // A glow of the fire rising behind the head.
    Glow(
        c, [=](float x, float y) { return SdEllipse(x, y, n * 0.5f, n * 1.0f, n * 0.42f, n * 0.3f); },
        Rgb8(255, 150, 40), n * 0.12f, 0.5f, 0, 0, n, n);
    // The glow stays on the tile.
    for (Rgba& p : c.px) {
        p.r = std::min(p.r, 1.0f);
        p.g = std::min(p.g, 1.0f);
        p.b = std::min(p.b, 1.0f);
    }
    return c;
}

// The icon at a size of 32 or more.
Canvas DrawIcon(const Grid& punk, int n) {
    Canvas c = Tile(n);
    Canvas figure = PunkInDefaultColours(punk, punk.width, punk.height);
    int cell = std::max(1, int(0.9f * n / HeadW));
    int left = (n - HeadW * cell) / 2;
    int top = n - int(n / 16.0f) - HeadH * cell;  // the shoulders on the tile's bottom edge
    for (int gy = 0; gy < HeadH; ++gy)
        for (int gx = 0; gx < HeadW; ++gx) {
            Rgba p = At(figure, HeadX + gx, HeadY + gy);
            if (p.a <= 0) continue;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    int px = left + gx * cell + x, py = top + gy * cell + y;
                    // Keep the tile's rounded corners.
                    if (Inside(c, px, py) && At(c, px, py).a > 0.5f) Blend(c, px, py, p);
                }
        }
    return c;
}

// A picture scaled down by area: each pixel the mean of what it covers.
Canvas Shrink(const Canvas& big, int n) {
    Canvas out = MakeCanvas(n, n);
    double k = double(big.width) / n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = int(y * k); sy < std::min(big.height, int(std::ceil((y + 1) * k))); ++sy)
                for (int sx = int(x * k); sx < std::min(big.width, int(std::ceil((x + 1) * k))); ++sx) {
                    double wx = std::min<double>(sx + 1, (x + 1) * k) - std::max<double>(sx, x * k);
                    double wy = std::min<double>(sy + 1, (y + 1) * k) - std::max<double>(sy, y * k);
                    double w = std::max(0.0, wx) * std::max(0.0, wy);
                    const Rgba& p = At(big, sx, sy);
                    r += p.r * p.a * w, g += p.g * p.a * w, b += p.b * p.a * w, a += p.a * w, area += w;
                }
            if (a > 0) At(out, x, y) = Rgba{float(r / a), float(g / a), float(b / a), float(a / area)};
        }
    return out;
}

bool SaveRgbaPng(const std::string& path, const Canvas& c) {
    std::vector<unsigned char> rgba(size_t(c.width) * size_t(c.height) * 4);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const Rgba& p = c.px[i];
        float a = std::clamp(p.a, 0.0f, 1.0f);
        rgba[i * 4 + 0] = (unsigned char)std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255 * (a > 0));
        rgba[i * 4 + 1] = (unsigned char)std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255 * (a > 0));
        rgba[i * 4 + 2] = (unsigned char)std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255 * (a > 0));
        rgba[i * 4 + 3] = (unsigned char)std::lround(a * 255);
    }
    return WritePng(path, c.width, c.height, 4, rgba.data());
}

}  // namespace

const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool MakeIcons(const std::string& assetsDir, const std::string& outDir, std::string& why) {
    ArtJob job;
    job.assetsDir = assetsDir;
    Grid punk;
    if (!LoadFigureGrid(job, "punk_r.txt", punk)) {
        why = job.error;
        return false;
    }
    if (punk.width < HeadX + HeadW || punk.height < HeadY + HeadH) {
        why = "punk_r.txt: the figure is smaller than the icon's head";
        return false;
    }
    Canvas small = DrawIcon(punk, 64);
    for (int n : IconSizes) {
        std::filesystem::path folder = std::filesystem::path(outDir) / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string path = (folder / "zorblat.png").string();
        if (!SaveRgbaPng(path, n < 32 ? Shrink(small, n) : DrawIcon(punk, n))) {
            why = "cannot write " + path;
            return false;
        }
    }
    return true;
}
