// Lettering with effects for titles, captions and signs: a fill gradient with
// a bevel, an outline, a drop shadow and a glow, from the stroke font.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/lettering.h"

struct TitleStyle {
    std::vector<RampStop> fill;    // down the cap height: 0 at the top line, 1 on the base line
    Rgba highlight;                // the bevel light on upper edges (alpha = strength)
    Rgba outline;
    float outlineWidth = 2;
    Rgba shadow;                   // alpha 0: no shadow
    float shadowDx = 0, shadowDy = 0;
    Rgba glow;                     // added light around the letters (alpha = strength)
    float glowRadius = 0;
    bool hardEdge = false;         // no soft outer edge: for pictures keyed by a colour
};

// Paints the text over the canvas.
void PaintTitle(Canvas& c, const StrokeFont& font, const std::string& text, const StrokeLayout& layout,
                const TitleStyle& style);
// A layout with the text centred on (cx, cy), given the font unit.
StrokeLayout CentredLayout(const StrokeFont& font, const std::string& text, float cx, float cy, float unit,
                           float halfWidthUnits, float slant = 0, float spacing = 1, int jitterSeed = 0,
                           float jitter = 1);
