/*
 * Writes images and reads figure grids for one shared job, which carries the folders, the count of
 * files and the error text, and recolours copies of layers.
 */
#include "tools/assetgen/art.h"

#include <filesystem>

bool SaveImage(ArtJob& job, const std::string& relativePath, const Canvas& canvas, const ExportOptions& options) {
    std::filesystem::path path = std::filesystem::path(job.imagesDir) / relativePath;
    std::error_code ec;
    // A folder that cannot be made shows up as a failed write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!SaveBmp(path.string(), canvas, options)) {
        job.error = "cannot write " + path.string();
        return false;
    }
    ++job.written;
    return true;
}

bool LoadFigureGrid(ArtJob& job, const std::string& name, Grid& grid) {
    return LoadGrid(job.assetsDir + "/figures/" + name, grid, job.error);
}

Canvas TintLike(const Canvas& layer, Rgba colour) {
    Canvas out = layer;
    for (Rgba& p : out.px) {
        // Fully transparent pixels keep their colour.
        if (p.a <= 0) continue;
        // A layer pixel is tinted in every channel below 255; the layers have no 255.
        p.r = colour.r;
        p.g = colour.g;
        p.b = colour.b;
    }
    return out;
}
