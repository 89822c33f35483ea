// Writing "level.txt": the stored levels come back byte for byte, built
// levels read back the same, and whatever the reader makes of any text is
// written so that it reads back the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/build_paths.h"
#include "tests/test_support.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;

// Sets FormatLevelText and WriteLevelFile against the reader: text goes into a Level and back out,
// or a Level into text and back in, and the two ends must match. Where the starting point is a
// text, the written text is compared with it or with a second writing; where it is a Level,
// SameLevel compares the fields and names the first difference. EmptyLevel makes the levels, and
// Read refills them, so a few objects serve a whole loop.
std::unique_ptr<Level> EmptyLevel() {
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    return level;
}

// InitLevel comes first because callers read into the same level again and again, and nothing of
// the previous text may carry over. The problems are dropped; the result says only whether the
// text was whole.
bool Read(Level& level, const std::string& text) {
    InitLevel(level);
    std::string problems;
    return ParseLevelText(level, text.data(), text.size(), problems);
}

// Unlike ==, comparing the bytes also lets a NaN equal itself when the bits match.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Everything the reader fills: the flags, start, exit, counts and each
// counted object's fields (floats bit for bit, so -0 and 0 differ).
testing::AssertionResult SameLevel(const Level& a, const Level& b) {
    auto differ = [](const std::string& what, long x, long y) {
        return testing::AssertionFailure() << what << ": " << x << " against " << y;
    };
    auto differF = [](const std::string& what, int i, float x, float y) {
        return testing::AssertionFailure() << what << " " << i + 1 << ": " << x << " against " << y;
    };
    // The counts are compared here, before the object loops, so that those loops can use a's count
    // for both levels.
    const long heads[][2] = {{a.wrapX, b.wrapX},
                             {a.wrapY, b.wrapY},
                             {a.startX, b.startX},
                             {a.startY, b.startY},
                             {a.exitX, b.exitX},
                             {a.exitY, b.exitY},
                             {a.platformCount, b.platformCount},
                             {a.wallCount, b.wallCount},
                             {a.guardCount, b.guardCount},
                             {a.boxCount, b.boxCount},
                             {a.trampolineCount, b.trampolineCount}};
    const char* headNames[] = {"wrap x", "wrap y", "start x", "start y", "exit x", "exit y",
                               "platforms", "walls", "guards", "boxes", "trampolines"};
    // 11 is the length of both tables above; a row added to one needs a name in the other and a
    // higher bound here.
    for (int n = 0; n < 11; ++n)
        if (heads[n][0] != heads[n][1]) return differ(headNames[n], heads[n][0], heads[n][1]);
    for (int i = 0; i < a.platformCount; ++i) {
        const Platform &p = a.platforms[i], &q = b.platforms[i];
        // Any of the three fields may differ but the message prints x1, so two equal numbers in it
        // point to x2 or y.
        if (p.x1 != q.x1 || p.x2 != q.x2 || p.y != q.y) return differ("platform " + std::to_string(i + 1), p.x1, q.x1);
    }
    for (int i = 0; i < a.wallCount; ++i) {
        const Wall &p = a.walls[i], &q = b.walls[i];
        if (p.x != q.x || p.y1 != q.y1 || p.y2 != q.y2) return differ("wall " + std::to_string(i + 1), p.x, q.x);
    }
    for (int i = 0; i < a.guardCount; ++i) {
        const Guard &p = a.guards[i], &q = b.guards[i];
        // Guards are checked field by field so that the message names the field; the number shown
        // counts from 1.
        if (!SameFloat(p.x, q.x)) return differF("guard x", i, p.x, q.x);
        if (!SameFloat(p.y, q.y)) return differF("guard y", i, p.y, q.y);
        if (!SameFloat(p.minX, q.minX)) return differF("guard min x", i, p.minX, q.minX);
        if (!SameFloat(p.maxX, q.maxX)) return differF("guard max x", i, p.maxX, q.maxX);
        if (!SameFloat(p.speed, q.speed)) return differF("guard speed", i, p.speed, q.speed);
    }
    for (int i = 0; i < a.boxCount; ++i) {
        const Box &p = a.boxes[i], &q = b.boxes[i];
        if (p.x != q.x || p.y != q.y || p.burning != q.burning) return differ("box " + std::to_string(i + 1), p.x, q.x);
    }
    for (int i = 0; i < a.trampolineCount; ++i) {
        const Trampoline &p = a.trampolines[i], &q = b.trampolines[i];
        if (p.x1 != q.x1 || p.x2 != q.x2 || p.y != q.y || p.strength != q.strength)
            return differ("trampoline " + std::to_string(i + 1), p.y, q.y);
    }
    return testing::AssertionSuccess();
}

