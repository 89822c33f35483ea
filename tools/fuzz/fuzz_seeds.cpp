// Seeds for the settings and ghost fuzzers, written with the game's own
// writers: fuzz_seeds <settings folder> <ghost folder>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "profile/settings.h"
#include "world/ghost.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// A profile a player might have after a while: some levels passed, counters
// of every size, colours chosen on the customization screen.
Settings PlayedProfile(int seed) {
    Settings s;
    SetStartValues(s);
    s.lightingMode = 1 + seed % LightingModeCount;
    s.skin = 1 + seed % SkinCount;
    s.ghostShown = seed % 2 == 0;
    s.ghostTransparency = (unsigned char)(seed * 37);
    s.hairColour = {float(seed * 11 % 256), 12.0f, 200.0f};
    s.clothesColour = {0.0f, float(seed * 29 % 256), 255.0f};
    s.shoesColour = {127.0f, 64.0f, float(seed * 53 % 256)};
    for (int n = 0; n < OldPackLevels; ++n) {
        s.oldPackPassed[n] = (n + seed) % 3 == 0;
        s.oldPackWins[n] = n * seed;
        s.oldPackLosses[n] = n * seed * 7;
    }
    for (int n = 0; n < NewPackLevels; ++n) {
        s.newPackPassed[n] = (n + seed) % 2 == 0;
        s.newPackWins[n] = seed == 3 ? 2147483647 : n;
        s.newPackLosses[n] = n * n * seed;
    }
    return s;
}

// A run across the screen: a jump, a turn and a stop, one sample whenever
// the truncated position changes, as the play loop records it.
std::vector<GhostFrame> RecordedRun(int samples, float step) {
    std::vector<GhostFrame> run;
    double x = 100, y = 650, vx = 70;
    for (int i = 0; i < samples; ++i) {
        x += vx / 10;
        y = 650 - (i % 40 < 20 ? i % 40 : 40 - i % 40) * 6.5;
        if (i == samples / 2) vx = -70;
        if (i > samples * 3 / 4) vx = 0;
        RecordRunSample(run, i, float(i) * step, x, y, vx);
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <settings folder> <ghost folder>\n");
        return 2;
    }
    std::string settingsDir = argv[1], ghostDir = argv[2];
    bool ok = true;
    Settings start;
    SetStartValues(start);
    ok &= Write(settingsDir + "/start.save", FormatSettingsText(start));
    for (int seed = 1; seed <= 4; ++seed)
        ok &= Write(settingsDir + "/played" + std::to_string(seed) + ".save", FormatSettingsText(PlayedProfile(seed)));

    ok &= Write(ghostDir + "/placeholder.pg", FormatGhostSamples({PlaceholderGhostFrame}));
    ok &= Write(ghostDir + "/short.pg", FormatGhostSamples(RecordedRun(12, 0.021f)));
    ok &= Write(ghostDir + "/run.pg", FormatGhostSamples(RecordedRun(300, 0.0205f)));
    if (!ok) std::fprintf(stderr, "fuzz_seeds: could not write the seeds\n");
    return ok ? 0 : 1;
}
