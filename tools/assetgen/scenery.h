// Night scenery shared by the skin backgrounds and the menu pictures: skies,
// stars, haze, skylines with lit windows and neon signs.
#pragma once
#include <vector>

#include "tools/assetgen/canvas.h"

// A vertical gradient over the whole picture.
Canvas Sky(const std::vector<RampStop>& ramp, int width, int height);
// Stars scattered over the top maxY rows, denser high up.
void Stars(Canvas& c, unsigned seed, int count, float maxY, Rgba colour);
// A band of light across the picture, strongest at y.
void Haze(Canvas& c, float y, float spread, Rgba light, float strength);

struct Skyline {
    unsigned seed;
    float minTop, maxTop;     // roof heights
    float minW, maxW;         // building widths
    Rgba body, rim;           // the building and its lit left edge
    std::vector<Rgba> lights; // window colours
    float lit;                // share of lit windows
    int winW, winH, gapX, gapY;
    float roofDetail;         // chance of a tank, antenna or step on a roof
    Rgba beacon;              // the lamps on antennas
    float neonChance;         // chance of a neon sign on a front
    std::vector<Rgba> neon;
};

// A row of buildings standing on the bottom edge.
void PaintSkyline(Canvas& c, const Skyline& s);
