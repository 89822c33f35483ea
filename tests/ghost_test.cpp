// Ghost files, the replay clock, the recording and the replacement rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"
#include "world/ghost.h"

namespace {

// Samples completed before a bad one come back even when the parse reports false, so a case can
// check both the count and the verdict. Pass whole only when the verdict matters.
std::vector<GhostFrame> ParseText(const std::string& text, bool* whole = nullptr) {
    std::vector<GhostFrame> samples;
    bool ok = ParseGhostText(text.data(), text.size(), samples);
    if (whole) *whole = ok;
    return samples;
}

// The replay tests depend on the times alone. The x is derived, so 0.5 gives 50, and the samples
// must be listed in rising time order.
Ghost GhostAt(std::vector<float> times) {
    Ghost ghost{};
    for (float t : times) ghost.samples.push_back({t, int(t * 100), 0, 1});
    return ghost;
}

}  // namespace

TEST(GhostFile, ThreeLinesGiveThreeSamples) {
    bool whole = false;
    auto samples = ParseText("0.000000 120 650 0 \n0.016000 127 650 70 \n0.250000 -3 -40 -70 \n", &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FLOAT_EQ(samples[1].time, 0.016f);
    EXPECT_EQ(samples[1].x, 127);
    EXPECT_EQ(samples[2].y, -40);
    EXPECT_EQ(samples[2].vx, -70);
}

TEST(GhostFile, ReadingStopsAtTheFirstIncompleteOrBadSample) {
    struct Case {
        const char* text;
        // How many whole samples of four numbers (time, x, y, vx) are kept before reading stops.
        size_t samples;
    } cases[] = {
        {"0.5 1 2 3 0.7 4 5", 1},          // cut off
        {"0.5 1 2 3 nan 4 5 6", 1},        // not a number
        {"0.5 1 2 3 1e30 4 5 6", 1},       // a time past any run
        {"0.5 1 2 3 0.7 4.5 5 6", 1},      // a fraction where a whole number belongs
        {"0.5 1 2 3 0.7 99999999999 5 6 0.9 1 1 1", 3},  // a huge position is held, not refused
        {"garbage", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        auto samples = ParseText(c.text);
        EXPECT_EQ(samples.size(), c.samples) << c.text;
    }
    // The position does not fit a 32-bit int, so it is held at 1000000000. The sample still
    // counts, which is why the matching case above goes on to read the one at 0.9.
    EXPECT_EQ(ParseText("0.5 1 2 3 0.7 99999999999 5 6")[1].x, 1000000000);
}

TEST(GhostFile, NoFileOrNoCompleteSampleGivesThePlaceholder) {
    std::string dir = MakeScratchDir("ghostfile");
    WriteText(dir + "/empty.pg", "");
    WriteText(dir + "/half.pg", "1.5 100");
    for (const char* name : {"/missing.pg", "/empty.pg", "/half.pg"}) {
        std::vector<GhostFrame> samples;
        LoadGhostSamples((dir + name).c_str(), samples);
        ASSERT_EQ(samples.size(), 1u) << name;
        // The placeholder's time is so long that a real run beats it: the replacement test below
        // lets a 500 second run take its place.
        EXPECT_EQ(samples[0].time, 1000000.0f);
        EXPECT_EQ(samples[0].x, -1000);
        EXPECT_EQ(samples[0].y, -1000);
        EXPECT_EQ(samples[0].vx, -1000);
    }
}

TEST(GhostFile, WriterLineAndRoundTrip) {
    EXPECT_EQ(FormatGhostSamples({{1.5f, 100, 200, -70}}), "1.500000 100 200 -70 \n");
    std::string dir = MakeScratchDir("ghostwrite");
    std::vector<GhostFrame> run = {{0, 120, 650, 0}, {0.02f, 127, 650, 70}, {12.5f, 900, 700, 70}};
    std::string path = dir + "\\ghost.pg";
    // An older file with one sample is already there. Reading back exactly three samples shows
    // that writing replaces the content, since appending would give four.
    WriteText(dir + "/ghost.pg", "13.000000 1 1 1 \n");
    ASSERT_TRUE(WriteGhostFile(path.c_str(), run));
    std::vector<GhostFrame> back;
    LoadGhostSamples(path.c_str(), back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_FLOAT_EQ(back[2].time, 12.5f);
    EXPECT_EQ(back[2].x, 900);
    // A file written on Windows, in text mode, reads the same.
    WriteText(dir + "/ghost.pg", "0.000000 120 650 0 \r\n12.500000 900 700 70 \r\n");
    // The file was written with a forward slash and is read through the backslash path, so both
    // must name the same file. The vector still holds three samples, and a count of two shows that
    // loading replaces them.
    LoadGhostSamples(path.c_str(), back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].vx, 70);
    EXPECT_FALSE(WriteGhostFile((dir + "/no folder/ghost.pg").c_str(), run));
}

TEST(GhostFile, OnlyAFasterRunReplacesTheStoredGhost) {
    std::vector<GhostFrame> stored = {{0, 0, 0, 0}, {13.0f, 5, 5, 0}};
    // The last sample's time decides: 12.5 beats 13, while an equal 13 does not. An empty run has
    // no time to compare and never wins.
    EXPECT_TRUE(RunBeatsGhost(stored, {{0, 0, 0, 0}, {12.5f, 9, 9, 0}}));
    EXPECT_FALSE(RunBeatsGhost(stored, {{0, 0, 0, 0}, {13.0f, 9, 9, 0}}));
    EXPECT_FALSE(RunBeatsGhost(stored, {{0, 0, 0, 0}, {14.0f, 9, 9, 0}}));
    EXPECT_TRUE(RunBeatsGhost({PlaceholderGhostFrame}, {{0, 0, 0, 0}, {500.0f, 9, 9, 0}}));
    EXPECT_FALSE(RunBeatsGhost(stored, {}));
}

TEST(GhostReplay, ShowsTheFirstSampleAtOrAfterNow) {
    struct Case {
        float t;
        // At 0.3 the first sample not yet past is the one at 0.5, index 1, and exactly 0.5 still
        // shows it. Past the end, at 3, the index stays on the last sample.
        int current;
    } cases[] = {{0, 0}, {0.3f, 1}, {0.5f, 1}, {0.7f, 2}, {1.0f, 2}, {3, 2}};
    for (const Case& c : cases) {
        // Each case needs a fresh ghost because the index only moves forward.
        Ghost ghost = GhostAt({0, 0.5f, 1.0f});
        AdvanceGhostTo(ghost, c.t);
        EXPECT_EQ(ghost.current, c.current) << "t = " << c.t;
    }
    Ghost ghost = GhostAt({0, 0.5f, 1.0f});
    AdvanceGhostTo(ghost, 3);
    AdvanceGhostTo(ghost, 0.2f);
    EXPECT_EQ(ghost.current, 2) << "the ghost never goes back";
    Ghost single = GhostAt({0.4f});
    for (float t : {0.0f, 1.0f, 100.0f}) {
        AdvanceGhostTo(single, t);
        EXPECT_EQ(single.current, 0);
    }
}

TEST(RunRecording, FirstFrameAlwaysThenOnlyOnAMove) {
    std::vector<GhostFrame> run;
    EXPECT_TRUE(RecordRunSample(run, 0, 0, 120.9, 650.2, 0));
    // 120.1 and 650.7 truncate to the stored 120 and 650. The speed went from 0 to 70, but a
    // change of speed alone adds no sample.
    EXPECT_FALSE(RecordRunSample(run, 1, 0.02f, 120.1, 650.7, 70)) << "same truncated position";
    EXPECT_TRUE(RecordRunSample(run, 2, 0.04f, 120.1, 651.0, 70));
    EXPECT_TRUE(RecordRunSample(run, 3, 0.06f, -0.5, 651.0, -0.9));
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].x, 120);
    EXPECT_EQ(run[0].y, 650);
    EXPECT_EQ(run[2].x, 0) << "truncated toward zero";
    EXPECT_EQ(run[2].vx, 0);
    // The run already ends at this very position, so only the frame number 0 can make the call
    // record.
    std::vector<GhostFrame> again = {{0, 120, 650, 0}};
    EXPECT_TRUE(RecordRunSample(again, 0, 0, 120, 650, 0)) << "the first frame of an attempt always records";
}
