/*
 * Turns a text drawing into a Grid of palette symbols, reshapes it, and paints it onto a Canvas.
 * LoadGrid fills the grid, and after a successful load every cell holds a symbol below 128 that
 * has a palette entry. Scale2x, MirrorX and MirrorFigure return new grids with the palette carried
 * over, so they can be chained in between. GridLayer comes last, where symbols become colours.
 * Reads through Cell give '.' beyond the edges, so neighbour and mirror lookups need no bounds
 * checks of their own.
 */
#include "tools/assetgen/pixel_grid.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

bool ParseLayer(const std::string& name, Layer& layer) {
    if (name == "none") layer = Layer::None;
    else if (name == "body") layer = Layer::Body;
    else if (name == "hair") layer = Layer::Hair;
    else if (name == "clothes") layer = Layer::Clothes;
    else if (name == "shoes") layer = Layer::Shoes;
    else return false;
    return true;
}

}  // namespace

bool LoadGrid(const std::string& path, Grid& grid, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    // Clears whatever an earlier load left. A file that cannot be opened leaves the caller's grid
    // untouched, but a later failure leaves it partly filled.
    grid = Grid();
    grid.palette[int('.')] = {Layer::None, {}};
    // Kept beside the palette because an undefined entry looks the same as one declared with
    // Layer::None.
    bool seen[128] = {};
    seen[int('.')] = true;
    enum { Start, Palette, Rows } part = Start;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        why = path + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A carriage return left in place would count as a pixel and keep "end" from matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Rows keep their full text, as its length is checked. There '#' starts a comment only in
        // the first column; elsewhere it fails as an unknown symbol, since this stripping keeps it
        // out of the palette.
        if (part != Rows) {
            size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
        }
        std::istringstream words(line);
        std::string first;
        if (part == Rows) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "end") break;
            // The first row sets the width for the rest; blank lines were skipped, so it cannot be
            // 0.
            if (grid.width == 0) grid.width = int(line.size());
            if (int(line.size()) != grid.width) return fail("row of " + std::to_string(line.size()) +
                                                            " pixels, the grid is " + std::to_string(grid.width));
            for (char c : line) {
                if ((unsigned char)c >= 128 || !seen[(unsigned char)c])
                    return fail(std::string("symbol '") + c + "' is not in the palette");
                grid.cells.push_back(c);
            }
            ++grid.height;
            continue;
        }
        if (!(words >> first)) continue;
        if (first == "palette") {
            part = Palette;
            continue;
        }
        if (first == "grid") {
            part = Rows;
            continue;
        }
        if (part != Palette) return fail("expected 'palette'");
        if (first.size() != 1 || (unsigned char)first[0] >= 128) return fail("a symbol is one character");
        std::string layerName;
        int r = 0, g = 0, b = 0;
        if (!(words >> layerName)) return fail("symbol without a layer");
        PaletteEntry entry;
        if (!ParseLayer(layerName, entry.layer)) return fail("unknown layer " + layerName);
        // Symbols on Layer::None need no colour, and anything after the layer name is ignored.
        if (entry.layer != Layer::None) {
            if (!(words >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
                return fail("a colour is three numbers 0..255");
            entry.colour = Rgb8(r, g, b);
        }
        // A symbol defined twice keeps its last definition.
        grid.palette[(unsigned char)first[0]] = entry;
        seen[(unsigned char)first[0]] = true;
    }
    // Reaching the end of the file without "end" is accepted, provided at least one row was read.
    if (grid.height == 0) return fail("no grid rows");
    return true;
}

Grid Scale2x(const Grid& src) {
    Grid out;
    for (int i = 0; i < 128; ++i) out.palette[i] = src.palette[i];
    out.width = src.width * 2;
    out.height = src.height * 2;
    out.cells.assign(size_t(out.width) * size_t(out.height), '.');
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            char p = Cell(src, x, y);
            char a = Cell(src, x, y - 1), b = Cell(src, x + 1, y), c = Cell(src, x - 1, y), d = Cell(src, x, y + 1);
            char e0 = p, e1 = p, e2 = p, e3 = p;
            // A corner changes only where its two adjacent neighbours match. With 'X' above and to
            // the left, and '.' elsewhere, only e0 becomes 'X'.
            if (a != d && c != b) {
                if (c == a) e0 = c;
                if (a == b) e1 = b;
                if (c == d) e2 = c;
                if (d == b) e3 = b;
            }
            size_t row0 = size_t(2 * y) * size_t(out.width), row1 = row0 + size_t(out.width);
            out.cells[row0 + 2 * x] = e0;
            out.cells[row0 + 2 * x + 1] = e1;
            out.cells[row1 + 2 * x] = e2;
            out.cells[row1 + 2 * x + 1] = e3;
        }
    return out;
}

Grid MirrorX(const Grid& src) {
    Grid out = src;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            out.cells[size_t(y) * size_t(src.width) + size_t(x)] = Cell(src, src.width - 1 - x, y);
    return out;
}

Grid MirrorFigure(const Grid& src) {
    // With columns 2 to 5 in use the sum is 7, so column 2 reads column 5 and column 9 reads -2,
    // which is '.'.
    int x0 = src.width, x1 = -1;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (Cell(src, x, y) != '.') x0 = std::min(x0, x), x1 = std::max(x1, x);
    Grid out = src;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            out.cells[size_t(y) * size_t(src.width) + size_t(x)] = Cell(src, x0 + x1 - x, y);
    return out;
}

Canvas GridLayer(const Grid& grid, Layer layer, int width, int height, int x0, int y0) {
    Canvas c = MakeCanvas(width, height);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const PaletteEntry& e = grid.palette[(unsigned char)Cell(grid, x, y)];
            if (e.layer == Layer::None) continue;
            if (layer != Layer::None && e.layer != layer) continue;
            // Pixels that the offset pushes off the canvas are dropped.
            if (Inside(c, x0 + x, y0 + y)) At(c, x0 + x, y0 + y) = e.colour;
        }
    return c;
}
