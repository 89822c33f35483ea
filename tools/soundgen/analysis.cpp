/*
 * Measures how well a loop's end meets its start, and draws a sound as a waveform above a
 * spectrogram. MeasureSeams compares the end-to-start jump with the sound's own sample steps,
 * channel by channel. DrawSoundPicture fills one pixel buffer from top to bottom, running Fft on a
 * window of samples for each column and colouring the levels with Heat, then writes it as a PNG.
 */
#include "tools/soundgen/analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "platform/image_write.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// In-place radix-2 transform, without scaling. The size must be a power of two, because each pass
// pairs blocks of doubling length.
void Fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // Puts the elements in bit-reversed order; j counts up from the top bit, so for n = 8 it runs
    // 4, 2, 6, 1, 5, 3, 7.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles each pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2 * kPi / double(len)), std::sin(-2 * kPi / double(len)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> r(1, 0);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * r;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                r *= w;
            }
        }
    }
}

struct Colour {
    unsigned char r, g, b;
};

// Night to neon: black, deep blue, magenta, orange, pale yellow.
Colour Heat(double x) {
    static const double kStops[5][3] = {{0, 0, 0}, {20, 10, 90}, {200, 30, 160}, {255, 140, 40}, {255, 250, 200}};
    x = std::clamp(x, 0.0, 1.0) * 4.0;
    // The cap at 3 lets x = 1 land on the last stop with f = 1. For x = 0.375 the scaled value is
    // 1.5, halfway from blue to magenta: 110, 20, 125.
    int i = std::min(int(x), 3);
    double f = x - i;
    Colour c;
    c.r = (unsigned char)(kStops[i][0] + (kStops[i + 1][0] - kStops[i][0]) * f);
    c.g = (unsigned char)(kStops[i][1] + (kStops[i + 1][1] - kStops[i][1]) * f);
    c.b = (unsigned char)(kStops[i][2] + (kStops[i + 1][2] - kStops[i][2]) * f);
    return c;
}

}  // namespace

// Under two frames there is no step to compare with, so the result is empty. The end-to-start jump
// itself is left out of the sorted steps.
std::vector<LoopSeam> MeasureSeams(const WavData& wav) {
    std::vector<LoopSeam> seams;
    size_t frames = wav.Frames();
    if (frames < 2) return seams;
    for (int c = 0; c < wav.channels; ++c) {
        auto at = [&](size_t i) { return int(wav.samples[i * size_t(wav.channels) + size_t(c)]); };
        std::vector<int> steps(frames - 1);
        for (size_t i = 0; i + 1 < frames; ++i) steps[i] = std::abs(at(i + 1) - at(i));
        std::sort(steps.begin(), steps.end());
        LoopSeam s;
        s.channel = c;
        s.last = at(frames - 1);
        s.first = at(0);
        s.jump = std::abs(s.first - s.last);
        s.typicalStep = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
        s.medianStep = steps[steps.size() / 2];
        seams.push_back(s);
    }
    return seams;
}

