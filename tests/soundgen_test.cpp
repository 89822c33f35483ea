// The game's sounds as the build synthesizes them into the game folder: each
// file the game plays is a plain 16-bit WAV of the right shape, loud enough
// and not clipped, the loops join without a click, the generator makes the
// same bytes every time, places notes where the source says, and reports a
// damaged source by file and line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "tests/tool_run.h"

namespace {

namespace fs = std::filesystem;

struct Wav {
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return samples.size() / size_t(channels); }
    int At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
    double Seconds() const { return double(Frames()) / rate; }
};

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
int Le16(const std::vector<unsigned char>& b, size_t at) { return b[at] | b[at + 1] << 8; }

// Reads a WAV with the canonical 44-byte header: RIFF, a 16-byte "fmt " chunk
// of 16-bit PCM, then "data" to the end of the file. Adds a failure otherwise.
bool LoadWav(const std::string& path, Wav& wav) {
    std::vector<unsigned char> b = Bytes(path);
    if (b.size() < 44) {
        ADD_FAILURE() << path << ": missing or shorter than a WAV header";
        return false;
    }
    auto tag = [&](size_t at, const char* t) { return std::memcmp(&b[at], t, 4) == 0; };
    bool ok = tag(0, "RIFF") && tag(8, "WAVE") && tag(12, "fmt ") && tag(36, "data");
    EXPECT_TRUE(ok) << path << ": chunk tags";
    EXPECT_EQ(Le32(b, 16), 16u) << path << ": fmt size";
    EXPECT_EQ(Le16(b, 20), 1) << path << ": PCM";
    EXPECT_EQ(Le16(b, 34), 16) << path << ": bits per sample";
    wav.channels = Le16(b, 22);
    wav.rate = int(Le32(b, 24));
    EXPECT_EQ(Le32(b, 28), uint32_t(wav.rate * wav.channels * 2)) << path << ": byte rate";
    EXPECT_EQ(Le16(b, 32), wav.channels * 2) << path << ": block align";
    EXPECT_EQ(Le32(b, 40), b.size() - 44) << path << ": data size";
    EXPECT_EQ(Le32(b, 4), b.size() - 8) << path << ": RIFF size";
    if (!ok || wav.channels < 1 || (b.size() - 44) % size_t(wav.channels * 2) != 0) return false;
    wav.samples.resize((b.size() - 44) / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = int16_t(Le16(b, 44 + 2 * i));
    return true;
}

double Rms(const Wav& w, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, w.Frames());
    for (size_t i = from; i < to; ++i)
        for (int c = 0; c < w.channels; ++c) sum += double(w.At(i, c)) * w.At(i, c);
    return to > from ? std::sqrt(sum / double((to - from) * size_t(w.channels))) / 32767.0 : 0.0;
}

std::string Soundgen() { return ToolPath("soundgen"); }

ToolRun RunSoundgen(const std::string& arguments) { return RunTool("soundgen", arguments); }

// Synthesizes one source text; returns the tool's run, the sound in wav.
ToolRun Synthesize(const std::string& tag, const std::string& name, const std::string& source, Wav* wav) {
    std::string dir = MakeScratchDir(tag);
    std::string file = dir + "/" + name + ".synth";
    WriteText(file, source);
    ToolRun run = RunSoundgen("'" + file + "' '" + dir + "/out'");
    if (wav && run.exitCode == 0) LoadWav(dir + "/out/" + name + ".wav", *wav);
    return run;
}

std::string SoundPath(const std::string& name) { return std::string(GameDir) + "/Data/Sounds/" + name + ".wav"; }

struct Expected {
    const char* name;
    int channels;
    double minSeconds, maxSeconds;
    double peakDb;  // what the source asks for
};

const Expected kSounds[] = {
    {"jump", 1, 0.15, 0.25, -3},   {"land", 1, 0.06, 0.15, -3},    {"bounce", 1, 0.25, 0.4, -3},
    {"ignite", 1, 0.4, 0.7, -3},   {"crackle", 1, 2, 4, -3},       {"caught", 1, 0.8, 1.3, -3},
    {"win", 1, 1.5, 2.5, -3},      {"click", 1, 0.03, 0.08, -3},   {"fire", 1, 3, 6, -3},
    {"restart", 1, 0.25, 0.4, -3}, {"music_menu", 2, 30, 60, -9}, {"music_play", 2, 30, 60, -9},
};

