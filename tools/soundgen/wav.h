// The game's sound files: 16-bit PCM RIFF WAV with the plain 44-byte header
// (one "fmt " chunk of 16 bytes, then "data"), samples little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Samples in [-1, 1] are rounded to 16 bits (beyond it they are clamped).
std::vector<uint8_t> EncodeWav(const std::vector<float>& interleaved, int channels, int rate);
bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
              std::string& why);
// Reads only the layout EncodeWav writes; anything else is refused with a reason.
bool ReadWav(const std::string& path, WavData& wav, std::string& why);
