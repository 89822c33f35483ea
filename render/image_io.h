// Image files without GL: the BMP decoder behind LoadBitmap. The writers are
// in platform/image_write.h.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Decodes an uncompressed 24-bit BMP held in memory. rgb receives width*height*3
// bytes, red-green-blue, bottom row first, no padding (a top-down file is turned
// upright). Fails, with a reason, on any damaged or unsupported header instead of
// reading past the data or allocating more than the file can hold.
bool DecodeBmp(const unsigned char* data, size_t size, int& width, int& height,
               std::vector<unsigned char>& rgb, std::string& why);

// Reads a whole file (by a host path) into memory; false when it cannot be read
// or is larger than maxBytes.
bool ReadWholeFile(const std::string& hostPath, std::vector<unsigned char>& bytes,
                   size_t maxBytes = 256u << 20);