const char* const kLoops[] = {"crackle", "fire", "music_menu", "music_play"};

TEST(GameSounds, EachIsAPlainWavOfTheRightShapeAndLevel) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        Wav w;
        if (!LoadWav(SoundPath(e.name), w)) continue;
        EXPECT_EQ(w.channels, e.channels);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_GE(w.Seconds(), e.minSeconds);
        EXPECT_LE(w.Seconds(), e.maxSeconds);
        int peak = 0;
        size_t atFullScale = 0;
        for (int16_t s : w.samples) {
            peak = std::max(peak, std::abs(int(s)));
            if (std::abs(int(s)) >= 32767) ++atFullScale;
        }
        double peakDb = 20 * std::log10(peak / 32767.0);
        EXPECT_NEAR(peakDb, e.peakDb, 1.0) << "peak level";
        EXPECT_EQ(atFullScale, 0u) << "clipped samples";
        // Clearly audible: the whole file's RMS no more than 30 dB under its peak.
        double rms = Rms(w, 0, w.Frames());
        EXPECT_GT(20 * std::log10(rms + 1e-12), e.peakDb - 30) << "RMS level";
    }
}

// Where a loop's end runs into its start the wave may step no further than it
// steps almost everywhere else (the 99th percentile of its sample-to-sample steps).
TEST(GameSounds, LoopsJoinWithoutAClick) {
    for (const char* name : kLoops) {
        Wav w;
        if (!LoadWav(SoundPath(name), w)) continue;
        for (int c = 0; c < w.channels; ++c) {
            std::vector<int> steps;
            for (size_t i = 0; i + 1 < w.Frames(); ++i) steps.push_back(std::abs(w.At(i + 1, c) - w.At(i, c)));
            std::sort(steps.begin(), steps.end());
            int typical = steps[steps.size() * 99 / 100];
            int seam = std::abs(w.At(0, c) - w.At(w.Frames() - 1, c));
            EXPECT_LE(seam, typical) << name << " channel " << c;
        }
        // Nor may the level dip there: the 2 ms around the seam are no quieter than
        // the quietest tenth of the file's 2 ms stretches (a faded end would be).
        size_t win = size_t(w.rate / 500);
        std::vector<double> windows;
        for (size_t i = 0; i + win <= w.Frames(); i += win) windows.push_back(Rms(w, i, i + win));
        std::sort(windows.begin(), windows.end());
        double aroundSeam = std::sqrt((std::pow(Rms(w, w.Frames() - win / 2, w.Frames()), 2) +
                                       std::pow(Rms(w, 0, win / 2), 2)) / 2);
        EXPECT_GE(aroundSeam, windows[windows.size() / 10]) << name << ": the level dips at the seam";
    }
}

// A fresh run on the sources makes exactly the bytes the build put in the game folder.
TEST(Soundgen, SameSourcesMakeTheSameBytes) {
    std::string dir = MakeScratchDir("soundgen_again");
    ToolRun run = RunSoundgen(std::string("'") + SourceDir + "/assets/sounds' '" + dir + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("12 sounds"), std::string::npos) << run.out;
    for (const Expected& e : kSounds) {
        std::vector<unsigned char> fresh = Bytes(dir + "/" + e.name + ".wav");
        EXPECT_FALSE(fresh.empty()) << e.name;
        EXPECT_TRUE(fresh == Bytes(SoundPath(e.name))) << e.name << " differs between runs";
    }
    fs::remove_all(dir);
}

