// A short random-play run through the real entry (the benchmark runs a long
// one): no crash, no GL error, a profile that always parses whole, and flat
// memory. ZORBLAT_RANDOM_SEED=<n> replays a seed exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "profile/settings.h"
#include "tests/random_play.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const long Frames = 4000, CheckEvery = 400;
// Resident memory may grow this much from the second check to the last.
const long FlatKb = 24 * 1024;

uint64_t Seed() {
    const char* chosen = std::getenv("ZORBLAT_RANDOM_SEED");
    return chosen ? std::strtoull(chosen, nullptr, 10) : 20261216;
}

}  // namespace

TEST(RandomPlay, ShortRunKeepsTheGameWhole) {
    uint64_t seed = Seed();
    std::string replay = "seed " + std::to_string(seed) + " (replay: ZORBLAT_RANDOM_SEED=" + std::to_string(seed) +
                         " game_tests --gtest_filter=RandomPlay.*)";
    std::string dir = CopyGameFolder("random");
    std::string copies = MakeScratchDir("random-copies");
    RunResult r = RunHeadlessGameForMemory(dir, randomplay::Script(seed, Frames, CheckEvery, copies), Frames * 3);
    ASSERT_EQ(r.exitCode, 0) << replay << "\n" << r.err;
    EXPECT_EQ(r.err.find("script was still"), std::string::npos) << replay << "\n" << r.err;

    std::vector<long> kb;
    std::istringstream out(r.out);
    for (std::string word; out >> word;)
        if (word == "memory") {
            long frame = 0, resident = 0;
            std::string error;
            out >> frame >> resident >> error;
            EXPECT_EQ(error, "0x0") << replay << ": GL error at frame " << frame;
            kb.push_back(resident);
        }
    ASSERT_GE(kb.size(), size_t(Frames / CheckEvery)) << replay << "\n" << r.out;
    EXPECT_LT(kb.back() - kb[1], FlatKb) << replay << ": memory grew from " << kb[1] << " to " << kb.back() << " kB";

    int profiles = 0;
    for (const auto& entry : fs::directory_iterator(copies)) {
        Settings s;
        SetStartValues(s);
        EXPECT_EQ(ParseSettingsText(ReadText(entry.path().string()), s, [](int, int) { return true; }),
                  SettingsFileNumbers)
            << replay << ": " << entry.path().filename();
        ++profiles;
    }
    EXPECT_GT(profiles, 10) << replay;
    fs::remove_all(dir);
    fs::remove_all(copies);
}
