// The picture shown in a window of another size: the cost of the scaled
// present against the present at the picture's own size, and the long
// random-play run through the real entry.
#include "platform/gl.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "profile/settings.h"
#include "render/draw.h"
#include "tests/build_paths.h"
#include "tests/random_play.h"

namespace fs = std::filesystem;

namespace {

// A level-like frame: the stretched, blended background and 60 sprites.
void DrawLevelLikeFrame(Texture* background, Texture* sprite) {
    // The 512 x 512 background is stretched over the whole 1000 x 800 picture, so every pixel is
    // covered before the sprites go on top.
    DrawStretched(0, 0, 1000, 800, background);
    // The remainders scatter the sprites without random numbers, so each frame draws the same
    // picture. They also keep the sprites inside it: x is at most 939 and y at most 739, and with
    // a side of 60 that ends at 999 and 799. Sprite 10, for example, lands at x = 970 % 940 = 30
    // and y = 530.
    for (int i = 0; i < 60; ++i) DrawTexture(sprite, (i * 97) % 940, (i * 53) % 740, 60, 60);
}

void ScaledPresentBench() {
    Texture* background = SolidTexture(512, 512, 40, 30, 80);
    SetTextureAlpha(background, 150);
    Texture* sprite = SolidTexture(64, 64, 200, 120, 40);
    // One target has the picture's own 1000 x 800 and serves as the floor. In the other two the
    // height limits the fit: 1080 / 800 enlarges by 1.35, 768 / 800 shrinks to 0.96.
    unsigned exact = MakeWindowTarget(1000, 800), scaled = MakeWindowTarget(1920, 1080),
             small = MakeWindowTarget(1366, 768);
    if (!exact || !scaled || !small) {
        std::fprintf(stderr, "no framebuffer objects: no scaled present to measure\n");
        return;
    }
    // The order of the entries matters: the figures below pick their samples by index, and entry 0
    // must stay the unscaled one.
    struct Kind {
        unsigned target;
        int w, h;
        std::vector<double> ms;
    } kinds[] = {{exact, 1000, 800, {}}, {scaled, 1920, 1080, {}}, {small, 1366, 768, {}}};
    // The kinds in turn, so that a change in the machine's load falls on all.
    for (int i = 0; i < 220; ++i)
        for (Kind& k : kinds) {
            double start = NowMs();
            DrawLevelLikeFrame(background, sprite);
            ShowPicture(k.target, k.w, k.h);
            // GL may only queue the drawing, so the clock is read after glFinish has waited for it
            // to complete. PresentFrame comes after the reading and stays out of the figure.
            glFinish();
            double took = NowMs() - start;
            PresentFrame();
            // The first 20 rounds are warm-up, which leaves 200 samples for each kind.
            if (i >= 20) k.ms.push_back(took);
        }
    double unscaled = Median(kinds[0].ms);
    ReportFigure("level-like frame shown in a 1000 x 800 window, median work (ms)", unscaled, "ms");
    ReportFigure("the same frame scaled into 1920 x 1080 (letterboxed), median work (ms)", Median(kinds[1].ms),
                 "ms", unscaled, "<= 1.15");
    ReportFigure("the same frame scaled down into 1366 x 768, median work (ms)", Median(kinds[2].ms), "ms",
                 unscaled, "<= 1.15");
    FreeWindowTarget(exact);
    FreeWindowTarget(scaled);
    FreeWindowTarget(small);
    FreeTexture(background);
    FreeTexture(sprite);
}

// The macro builds the registrar's name from the function's name, so the second argument must be a
// plain identifier, registered once in this file.
REGISTER_BENCH("display: scaled present", ScaledPresentBench);

// The long random-play run: seeds given by ZORBLAT_RANDOM_SEEDS (default
// one), 200,000 frames each.
void RandomPlayBench() {
    const long frames = 200000, checkEvery = 10000;
    const char* chosen = std::getenv("ZORBLAT_RANDOM_SEEDS");
    // Seeds are separated by white space and run one after another: "3 11" gives two runs. Reading
    // stops at the first word that is not a number.
    std::istringstream seeds(chosen ? chosen : "7");
    for (uint64_t seed; seeds >> seed;) {
        // The process id keeps benches running at the same time out of each other's folders. Seeds
        // of one process share the path, so it is emptied before each run.
        fs::path dir = fs::temp_directory_path() / ("zorblat-random-" + std::to_string(CurrentProcessId()));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "copies");
        fs::create_directories(dir / "game");
        // The program is pointed at this copy by --dir, so files it changes there are not those of
        // GameDir.
        for (const auto& entry : fs::directory_iterator(GameDir))
            fs::copy(entry.path(), dir / "game" / entry.path().filename(), fs::copy_options::recursive, ec);
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the program starts to read it.
        std::ofstream(dir / "random.script") << randomplay::Script(seed, frames, checkEvery, (dir / "copies").string());
        double start = NowMs();
        int code = RunProgram({HeadlessGame, "--dir", (dir / "game").string(), "--script",
                               (dir / "random.script").string(), "--max-frames", std::to_string(frames * 3)},
                              (dir / "out").string(), (dir / "err").string());
        double elapsed = NowMs() - start;
        std::ifstream out(dir / "out");
        std::string word, errors = "none", trail;
        long lastFrame = 0;
        std::vector<long> kb;
        // The output is read word by word, and whatever is not a "memory" record is passed over. A
        // record holds the frame, the resident kilobytes and the GL error, where "0x0" means none.
        while (out >> word)
            if (word == "memory") {
                long frame = 0, resident = 0;
                std::string error;
                out >> frame >> resident >> error;
                // A later error replaces an earlier one, so the table shows the last.
                if (error != "0x0") errors = error + " at frame " + std::to_string(frame);
                kb.push_back(resident);
                lastFrame = frame;
                trail += (trail.empty() ? "" : ", ") + std::to_string(resident / 1024);
            }
        std::printf("| random play, seed %llu: exit code, frames, wall time | %d, %ld, %.0f s | | | 0 |\n",
                    (unsigned long long)seed, code, lastFrame, elapsed / 1000.0);
        std::printf("| random play, seed %llu: resident memory every %ld frames (MB) | %s | | | flat |\n",
                    (unsigned long long)seed, checkEvery, trail.c_str());
        std::printf("| random play, seed %llu: GL error | %s | | | none |\n", (unsigned long long)seed, errors.c_str());
        int whole = 0, copies = 0;
        for (const auto& entry : fs::directory_iterator(dir / "copies", ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Settings settings;
            SetStartValues(settings);
            // A profile counts as whole when the parser's result equals SettingsFileNumbers; the
            // comparison adds 1 or 0. Settings are made anew for each file, so no values carry
            // over from the one before.
            whole += ParseSettingsText(text, settings, [](int, int) { return true; }) == SettingsFileNumbers;
            ++copies;
        }
        std::printf("| random play, seed %llu: profiles that parse whole | %d of %d | | | all |\n",
                    (unsigned long long)seed, whole, copies);
        // Growth is counted from the second reading, which leaves the first out as start-up.
        // Readings of 100, 150 and 152 MB give 2 MB. At least three are needed for a later reading
        // to compare.
        if (kb.size() >= 3)
            ReportFigure("random play: RSS growth after the first check (MB)", double(kb.back() - kb[1]) / 1024.0,
                         "MB", 0, "a few MB");
        // A failed run leaves its folder in place, with the script and both output files to look
        // into.
        if (code != 0) std::fprintf(stderr, "random play seed %llu failed: see %s\n", (unsigned long long)seed,
                                    dir.c_str());
        else fs::remove_all(dir, ec);
    }
}

REGISTER_BENCH("random play: 200,000 frames", RandomPlayBench);

}  // namespace
