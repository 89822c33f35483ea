// Any bytes as a shared level: as a bundle file, as a chat code, and as the
// payload inside a code (so the fuzzer reaches the unpacker without having to
// find base64 first). Whatever is accepted must pass the bundle's own check
// and come back the same through both forms; and any packed bytes the
// unpacker accepts must pack and unpack back to the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "profile/level_bundle.h"

namespace {

bool Same(const LevelBundle& a, const LevelBundle& b) {
    return a.name == b.name && a.author == b.author && a.levelText == b.levelText && a.proofText == b.proofText;
}

void RoundTrips(const LevelBundle& read) {
    std::string why;
    if (!CheckBundle(read, why)) __builtin_trap();
    LevelBundle again;
    std::string file = FormatBundle(read);
    if (!ReadBundle(file, again, why) || !Same(again, read)) __builtin_trap();
    if (FormatBundle(again) != file) __builtin_trap();
    std::string code = BundleCode(read);
    if (!ReadBundleCode(code, again, why) || !Same(again, read)) __builtin_trap();
    if (BundleCode(again) != code) __builtin_trap();
}

void Refused(bool ok, const std::string& why) {
    if (!ok && (why.empty() || why.find('\n') != std::string::npos)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LevelBundle read;
    std::string why;

    bool ok = ReadBundle(bytes, read, why);
    Refused(ok, why);
    if (ok) RoundTrips(read);

    why.clear();
    ok = ReadBundleCode(bytes, read, why);
    Refused(ok, why);
    if (ok) RoundTrips(read);

    why.clear();
    ok = ReadBundleCode(BundleCodeMarker + Base64UrlEncode(bytes), read, why);
    Refused(ok, why);
    if (ok) RoundTrips(read);

    // The bytes as a packed stream of the size their first two bytes give.
    if (size >= 2) {
        size_t unpackedSize = size_t(data[0]) | size_t(data[1]) << 8;
        std::string unpacked, again;
        if (UnpackLz(bytes.substr(2), unpackedSize, unpacked)) {
            if (unpacked.size() != unpackedSize) __builtin_trap();
            if (!UnpackLz(PackLz(unpacked), unpacked.size(), again) || again != unpacked) __builtin_trap();
        }
    }
    return 0;
}
