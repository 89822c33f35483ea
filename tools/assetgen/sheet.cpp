/*
 * Lays BMP images out on one RGB picture and writes it as a PNG, either as a labelled grid or as a
 * magnified row. Both functions load every image first, because the sheet's size depends on them,
 * and then place each with Sheet::Put. The first image that fails to load ends the call with its
 * reason in why. Images keep their bottom row first while the sheet has its top row first; Put
 * does the flip.
 */
#include "tools/assetgen/sheet.h"

#include <algorithm>
#include <filesystem>

#include "platform/image_write.h"
#include "render/image_io.h"
#include "tools/assetgen/lettering.h"

namespace {

// Rows are packed at three bytes per pixel. ReadBmp leaves name empty; only the contact sheet
// fills it in.
struct Image {
    std::string name;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // bottom row first, as decoded
};

bool ReadBmp(const std::string& path, Image& image, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        why = "cannot read " + path;
        return false;
    }
    if (!DecodeBmp(bytes.data(), bytes.size(), image.width, image.height, image.rgb, why)) {
        why = path + ": " + why;
        return false;
    }
    return true;
}

// rgb must be sized to width * height * 3 before Fill or Put, which index it directly.
struct Sheet {
    int width, height;
    std::vector<unsigned char> rgb;  // top row first
    // x1 and y1 are exclusive, and the rectangle is clipped to the sheet.
    void Fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                p[0] = r, p[1] = g, p[2] = b;
            }
    }
    // The image at (x, y), each side multiplied by up or divided by down (box filter).
    void Put(const Image& im, int x, int y, int up, int down) {
        // Multiplies before dividing and drops the remainder: 500 pixels at 1/3 give 166.
        int w = im.width * up / down, h = im.height * up / down;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int sum[3] = {0, 0, 0}, n = 0;
                // With up = 4, column 7 reads source column 1, so pixels repeat as blocks. With
                // down = 3, column 2 averages source columns 6 to 8.
                int sx0 = i * down / up, sy0 = j * down / up;
                int span = std::max(1, down / up);
                for (int dy = 0; dy < span; ++dy)
                    for (int dx = 0; dx < span; ++dx) {
                        int sx = std::min(im.width - 1, sx0 + dx), sy = std::min(im.height - 1, sy0 + dy);
                        const unsigned char* s = &im.rgb[(size_t(im.height - 1 - sy) * size_t(im.width) + size_t(sx)) * 3];
                        for (int c = 0; c < 3; ++c) sum[c] += s[c];
                        ++n;
                    }
                int px = x + i, py = y + j;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                unsigned char* p = &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
                for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(sum[c] / n);
            }
    }
};

}  // namespace

