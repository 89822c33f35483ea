// The level tool's solver on the game's thirty levels at 50 fps, with its
// default settings, as an editor would run it: the seconds to find a win for
// each level and for all of them, and the states it played.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/bench.h"
#include "platform/process.h"
#include "tests/build_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Levels[] = {
    "ZB1/level1",       "ZB1/level2",       "ZB1/level3",       "ZB1/level4",       "ZB1/level5",
    "ZB1/level6",       "ZB_V.R.N/level1",  "ZB_V.R.N/level2",  "ZB_V.R.N/level3",  "ZB_V.R.N/level4",
    "ZB_V.R.N/level5",  "ZB_V.R.N/level6",  "ZB_V.R.N/level7",  "ZB_V.R.N/level8",  "ZB_V.R.N/level9",
    "ZB_V.R.N/level10", "ZB_V.R.N/level11", "ZB_V.R.N/level12", "ZB_V.R.N/level13", "ZB_V.R.N/level14",
    "ZB_V.R.N/level15", "ZB_V.R.N/level16", "ZB_V.R.N/level17", "ZB_V.R.N/level18", "ZB_V.R.N/level19",
    "ZB_V.R.N/level20", "ZB_V.R.N/level21", "ZB_V.R.N/level22", "ZB_V.R.N/level23", "ZB_V.R.N/level24",
};

// "solve <folder> at 50 fps: win, 123 states explored, ..." -> 123; -1 when no win.
long StatesOfWin(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t win = line.find(": win, ");
        if (line.rfind("solve ", 0) != 0 || win == std::string::npos) continue;
        return std::atol(line.c_str() + win + 7);
    }
    return -1;
}

// The level tool sits in its own build folder beside the game's.
void SolverBench() {
    fs::path tool = fs::path(GameDir).parent_path() / "tools/leveltool/leveltool";
    fs::path levels = fs::path(__FILE__).parent_path().parent_path() / "levels";
    if (!fs::exists(tool)) {
        std::fprintf(stderr, "no level tool at %s: build the leveltool target\n", tool.c_str());
        return;
    }
    fs::path dir = fs::temp_directory_path() / ("zorblat-solver-" + std::to_string(CurrentProcessId()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    double total = 0, slowest = 0;
    long states = 0;
    int won = 0;
    std::string slowestName;
    for (const char* name : Levels) {
        double start = NowMs();
        int code = RunProgram({tool.string(), "solve", (levels / name).string(), "--pacing", "50"},
                              (dir / "out").string(), (dir / "err").string());
        double seconds = (NowMs() - start) / 1000.0;
        std::ifstream in(dir / "out");
        std::stringstream out;
        out << in.rdbuf();
        long explored = StatesOfWin(out.str());
        std::printf("| solver: %s at 50 fps: seconds, states | %.2f s, %ld%s | | | < 10 s |\n", name, seconds,
                    explored, code == 0 ? "" : " (no win that replays)");
        total += seconds;
        if (explored > 0) states += explored;
        if (code == 0) ++won;
        if (seconds > slowest) {
            slowest = seconds;
            slowestName = name;
        }
    }
    fs::remove_all(dir, ec);
    std::printf("| solver: levels won and replayed, of 30 | %d | | | 30 |\n", won);
    std::printf("| solver: states played, all 30 | %ld | | | |\n", states);
    ReportFigure("solver: slowest level at 50 fps, " + slowestName + " (s)", slowest, "s", 0, "< 10 s");
    ReportFigure("solver: 30 levels at 50 fps, total (s), " + std::to_string(std::thread::hardware_concurrency()) +
                     " cores",
                 total, "s");
}

// The difficulty table of the thirty levels (every shifted replay of every
// stored solution), as `leveltool difficulty` prints it: its wall seconds.
void DifficultyBench() {
    fs::path tool = fs::path(GameDir).parent_path() / "tools/leveltool/leveltool";
    fs::path levels = fs::path(__FILE__).parent_path().parent_path() / "levels";
    if (!fs::exists(tool)) {
        std::fprintf(stderr, "no level tool at %s: build the leveltool target\n", tool.c_str());
        return;
    }
    fs::path dir = fs::temp_directory_path() / ("zorblat-difficulty-" + std::to_string(CurrentProcessId()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const char* pacing : {"headless", "30", "40", "60"}) {
        double start = NowMs();
        int code = RunProgram({tool.string(), "difficulty", levels.string(), "--pacing", pacing},
                              (dir / "out").string(), (dir / "err").string());
        double seconds = (NowMs() - start) / 1000.0;
        ReportFigure(std::string("difficulty: 30 levels at ") + pacing + ", whole table (s)" +
                         (code == 0 ? "" : ", bands overlap or a solution loses"),
                     seconds, "s");
    }
    fs::remove_all(dir, ec);
}

}  // namespace

REGISTER_BENCH("solver: 30 levels", SolverBench);
REGISTER_BENCH("difficulty: 30 levels", DifficultyBench);