// Gives 6 + 24 = 30 folders in a fixed order. The random test picks its sources by index, so
// changing this order changes its runs.
std::vector<std::string> StoredLevelFolders() {
    std::vector<std::string> folders;
    for (int n = 1; n <= 6; ++n) folders.push_back(std::string(SourceDir) + "/levels/ZB1/level" + std::to_string(n));
    for (int n = 1; n <= 24; ++n)
        folders.push_back(std::string(SourceDir) + "/levels/ZB_V.R.N/level" + std::to_string(n));
    return folders;
}

}  // namespace

// Comparing the text, not the fields, also covers spacing and line breaks, which SameLevel cannot
// see.
TEST(LevelWriter, WritesEveryStoredLevelBackByteForByte) {
    auto level = EmptyLevel();
    for (const std::string& folder : StoredLevelFolders()) {
        std::string text = ReadText(folder + "/level.txt");
        ASSERT_TRUE(Read(*level, text)) << folder;
        EXPECT_EQ(FormatLevelText(*level), text) << folder;
    }
}

// Saved over an older file through the atomic write: the file is the stored
// text, nothing is left beside it, and loading gives the level back.
TEST(LevelWriter, SavesOverTheOldFileAndLoadsBack) {
    std::string stored = ReadText(std::string(SourceDir) + "/levels/ZB1/level5/level.txt");
    auto level = EmptyLevel();
    ASSERT_TRUE(Read(*level, stored));
    std::string dir = MakeScratchDir("levelwriter");
    // A different level is put there first, so the write has to replace a file and not just create
    // one.
    WriteText(dir + "/level.txt", "0 0 0 0 0 0 0 0 0 1 1\n");
    ASSERT_TRUE(WriteLevelFile(dir.c_str(), *level));
    EXPECT_EQ(ReadText(dir + "/level.txt"), stored);
    // The one entry counted is level.txt itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary was left";
    auto loaded = EmptyLevel();
    EXPECT_TRUE(LoadLevelObjects(*loaded, dir.c_str()));
    EXPECT_TRUE(SameLevel(*level, *loaded));
    fs::remove_all(dir);
}

TEST(LevelWriter, BuiltLevelsReadBackTheSame) {
    struct Case {
        const char* name;
        // Gets a level fresh from InitLevel and sets only what its case needs; the count++ lines
        // rely on counts that start at 0.
        std::function<void(Level&)> build;
    } cases[] = {
        {"nothing but start and exit, held values at the ends of the range",
         [](Level& l) {
             l.wrapX = true;
             // The reader holds numbers within a billion either way, so both ends must come back
             // as they are.
             l.startX = -1000000000;
             l.startY = -7;
             l.exitX = 1000000000;
             l.exitY = 0;
         }},
        {"one of each, wrap y, awkward guard numbers",
         [](Level& l) {
             l.wrapY = true;
             l.startX = 60, l.startY = 710, l.exitX = 940, l.exitY = 110;
             l.platforms[l.platformCount++] = {-20, 1000, 760};
             l.walls[l.wallCount++] = {650, -610, 760};
             // The third value, -10, is the speed. It is not in the text, so it matches only
             // because a guard that is read gets -10 too. 0.1f and 1e-7f need enough digits to
             // return to the same bits, and 999999936 is the last float below a billion.
             l.guards[l.guardCount++] = Guard{0.1f, -0.0f, -10, 1e-7f, 999999936.0f};
             l.boxes[l.boxCount++] = {-850, 740};
             l.trampolines[l.trampolineCount++] = {750, 450, 510, -300};
         }},
        {"a hundred of everything, both wraps",
         [](Level& l) {
             l.wrapX = l.wrapY = true;
             // Fills each array to its last slot with values that change with i, so a shifted
             // entry shows: platform 99 is 490, 1287, 107.
             for (int i = 0; i < MaxLevelObjects; ++i) {
                 l.platforms[i] = {i * 10 - 500, i * 13, 800 - i * 7};
                 l.walls[i] = {i * 9, -i, i * 1000};
                 l.guards[i] = Guard{i * 7.25f - 300, i / 3.0f, -10, -i * 0.001f, i * 123456.79f};
                 l.boxes[i] = {i * -11, i * 17, false, 0};
                 l.trampolines[i] = {i * 8, i * 10 + 1, i * 10 + 50, i * 20 - 1000};
             }
             // A hundred is the highest count the reader takes in full, so Read must still return
             // true.
             l.platformCount = l.wallCount = l.guardCount = l.boxCount = l.trampolineCount = MaxLevelObjects;
         }},
    };
    auto built = EmptyLevel();
    auto read = EmptyLevel();
    for (const Case& c : cases) {
        // Without this reset the second case would inherit wrapX from the first.
        InitLevel(*built);
        c.build(*built);
        std::string text = FormatLevelText(*built);
        EXPECT_TRUE(Read(*read, text)) << c.name << "\n" << text;
        EXPECT_TRUE(SameLevel(*built, *read)) << c.name << "\n" << text;
    }
}

