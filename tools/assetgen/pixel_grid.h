// Pixel grids with palettes: the text sources of the figures. A grid file
// names its symbols (colour and layer) and then draws with them, one text line
// a row of pixels.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

// Which picture of a figure a symbol belongs to. The punk's hair, clothes and
// shoes are separate tintable layers; everything else is the body.
enum class Layer { None, Body, Hair, Clothes, Shoes };

struct PaletteEntry {
    Layer layer = Layer::None;
    Rgba colour;
};

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<char> cells;     // rows top first
    PaletteEntry palette[128];   // by symbol
};

inline char Cell(const Grid& g, int x, int y) {
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return '.';
    return g.cells[size_t(y) * size_t(g.width) + size_t(x)];
}

// Reads a grid file; false with a reason (file and line) on any mistake,
// including a row of the wrong length or a symbol missing from the palette.
bool LoadGrid(const std::string& path, Grid& grid, std::string& why);
// Doubles the grid with the Scale2x rule, which rounds off stair-stepped diagonals.
Grid Scale2x(const Grid& grid);
// The grid mirrored left to right.
Grid MirrorX(const Grid& grid);
// The figure mirrored about its own middle (of the columns it uses), so that
// it stays over the same point when it turns.
Grid MirrorFigure(const Grid& grid);
// A canvas of the given size with the grid's pixels of one layer at (x, y);
// Layer::None takes every layer.
Canvas GridLayer(const Grid& grid, Layer layer, int width, int height, int x = 0, int y = 0);
