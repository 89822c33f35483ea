// The punk's three sprites (facing left, standing, facing right), composed from
// four layer images a pose recoloured with the player's hair, clothes and
// shoes colours. Each sprite is 128 x 128 with the figure in its top-left
// 60 x 80 pixels; every pixel no layer covers is transparent.
#pragma once
#include <vector>

#include "render/texture.h"


enum PunkPose : int { PunkPoseLeft = 0, PunkPoseStanding = 1, PunkPoseRight = 2 };

// Laid behind the layers while composing and keyed out of the results.
constexpr Colour KeyBackground = {2, 1, 0};
constexpr int PunkSpriteSize = 128;
constexpr int PunkWidth = 60;
constexpr int PunkHeight = 80;

// One pose's layers, drawn in this order: the body lies on top.
struct PunkLayers {
    Texture* hair;
    Texture* clothes;
    Texture* shoes;
    Texture* body;
};

// Loads a pose's layers from "Data\Images\Punk" (hair, shoes, clothes, body)
// and keys pure white out of them. A missing image ends the game.
PunkLayers LoadPunkLayers(PunkPose pose);
// Tints hair, clothes and shoes with their colours; the body keeps its own.
void TintPunkLayers(PunkLayers& layers, Colour hair, Colour clothes, Colour shoes);
void FreePunkLayers(PunkLayers& layers);

// The pose's sprite, composed in memory: the layers' top-left 60 x 80 pixels
// (repeating past their edges, as drawing does) blended over KeyBackground,
// then KeyBackground keyed out.
Texture* ComposePunkSprite(const PunkLayers& layers);
// The same composition without GL: 128 x 128 RGB, bottom row first, with
// KeyBackground where no layer covers.
void ComposePunkPixels(const PunkLayers& layers, std::vector<unsigned char>& rgb);

// Composing by drawing, for a screen that shows the composition in its own
// frame. Each pose has a drawing square with its top-left corner at
// (PunkPoseX(pose), PunkPoseY).
constexpr int PunkPoseY = 370;
int PunkPoseX(PunkPose pose);
// Lighting off, KeyBackground over (400, 300)-(900, 500), which covers all
// three squares.
void FillPunkCaptureArea();
// The pose's layers, 60 x 80, at its square.
void DrawPunkPose(const PunkLayers& layers, PunkPose pose);
// Reads the pose's square back from the back buffer and keys KeyBackground
// out. The last 8 columns of the left and standing squares show the start of
// the next pose; only the top-left 60 x 80 pixels are ever drawn.
Texture* GrabPunkSprite(PunkPose pose);