bool DrawSoundPicture(const WavData& wav, const std::string& pngPath, std::string& why) {
    const int width = 1000, waveHeight = 200, gap = 4, fftSize = 512, spectrumHeight = fftSize / 2;
    const int height = waveHeight + gap + spectrumHeight;
    const size_t frames = wav.Frames();
    const int channels = wav.channels;
    std::vector<unsigned char> px(size_t(width) * height * 3, 0);
    // add: light added to what is there (so the two channels of a stereo
    // sound show where they overlap), else the pixel is set.
    auto put = [&](int x, int y, Colour c, bool add = false) {
        unsigned char* p = &px[(size_t(y) * width + size_t(x)) * 3];
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = add ? (unsigned char)std::min(255, p[i] + rgb[i] * 6 / 10) : rgb[i];
    };
    // The waveform: background, guide lines at 0, -3 and -9 dBFS, then the min-max
    // of each column (cyan left or mono, magenta right).
    for (int y = 0; y < waveHeight; ++y)
        for (int x = 0; x < width; ++x) put(x, y, Colour{12, 10, 24});
    // Full scale up is row 0, zero is row 100 and full scale down is row 199; the clamp catches
    // -32768, which lies just past -1.
    auto yOf = [&](double v) { return std::clamp(int(std::lround((0.5 - 0.5 * v) * (waveHeight - 1))), 0, waveHeight - 1); };
    for (double db : {-3.0, -9.0}) {
        double v = std::pow(10.0, db / 20.0);
        for (int x = 0; x < width; x += 2) {
            put(x, yOf(v), Colour{60, 60, 90});
            put(x, yOf(-v), Colour{60, 60, 90});
        }
    }
    for (int x = 0; x < width; ++x) put(x, yOf(0), Colour{50, 50, 70});
    // Second marks (tenths for sounds under two seconds) along the top.
    double seconds = double(frames) / std::max(1, wav.rate);
    double tick = seconds < 2 ? 0.1 : 1.0;
    for (double t = tick; t < seconds; t += tick) {
        int x = int(t / seconds * width);
        for (int y = 0; y < 8; ++y) put(x, y, Colour{140, 140, 170});
    }
    static const Colour kLine[2] = {{40, 230, 255}, {255, 60, 220}};
    for (int c = 0; c < channels && c < 2; ++c)
        for (int x = 0; x < width; ++x) {
            // With 22050 frames, column 0 has a = 0 and b = 22. When there are fewer frames than
            // columns, b is still at least a + 1.
            size_t a = size_t(x) * frames / width, b = std::max(a + 1, size_t(x + 1) * frames / width);
            int lo = 32767, hi = -32768;
            for (size_t i = a; i <= b && i < frames; ++i) {  // one past: columns join up
                int v = wav.samples[i * size_t(channels) + size_t(c)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (lo > hi) continue;
            for (int y = yOf(hi / 32767.0); y <= yOf(lo / 32767.0); ++y) put(x, y, kLine[c], channels == 2);
        }
    // The spectrogram of the channels' mix: a Hann window centred on each column,
    // -96 .. 0 dB of full scale.
    std::vector<double> window(fftSize);
    double windowSum = 0;
    // The sum of the window weights, 256 for 512 points, is kept to undo the window's loss of
    // level below.
    for (int i = 0; i < fftSize; ++i) windowSum += window[size_t(i)] = 0.5 - 0.5 * std::cos(2 * kPi * i / fftSize);
    std::vector<std::complex<double>> bins(fftSize);
    for (int x = 0; x < width; ++x) {
        long centre = long((double(x) + 0.5) * double(frames) / width);
        for (int i = 0; i < fftSize; ++i) {
            long at = centre - fftSize / 2 + i;
            double v = 0;
            // Positions before the start or past the end count as silence, so the first and last
            // columns need no special case.
            if (at >= 0 && size_t(at) < frames) {
                for (int c = 0; c < channels; ++c) v += wav.samples[size_t(at) * size_t(channels) + size_t(c)];
                v /= 32767.0 * channels;
            }
            bins[size_t(i)] = v * window[size_t(i)];
        }
        Fft(bins);
        // Only the lower half is drawn, since real input mirrors it in the upper half. Bin k
        // stands for k * rate / 512 Hz, so at 22050 Hz bin 10 is about 431 Hz.
        for (int k = 0; k < spectrumHeight; ++k) {
            // A sine of amplitude A centred on a bin gives A * windowSum / 2, so this scaling
            // returns A and full scale reads 0 dB.
            double magnitude = 2.0 * std::abs(bins[size_t(k)]) / windowSum;
            // The small term keeps log10 away from zero: silence gives -180 dB, which Heat clamps
            // to black.
            double db = 20.0 * std::log10(magnitude + 1e-9);
            put(x, waveHeight + gap + (spectrumHeight - 1 - k), Heat((db + 96.0) / 96.0));
        }
    }
    if (!WritePng(pngPath, width, height, 3, px.data())) {
        why = "cannot write " + pngPath;
        return false;
    }
    return true;
}