// Stored levels and fixtures cut, spliced and sprinkled with awkward
// numbers: whatever the reader makes of them is written as a whole file that
// reads back to the same level, and writing that again changes nothing.
TEST(LevelWriter, AnyTextReadsBackTheSameAfterWriting) {
    std::vector<std::string> sources;
    for (const std::string& folder : StoredLevelFolders()) sources.push_back(ReadText(folder + "/level.txt"));
    for (const char* fixture : {"busy", "caught", "walk"})
        sources.push_back(ReadText(std::string(SourceDir) + "/tests/fixtures/levels/" + fixture + "/level.txt"));
    // Tokens with spaces around them stand as numbers of their own; bare ones such as "7" merge
    // with their neighbours, turning 120 into 1720.
    const char* tokens[] = {" -1 ", " 0 ", " 100 ", " 101 ", " 1e30 ", "-0", ".5", " nan ", "99999999999",
                            " 0.1 ", " 2.5e-8 ", "-1000000000", " x ", "\r\n", "\n", " ", "7"};
    // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
    std::mt19937 random(20240613);
    // Gives 0 to n - 1, and 0 when n is 0, where the remainder would divide by zero.
    auto below = [&](size_t n) { return n ? size_t(random() % n) : 0; };
    auto first = EmptyLevel();
    auto second = EmptyLevel();
    for (int run = 0; run < 4000; ++run) {
        std::string text = sources[below(sources.size())];
        for (int edits = 1 + int(below(4)); edits > 0; --edits) {
            // The position may be the very end, which insert, erase and substr accept; only the
            // replacement of a single character has to check for it. An emptied text gives 0.
            size_t at = below(text.size() + 1);
            switch (below(5)) {
                case 0: text.insert(at, tokens[below(std::size(tokens))]); break;
                case 1: text.erase(at, below(12)); break;
                // The string holds 16 characters, so below(16) never picks its closing null.
                case 2: if (at < text.size()) text[at] = "0123456789 \n-+.e"[below(16)]; break;
                // Repeats up to 39 characters of the text at another place; substr makes a copy
                // first and stops at the text's end.
                case 3: text.insert(at, text.substr(below(text.size() + 1), below(40))); break;
                default: text.resize(at); break;
            }
        }
        // The result is ignored, since a damaged text need not be whole. The level it yields is
        // the reference, and what is written from it must be whole.
        Read(*first, text);
        std::string written = FormatLevelText(*first);
        ASSERT_TRUE(Read(*second, written)) << "written from:\n" << text << "\nas:\n" << written;
        ASSERT_TRUE(SameLevel(*first, *second)) << "written from:\n" << text << "\nas:\n" << written;
        ASSERT_EQ(FormatLevelText(*second), written) << text;
    }
}
