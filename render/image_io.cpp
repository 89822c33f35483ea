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
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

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
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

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
    if (w <= 0 || h == 0 || h == INT32_MIN) {
        why = "image sizes are zero or negative";
        return false;
    }
    if (topDown) h = -h;
    uint64_t rowBytes = (uint64_t(w) * 3 + 3) & ~uint64_t(3);
    uint64_t need = rowBytes * uint64_t(h);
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

bool WriteBmp(const std::string& hostPath, int width, int height, const unsigned char* rgb) {
    if (width <= 0 || height <= 0) return false;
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
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        PutU16(z, uint16_t(len));
        PutU16(z, uint16_t(~len));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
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
    ihdr.push_back(channels == 4 ? 6 : 2);
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return WriteBytes(hostPath, out);
}
