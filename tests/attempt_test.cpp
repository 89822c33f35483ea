// The start of every attempt after the first and the play loop's clock,
// through the real program entry: a level emptied, or saved over as a draft,
// while it is played is refused at the next 'R' as "Play" refuses it; the
// loss screen of a level of no pack shows no count; and one long frame is
// stepped as the longest frame the physics takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;
using soak::LevelScreenShown;
using soak::MainMenuShown;
using soak::PackMenuShown;

const char* const PackLevel = "/Data/levels/ZB_V.R.N/level1";
const std::string ToFirstLevel = MainMenuShown + soak::ToFirstLevel();
using soak::ResultShown;

std::vector<long> SettingsNumbers(const std::string& dir) {
    std::istringstream in(ReadText(dir + "/Data/settings.save"));
    std::vector<long> numbers;
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Pixels of the result screens' text colour where the loss screen writes its
// count ("You losed this level N times").
int CountLinePixels(const std::string& capture) {
    Pixels p = ReadCapture(capture);
    EXPECT_EQ(p.width, 1000) << capture;
    if (p.width != 1000 || p.height != 800) return -1;
    int found = 0;
    for (int y = 520; y < 600; ++y)
        for (int x = 200; x < 900; ++x) {
            const unsigned char* c = &p.rgb[(size_t(799 - y) * 1000 + size_t(x)) * 3];
            found += c[0] == 143 && c[1] == 73 && c[2] == 73;
        }
    return found;
}

struct GhostSample {
    double time;
    long x, y, vx;
};

std::vector<GhostSample> GhostSamples(const std::string& path) {
    std::istringstream in(ReadText(path));
    std::vector<GhostSample> samples;
    for (GhostSample s; in >> s.time >> s.x >> s.y >> s.vx;) samples.push_back(s);
    return samples;
}

}  // namespace

// A level that cannot be played any more when an attempt starts (its file
// emptied, or the editor's draft saved over it, while the game plays it) is
// refused at 'R' from play or from a result screen, held or not: the level
// screen's notice, once, then the menus as after 'Z' (the pack menu, or the
// level screen of a level of no pack), with no win, loss, ghost or settings
// written by the refused attempt.
TEST(AttemptStart, ALevelThatCannotBePlayedNowIsRefusedAtEveryAttempt) {
    struct Case {
        const char* what;
        bool ownLevel;        // zorblat --level, else new-pack level 1
        const char* fixture;  // walk: stands, or wins with RIGHT held; caught: lost at once
        bool win;             // RIGHT held: 'R' on the win screen
        bool draft;           // a draft saved over it, else its level file emptied
        long wins, losses;    // the pack level's record at the end
    } cases[] = {
        {"emptied in play", false, "walk", false, false, 0, 0},
        {"a draft on the win screen", false, "walk", true, true, 1, 0},
        {"emptied on the loss screen", false, "caught", false, false, 0, 1},
        {"own level, a draft on the loss screen", true, "caught", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = CopyGameFolder("attempt-start", {.noProfile = true, .noPlayerGhosts = true,
                                                           .fixtureLevel = c.fixture, .levelFolder = PackLevel});
        std::string level = dir + PackLevel;
        if (c.ownLevel) {
            level = dir + "/own";
            fs::create_directories(level);
            fs::rename(dir + PackLevel + "/level.txt", level + "/level.txt");
        }
        WriteText(dir + "/empty.txt", "");
        WriteText(dir + "/draft.txt", "This level is not proved yet: the game does not play it.\n");
        bool lost = std::string(c.fixture) == "caught";

        std::string s = c.ownLevel ? LevelScreenShown + Click(880, 765) : ToFirstLevel;
        if (c.win) s += "+5 key RIGHT down\n";
        if (c.win || lost) s += ResultShown + "+0 capture " + dir + "/result.bmp\n";
        if (c.win) s += "+0 key RIGHT up\n";
        if (!c.win && !lost) s += "+10 log playing\n";
        s += "+0 copy Data\\settings.save " + dir + "/before.save\n";
        s += "+0 copy " + std::string(c.draft ? "draft.txt " + level + "/draft.txt\n" : "empty.txt " + level + "/level.txt\n");
        if (c.win) s += "+0 copy " + level + "/ghost.pg " + dir + "/ghost-before.pg\n";
        // 'R' held through the refusal, let go inside it.
        s += "+1 key R down\n+40ms key R up\n";
        // The level screen's "Play" is lit: the pointer is still on it.
        s += (c.ownLevel ? soak::BackShown : PackMenuShown) + "+1 log refused\n";
        s += "+0 copy Data\\settings.save " + dir + "/after.save\n";
        s += c.ownLevel ? Click(70, 765) : Click(70, 765) + MainMenuShown + Click(500, 650);
        RunResult r = RunHeadlessGame(dir, s, 6000, c.ownLevel ? "--level " + level : "");
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("refused"), std::string::npos) << r.out;

        std::string folder = c.ownLevel ? level : "data\\levels\\ZB_V.R.N\\level1";
        std::string problem = c.draft ? "\"" + folder + "\" is a draft: prove it in the editor before playing it"
                                      : "\"" + folder + "\\level.txt\" holds no level";
        EXPECT_EQ(Occurrences(r.err, "Zorblat: This level cannot be played: " + problem + ".\n"), 1u) << r.err;
        EXPECT_EQ(Occurrences(r.err, "cannot be played"), 1u) << r.err;
        EXPECT_EQ(ReadText(dir + "/after.save"), ReadText(dir + "/before.save")) << "the settings were written";
        if (c.win) {
            EXPECT_EQ(ReadText(level + "/ghost.pg"), ReadText(dir + "/ghost-before.pg")) << "the ghost was written";
        } else {
            EXPECT_FALSE(fs::exists(level + "/ghost.pg"));
        }
        // New-pack level 1's passed flag, wins and losses are numbers 19, 55 and 79.
        std::vector<long> n = SettingsNumbers(dir);
        ASSERT_EQ(n.size(), 103u);
        EXPECT_EQ(n[19] % 2, c.wins);
        EXPECT_EQ(n[55], c.wins);
        EXPECT_EQ(n[79], c.losses);
        // The loss screen counts a pack's losses only.
        if (lost) EXPECT_EQ(CountLinePixels(dir + "/result.bmp") > 0, !c.ownLevel);
        fs::remove_all(dir);
    }
}

