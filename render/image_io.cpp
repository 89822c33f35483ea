/*
 * Turns a BMP held in memory into tightly packed RGB rows, bottom row first, and reads whole files
 * into memory under a size cap. The decoder checks the header and the extent of the pixel data
 * before it sizes the output, so a failed decode leaves rgb, width and height untouched. The two
 * functions share no state; a caller reads the bytes first and then decodes them.
 */
#include "render/image_io.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace {

uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }


}  // namespace

bool DecodeBmp(const unsigned char* data, size_t size, int& width, int& height,
               std::vector<unsigned char>& rgb, std::string& why) {
    const size_t headerEnd = 34;  // through the compression field
    if (size < headerEnd || data[0] != 'B' || data[1] != 'M') {
        why = "not a BMP file or too short";
        return false;
    }
    uint32_t offset = ReadU32(data + 10);
    int32_t w = int32_t(ReadU32(data + 18));
    int32_t h = int32_t(ReadU32(data + 22));
    uint16_t bits = ReadU16(data + 28);
    uint32_t compression = ReadU32(data + 30);
    if (bits != 24 || compression != 0) {
        why = "only uncompressed 24-bit BMP files are supported";
        return false;
    }
    bool topDown = h < 0;
    // INT32_MIN is refused because its negation below would overflow.
    if (w <= 0 || h == 0 || h == INT32_MIN) {
        why = "image sizes are zero or negative";
        return false;
    }
    if (topDown) h = -h;
    // File rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes, stored as 16.
    // The 64-bit product with the height cannot overflow, even at the largest sizes.
    uint64_t rowBytes = (uint64_t(w) * 3 + 3) & ~uint64_t(3);
    uint64_t need = rowBytes * uint64_t(h);
    // Testing offset first keeps size - offset from wrapping.
    if (offset > size || need > size - offset) {
        why = "pixel data lies past the end of the file";
        return false;
    }
    width = w;
    height = h;
    rgb.assign(size_t(w) * size_t(h) * 3, 0);
    for (int32_t row = 0; row < h; ++row) {
        const unsigned char* src = data + offset + rowBytes * uint64_t(row);
        int32_t destRow = topDown ? h - 1 - row : row;
        unsigned char* dst = rgb.data() + size_t(destRow) * size_t(w) * 3;
        for (int32_t x = 0; x < w; ++x) {
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return true;
}

bool ReadWholeFile(const std::string& hostPath, std::vector<unsigned char>& bytes, size_t maxBytes) {
    FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    unsigned char buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Checked before appending, so bytes never exceeds maxBytes. On failure it may still hold
        // the part read so far.
        if (bytes.size() + n > maxBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}
