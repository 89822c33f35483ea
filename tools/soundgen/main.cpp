// soundgen: makes every sound of the game from the sources in assets/sounds.
//
//   soundgen <assets/sounds dir | one .synth file> <Data/Sounds dir> [stamp file]
//       writes the sounds (and touches the stamp file when given)
//   soundgen --pictures <out dir> <Data/Sounds dir>
//       one PNG a sound: the waveform above a spectrogram
//   soundgen --loops <Data/Sounds dir> [name...]
//       how smoothly each loop's end runs into its start
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundgen/analysis.h"
#include "tools/soundgen/sound.h"
#include "tools/soundgen/wav.h"

namespace {

namespace fs = std::filesystem;

// The sounds the game plays on repeat.
const char* const kLoops[] = {"crackle", "fire", "music_menu", "music_play"};

// Returns 2, so a wrong command line can be told from a failed job, which returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: soundgen <assets/sounds dir | file.synth> <Data/Sounds dir> [stamp file]\n"
                 "       soundgen --pictures <out dir> <Data/Sounds dir>\n"
                 "       soundgen --loops <Data/Sounds dir> [name...]\n");
    return 2;
}

// Looks in dir itself, not in its subfolders. A folder that can't be opened gives an empty list
// instead of an exception, so callers must handle empty. Sorting gives a fixed order, as directory
// iteration promises none.
std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Works through the sources in order and stops at the first one that fails. Sounds written before
// that stay on disk, but the stamp is left untouched.
int Generate(const fs::path& sources, const fs::path& outDir, const std::string& stamp) {
    auto start = std::chrono::steady_clock::now();
    std::vector<fs::path> files;
    if (fs::is_regular_file(sources)) files.push_back(sources);
    else files = FilesEndingIn(sources, ".synth");
    if (files.empty()) {
        std::fprintf(stderr, "soundgen: no .synth sources in %s\n", sources.string().c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    size_t bytes = 0;
    double seconds = 0;
    for (const fs::path& file : files) {
        Sound sound;
        std::string why;
        if (!LoadSound(file.string(), sound, why)) {
            std::fprintf(stderr, "soundgen: %s\n", why.c_str());
            return 1;
        }
        std::vector<float> samples = RenderSound(sound);
        // all_of is true for an empty range, so a sound with no samples is refused here too.
        if (std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0.0f; })) {
            std::fprintf(stderr, "soundgen: %s: the sound is silent\n", file.string().c_str());
            return 1;
        }
        if (!WriteWav((outDir / (sound.name + ".wav")).string(), samples, sound.channels, sound.rate, why)) {
            std::fprintf(stderr, "soundgen: %s\n", why.c_str());
            return 1;
        }
        // Worked out rather than read from disk: 44 bytes a file and two a sample, so one second
        // of mono at 22050 Hz counts as 44144.
        bytes += 44 + samples.size() * 2;
        // Samples are interleaved, so 44100 of them in stereo at 22050 Hz last one second.
        seconds += double(samples.size()) / sound.channels / sound.rate;
    }
    // Comes after the loop, so a fresh stamp means each source was rendered and written.
    if (!stamp.empty()) {
        std::ofstream out(stamp);
        out << files.size() << " sounds\n";
        // A stream that failed to open stays failed through the write, so this one test covers
        // both.
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("soundgen: %zu sounds, %.1f s of audio, %.2f MB in %s (%.0f ms)\n", files.size(), seconds,
                double(bytes) / 1e6, outDir.string().c_str(), ms);
    return 0;
}

// Each picture takes its sound's stem, so fire.wav becomes fire.png. The first sound that can't be
// read or drawn ends the run, and a folder without sounds also returns 1.
int Pictures(const fs::path& outDir, const fs::path& soundDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::vector<fs::path> files = FilesEndingIn(soundDir, ".wav");
    for (const fs::path& file : files) {
        WavData wav;
        std::string why;
        if (!ReadWav(file.string(), wav, why) ||
            !DrawSoundPicture(wav, (outDir / (file.stem().string() + ".png")).string(), why)) {
            std::fprintf(stderr, "soundgen: %s\n", why.c_str());
            return 1;
        }
    }
    std::printf("soundgen: %zu pictures in %s\n", files.size(), outDir.string().c_str());
    return files.empty() ? 1 : 0;
}

// The exit code makes this usable as a check: 0 when each measured channel is seamless, 1 when one
// jumps or a file can't be read. A jump doesn't stop the table, but an unreadable file does.
int Loops(const fs::path& soundDir, std::vector<std::string> names) {
    if (names.empty()) names.assign(std::begin(kLoops), std::end(kLoops));
    std::printf("%-12s %-3s %7s %7s %6s %8s %7s %7s  %s\n", "loop", "ch", "last", "first", "jump", "jump/fs",
                "p99", "median", "seam");
    bool allSeamless = true;
    for (const std::string& name : names) {
        WavData wav;
        std::string why;
        if (!ReadWav((soundDir / (name + ".wav")).string(), wav, why)) {
            std::fprintf(stderr, "soundgen: %s\n", why.c_str());
            return 1;
        }
        // A file with fewer than two frames yields no seams, so it prints no row and leaves the
        // result as it was.
        for (const LoopSeam& s : MeasureSeams(wav)) {
            std::printf("%-12s %-3s %7d %7d %6d %8.5f %7d %7d  %s\n", name.c_str(),
                        wav.channels == 1 ? "M" : (s.channel == 0 ? "L" : "R"), s.last, s.first, s.jump,
                        s.jump / 32767.0, s.typicalStep, s.medianStep, s.Seamless() ? "ok (jump <= p99)" : "JUMP");
            allSeamless = allSeamless && s.Seamless();
        }
    }
    return allSeamless ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--pictures") return Pictures(args[1], args[2]);
    // Names are optional: with none, Loops gets an empty list and falls back to kLoops.
    if (args.size() >= 2 && args[0] == "--loops")
        return Loops(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    // rfind with position 0 tests only the start of the string. An unknown option, or --pictures
    // with one folder, therefore reaches Usage instead of being taken for a source path.
    if ((args.size() == 2 || args.size() == 3) && args[0].rfind("--", 0) != 0)
        return Generate(args[0], args[1], args.size() == 3 ? args[2] : "");
    return Usage();
}