// A 120 bpm pattern of sixteenth steps (0.125 s): a beep on step 0, an octave
// up held two steps from step 4, then silence; the pitch and the timing show
// in the samples.
TEST(Soundgen, PatternsPlaceNotesOnTheirSteps) {
    const char* source =
        "length 1\n"
        "tempo 120\n"
        "instrument beep\n"
        "  osc sine\n"
        "  env 1ms 0 1 10ms\n"
        "pattern a\n"
        "  beep A4 . . . A5 - . .\n"
        "song a\n";
    Wav w;
    ToolRun run = Synthesize("soundgen_steps", "beep", source, &w);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(w.channels, 1);
    auto crossings = [&](double from, double to) {
        int n = 0;
        for (size_t i = size_t(from * w.rate); i + 1 < size_t(to * w.rate); ++i)
            n += (w.At(i, 0) < 0) != (w.At(i + 1, 0) < 0);
        return n;
    };
    auto rms = [&](double from, double to) { return Rms(w, size_t(from * w.rate), size_t(to * w.rate)); };
    EXPECT_GT(rms(0.01, 0.12), 0.3);
    EXPECT_LT(rms(0.15, 0.49), 0.001);  // released by step 1, quiet through step 3
    EXPECT_GT(rms(0.51, 0.74), 0.3);    // steps 4 and 5
    EXPECT_LT(rms(0.77, 1.0), 0.001);
    EXPECT_NEAR(crossings(0.01, 0.11), 2 * 440 * 0.10, 3);
    EXPECT_NEAR(crossings(0.52, 0.72), 2 * 880 * 0.20, 3);
}

// A wrapped loop carries what sounds past its end onto its start.
TEST(Soundgen, WrappedLoopCarriesItsTailToTheStart) {
    const char* source =
        "length 1\n"
        "loop wrap\n"
        "instrument hum\n"
        "  osc sine\n"
        "  env 5ms 0 1 5ms\n"
        "play hum 0.8 0.4 220\n";
    Wav w;
    ToolRun run = Synthesize("soundgen_wrap", "hum", source, &w);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_GT(Rms(w, 0, size_t(0.19 * w.rate)), 0.3);
    EXPECT_LT(Rms(w, size_t(0.25 * w.rate), size_t(0.75 * w.rate)), 0.001);
    EXPECT_GT(Rms(w, size_t(0.81 * w.rate), w.Frames()), 0.3);
}

TEST(Soundgen, DamagedSourcesAreReportedByFileAndLine) {
    const char* instrument = "length 0.1\ninstrument a\n  osc sine\n";
    struct Case {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {std::string(instrument) + "plya a 0 0.1\n", 4, "unknown word 'plya'"},
        {std::string(instrument) + "play a 0 long\n", 4, "'long' is not a number"},
        {std::string(instrument) + "play b 0 0.1\n", 4, "no instrument named 'b'"},
        {std::string(instrument) + "  osc hum\n", 4, "unknown wave 'hum'"},
        {std::string(instrument) + "  filter lowpass 800 q\n", 4, "filter settings"},
        {std::string(instrument) + "play a 0 0.1 H4\n", 4, "'H4' is not a note"},
        {std::string(instrument) + "pattern p\n  a A4 . .\n  a A4 .\n", 6, "3 steps a line, this line 2"},
        {std::string(instrument) + "pattern p\n  a . - A4\n", 5, "'-' holds no note"},
        {std::string(instrument) + "song nothing\n", 4, "no pattern named 'nothing'"},
        {"length 0.1\n  osc sine\n", 2, "outside an instrument or pattern"},
        {std::string(instrument) + "include missing.synth\n", 4, "cannot find included file"},
        {"length 0.1\ninstrument a\n  env 0 0 1 0\nplay a 0 0.1\n", 2, "has no osc line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string dir = MakeScratchDir("soundgen_damaged");
        WriteText(dir + "/bad.synth", c.text);
        ToolRun run = RunSoundgen("'" + dir + "/bad.synth' '" + dir + "/out'");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find("bad.synth:" + std::to_string(c.line) + ": "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir + "/out/bad.wav"));
    }
    // A mistake in an included file is reported where it is.
    std::string dir = MakeScratchDir("soundgen_damaged_include");
    WriteText(dir + "/kit.synth", "instrument a\n  osc sine\n  gian -3\n");
    WriteText(dir + "/song.synth", "length 0.1\ninclude kit.synth\nplay a 0 0.1\n");
    ToolRun run = RunSoundgen("'" + dir + "/song.synth' '" + dir + "/out'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("kit.synth:3: unknown instrument setting 'gian'"), std::string::npos) << run.out;
}

}  // namespace
