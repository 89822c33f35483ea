// The art generator's parts: each makes one family of the game's images from
// the sources in assets/ and writes them under the game's Data/Images folder.
#pragma once
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/pixel_grid.h"

struct ArtJob {
    std::string assetsDir;   // the assets/ folder of the sources
    std::string imagesDir;   // Data/Images of the game folder
    StrokeFont font;         // assets/fonts/strokes.txt
    int written = 0;         // files written so far
    std::string error;       // the first failure
};

// Writes one image below imagesDir (relative path with forward slashes).
bool SaveImage(ArtJob& job, const std::string& relativePath, const Canvas& canvas, const ExportOptions& options);
// Reads a grid from assets/figures.
bool LoadFigureGrid(ArtJob& job, const std::string& name, Grid& grid);

// Tint a layer as the game does: every channel that is not 255 takes the colour.
Canvas TintLike(const Canvas& layer, Rgba colour);

// The punk of a figure grid in the colours shown before the player chooses any.
Canvas PunkInDefaultColours(const Grid& grid, int width, int height);

bool MakeFigures(ArtJob& job);   // Punk/*, ghost_*, Police, Police_l
bool MakeProps(ArtJob& job);     // Box, Boxinfire, Exit, Trampoline
bool MakeSkins(ArtJob& job);     // the three skin folders
bool MakeMenuArt(ArtJob& job);   // Metal, frames, titles, logo, subtitle, Custom_Menu

// Sizes the game draws its pictures at.
constexpr int kSpriteW = 60, kSpriteH = 80;       // punk, ghost, guard
constexpr int kBoxW = 60, kBoxH = 50;
constexpr int kExitSize = 100;
constexpr int kLedgeH = 8;                        // platforms and trampolines
constexpr int kWallW = 5;
constexpr int kConeW = 150, kConeH = 75;
