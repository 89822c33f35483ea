// Looking at the generated sounds: pictures (waveform over spectrogram) and
// the joins of the loops.
#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/wav.h"

// The step a loop takes where its end runs into its start, beside the steps
// it takes anywhere else, for one channel.
struct LoopSeam {
    int channel = 0;
    int last = 0, first = 0;
    int jump = 0;         // |first - last|
    int typicalStep = 0;  // 99th percentile of |s[i+1] - s[i]|
    int medianStep = 0;
    bool Seamless() const { return jump <= typicalStep; }
};
std::vector<LoopSeam> MeasureSeams(const WavData& wav);

// A PNG: the waveform above a spectrogram (0 .. rate/2, low at the bottom).
bool DrawSoundPicture(const WavData& wav, const std::string& pngPath, std::string& why);
