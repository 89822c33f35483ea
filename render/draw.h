// Sprite and shape drawing in window coordinates (x right, y down, 1000 x 800).
// After any textured draw blending stays on, texturing is off and the current
// colour is opaque white.
#pragma once
#include "render/texture.h"

// The top-left w x h pixels of the texture at (x, y), unscaled; repeats past its edges.
void DrawTexture(Texture* texture, double x, double y, double w, double h);
// The whole texture stretched over the rectangle. An opaque texture over the
// whole picture is a backdrop: drawn once, then copied back while it and the
// drawing state stay the same.
void DrawStretched(int x, int y, int w, int h, Texture* texture);
// Four layers drawn in order on one rectangle.
void DrawLayers(int x, int y, int w, int h, Texture* a, Texture* b, Texture* c, Texture* d);
// An untextured quad in the current colour between two opposite corners.
void FillRect(int x1, int y1, int x2, int y2);
// A line in the current colour and width.
void DrawLine(int x1, int y1, int x2, int y2);
// A line between any two points. Lines are drawn at the width last given to
// SetColourAndWidth; one wider than a pixel is drawn as GL draws a wide line
// that is not smoothed (a parallelogram whose ends lie along the line's
// minor axis, here a quad: not every GL has wide lines).
void DrawSegment(double x1, double y1, double x2, double y2);
// Makes the colour (0..255 scale) current and opaque.
Colour SetColour(Colour colour);
Colour SetColourAndWidth(Colour colour, float width);
// The width lines are drawn at now.
float LineWidth();
// The dark modes' light: a yellow spot at (x, y) one unit above the drawing
// plane, shining down with a 30 degree cone; SetupSpotLight places it and
// ends the darkness. While the darkness is on, everything drawn here takes
// the colour the spot and a dim ambient light give each corner, whatever
// colour was set (fixed-function GL lighting with its default material, as
// the game always lit it, worked out here so that every GL draws it alike).
void SetupSpotLight(double x, double y);
void StartDarkness();
void EndDarkness();
bool InDarkness();