// One frame of 350 ms in the middle of a walk to the exit is stepped as one of
// 40 ms, the longest the physics takes: the won run stored as the ghost passes
// through the same points, frame for frame, as a run whose long frame lasted
// exactly 40 ms, while its times keep the game clock's 350 ms. A frame of
// 40 ms steps further than the usual 20 ms.
TEST(AttemptClock, ALongFrameIsSteppedAsTheLongestFrameThePhysicsTakes) {
    struct Run {
        int presentMs;  // the long frame's present; the loop's pause adds 19 ms
        std::vector<GhostSample> ghost;
    } runs[] = {{331, {}}, {21, {}}, {1, {}}};
    for (Run& run : runs) {
        std::string dir = CopyGameFolder("attempt-clock", {.noProfile = true, .noPlayerGhosts = true,
                                                           .fixtureLevel = "walk", .levelFolder = PackLevel});
        std::string s = ToFirstLevel + "+5 key RIGHT down\n+10 step " + std::to_string(run.presentMs) +
                        "\n+1 step 1\n" + ResultShown + "+1 close\n";
        RunResult r = RunHeadlessGame(dir, s, 6000);
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        run.ghost = GhostSamples(dir + PackLevel + "/ghost.pg");
        ASSERT_GT(run.ghost.size(), 20u);
        fs::remove_all(dir);
    }
    const std::vector<GhostSample>& slow = runs[0].ghost;
    const std::vector<GhostSample>& cap = runs[1].ghost;
    ASSERT_EQ(slow.size(), cap.size());
    // The times part at the long frame, by its 310 ms more, and only there.
    size_t parted = 0;
    for (size_t i = 0; i < slow.size(); ++i) {
        EXPECT_EQ(slow[i].x, cap[i].x) << i;
        EXPECT_EQ(slow[i].y, cap[i].y) << i;
        EXPECT_EQ(slow[i].vx, cap[i].vx) << i;
        double later = slow[i].time - cap[i].time;
        if (later > 0.3 && parted == 0) parted = i;
        EXPECT_NEAR(later, parted ? 0.31 : 0, 1e-3) << i;
    }
    ASSERT_GT(parted, 1u);
    EXPECT_NEAR(cap[parted].time - cap[parted - 1].time, 0.04, 1e-3);
    EXPECT_GT(slow[parted].x, slow[parted - 1].x) << "the punk walks through the long frame";
    const std::vector<GhostSample>& steady = runs[2].ghost;
    EXPECT_GT(steady.size(), cap.size()) << "the 40 ms frame steps further than one of 20 ms";
}
