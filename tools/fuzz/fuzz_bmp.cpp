// Any bytes through the BMP decoder behind LoadBitmap: it either fails with a
// reason or yields exactly width x height RGB pixels that the file could hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = -1, height = -1;
    std::vector<unsigned char> rgb;
    std::string why;
    if (!DecodeBmp(data, size, width, height, rgb, why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    if (width <= 0 || height <= 0) __builtin_trap();
    uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (rgb.size() != pixels * 3) __builtin_trap();
    // Every pixel takes three bytes of the file, so a small file never makes a big image.
    if (pixels * 3 > size) __builtin_trap();
    return 0;
}