bool MakeContactSheet(const std::string& imagesDir, const std::string& pngPath, std::string& why) {
    namespace fs = std::filesystem;
    std::vector<Image> images;
    std::error_code ec;
    if (!fs::is_directory(imagesDir, ec)) {
        why = imagesDir + " is not a folder";
        return false;
    }
    // If the walk cannot start, the error code form yields no entries, and the call ends with the
    // "no .bmp files" reason.
    for (const auto& entry : fs::recursive_directory_iterator(imagesDir, ec)) {
        // The extension must match in case, so ".BMP" is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
        Image im;
        if (!ReadBmp(entry.path().string(), im, why)) return false;
        // The generic form separates folders with '/' on every platform, which the sort below
        // relies on.
        im.name = fs::relative(entry.path(), imagesDir).generic_string();
        images.push_back(std::move(im));
    }
    if (images.empty()) {
        why = "no .bmp files below " + imagesDir;
        return false;
    }
    // Directory order is unspecified, so sorting keeps the sheet stable. Files directly in the
    // folder come before those in subfolders: "z.bmp" precedes "a/b.bmp".
    std::sort(images.begin(), images.end(), [](const Image& a, const Image& b) {
        bool af = a.name.find('/') != std::string::npos, bf = b.name.find('/') != std::string::npos;
        return af != bf ? !af : a.name < b.name;
    });
    const int cellW = 260, boxW = 244, boxH = 190, labelH = 26, cellH = boxH + labelH + 10, columns = 6;
    // Rounds up so that a part-filled last row counts: 13 images need 3 rows.
    int rows = int(images.size() + columns - 1) / columns;
    Sheet sheet{columns * cellW + 10, rows * cellH + 10, {}};
    sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height) * 3, 40);
    const unsigned char white[3] = {235, 235, 235}, grey[3] = {150, 150, 160};
    for (size_t n = 0; n < images.size(); ++n) {
        const Image& im = images[n];
        int cx = 10 + int(n % columns) * cellW, cy = 10 + int(n / columns) * cellH;
        sheet.Fill(cx - 2, cy - 2, cx + boxW + 2, cy + boxH + 2, 70, 70, 78);
        // Checks behind the picture make its size and its key colours easy to see.
        for (int y = cy; y < cy + boxH; y += 8)
            for (int x = cx; x < cx + boxW; x += 8) {
                unsigned char v = ((x - cx) / 8 + (y - cy) / 8) % 2 ? 96 : 110;
                // The box is no multiple of 8, so the last checks are trimmed to 4 pixels wide and
                // 6 high.
                sheet.Fill(x, y, std::min(x + 8, cx + boxW), std::min(y + 8, cy + boxH), v, v, v);
            }
        // At most one of the two leaves 1. A 64x8 strip gets up = 3, limited by its width; a
        // 1000x800 picture gets down = 5 and shows as 200x160.
        int up = 1, down = 1;
        if (im.width <= boxW / 2 && im.height <= boxH / 2) up = std::min({boxW / im.width, boxH / im.height, 8});
        while (im.width * up / down > boxW || im.height * up / down > boxH) ++down;
        // Must match the size Put works out, or the picture sits off centre.
        int w = im.width * up / down, h = im.height * up / down;
        sheet.Put(im, cx + (boxW - w) / 2, cy + (boxH - h) / 2, up, down);
        PixelText(sheet.rgb, sheet.width, sheet.height, cx, cy + boxH + 5, im.name, white);
        std::string size = std::to_string(im.width) + "x" + std::to_string(im.height);
        if (up > 1) size += "  shown x" + std::to_string(up);
        if (down > 1) size += "  shown 1/" + std::to_string(down);
        PixelText(sheet.rgb, sheet.width, sheet.height, cx, cy + boxH + 15, size, grey);
    }
    if (!WritePng(pngPath, sheet.width, sheet.height, 3, sheet.rgb.data())) {
        why = "cannot write " + pngPath;
        return false;
    }
    return true;
}

bool MakeZoomSheet(const std::vector<std::string>& paths, int scale, const std::string& pngPath, std::string& why) {
    std::vector<Image> images;
    // Starts with the left margin; each image adds its scaled width and a gap of 8. Widths 10 and
    // 20 at scale 4 give 8 + 48 + 88 = 144.
    int width = 8, height = 0;
    for (const std::string& p : paths) {
        Image im;
        if (!ReadBmp(p, im, why)) return false;
        width += im.width * scale + 8;
        height = std::max(height, im.height * scale + 16);
        images.push_back(std::move(im));
    }
    Sheet sheet{width, height, {}};
    sheet.rgb.assign(size_t(width) * size_t(height) * 3, 60);
    int x = 8;
    for (const Image& im : images) {
        sheet.Put(im, x, 8, scale, 1);
        // The same step as in the measuring loop, so the last image ends 8 pixels before the right
        // edge.
        x += im.width * scale + 8;
    }
    if (!WritePng(pngPath, sheet.width, sheet.height, 3, sheet.rgb.data())) {
        why = "cannot write " + pngPath;
        return false;
    }
    return true;
}
