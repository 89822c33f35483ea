/*
 * Builds BMP and PNG files byte by byte in memory and writes each in one go at the end, so a
 * refused size or channel count leaves no file behind. The Put helpers fix the byte order whatever
 * the machine's own: little-endian for BMP fields and deflate block lengths, big-endian for PNG
 * fields and the zlib checksum. A PNG passes from filtered rows to a zlib stream to checksummed
 * chunks, and its pixels are stored without being compressed.
 */
#include "platform/image_write.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}
void PutU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}
void PutBe32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xff);
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The file is closed even after a short write, and the result of fclose counts too, because
    // buffered bytes may fail to reach the disk only at that point.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// CRC-32 by table, one byte a step. Pass 0 to start, or an earlier result to carry on from it; the
// inversions at both ends make that work.
uint32_t Crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBe32(out, uint32_t(data.size()));
    // An offset and not a pointer, because the inserts may move the buffer. The checksum covers
    // the type and the data but not the length before them.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool WriteBmp(const std::string& hostPath, int width, int height, const unsigned char* rgb) {
    if (width <= 0 || height <= 0) return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * uint32_t(height);
    std::vector<unsigned char> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + imageBytes);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    // A positive height means bottom row first, which is the order rgb comes in, so the rows are
    // copied without flipping.
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, imageBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgb + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            // BMP stores blue, green, red.
            out.push_back(src[3 * x + 2]);
            out.push_back(src[3 * x + 1]);
            out.push_back(src[3 * x + 0]);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return WriteBytes(hostPath, out);
}

bool WritePng(const std::string& hostPath, int width, int height, int channels,
              const unsigned char* topDownPixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    // Raw scanlines with filter byte 0, stored in uncompressed deflate blocks.
    size_t stride = size_t(width) * size_t(channels);
    std::vector<unsigned char> raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), topDownPixels + stride * size_t(y), topDownPixels + stride * size_t(y + 1));
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block's length has 16 bits, so 70000 raw bytes go out as blocks of 65535 and
        // 4465, and only the second has the final flag.
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        PutU16(z, uint16_t(len));
        PutU16(z, uint16_t(~len));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Adler-32 is taken over the raw bytes, without the block headers, and closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, (b << 16) | a);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    PutBe32(ihdr, uint32_t(width));
    PutBe32(ihdr, uint32_t(height));
    ihdr.push_back(8);
    // Colour type 6 is RGBA and 2 is RGB.
    ihdr.push_back(channels == 4 ? 6 : 2);
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return WriteBytes(hostPath, out);
}
