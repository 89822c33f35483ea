/*
 * Turns float samples into the bytes of a WAV file and reads such files back as 16-bit samples.
 * EncodeWav builds the whole file in memory and WriteWav saves those bytes; ReadWav looks for each
 * header field at a fixed offset and refuses the file when one disagrees. Writer and reader each
 * spell out the offsets or order of the header, so a change of layout has to be made in both.
 */
#include "tools/soundgen/wav.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Precondition for both getters: the caller has checked that the bytes read lie inside b.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& interleaved, int channels, int rate) {
    uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate * channels * 2));
    Put16(b, uint16_t(channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (float v : interleaved) {
        // Full scale is 32767, so -1 gives -32767, and halves round away from zero: 0.5 gives
        // 16383.5, then 16384. The clamp has to precede the narrowing, or 1.5 (49151) would wrap
        // to a negative sample.
        long s = std::lround(double(v) * 32767.0);
        if (s > 32767) s = 32767;
        if (s < -32768) s = -32768;
        Put16(b, uint16_t(int16_t(s)));
    }
    return b;
}

bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
              std::string& why) {
    std::vector<uint8_t> bytes = EncodeWav(interleaved, channels, rate);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, WavData& wav, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tag = [&](size_t at, const char* t) { return std::memcmp(&b[at], t, 4) == 0; };
    // The length is tested first because the tags and the fixed offsets further down index b
    // directly.
    if (b.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) {
        why = path + ": not a RIFF WAVE file with the 44-byte header";
        return false;
    }
    if (Get32(b, 16) != 16 || Get16(b, 20) != 1 || Get16(b, 34) != 16) {
        why = path + ": not 16-bit PCM";
        return false;
    }
    wav.channels = Get16(b, 22);
    wav.rate = int(Get32(b, 24));
    uint32_t dataBytes = Get32(b, 40);
    // Two channels of 100 frames make 400 data bytes, so the size field must hold 436 and the file
    // 444 bytes. The channel test leads because the remainder at the end divides by the channel
    // count.
    if (wav.channels < 1 || Get32(b, 4) != 36 + dataBytes || b.size() != 44 + size_t(dataBytes) ||
        Get16(b, 32) != wav.channels * 2 || Get32(b, 28) != uint32_t(wav.rate * wav.channels * 2) ||
        dataBytes % uint32_t(wav.channels * 2) != 0) {
        why = path + ": sizes in the header do not match the file";
        return false;
    }
    wav.samples.resize(dataBytes / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = int16_t(Get16(b, 44 + 2 * i));
    return true;
}
