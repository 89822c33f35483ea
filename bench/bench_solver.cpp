// The level tool's solver on the game's thirty levels at 30, 40 and 60 fps
// and the headless pacing, with its default settings, as an editor would run
// it: the seconds to find a win for each level at each rate, the slowest at
// each rate, and the states it played.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// "solve <folder> at 60 fps: win, 123 states explored, ..." -> 123; -1 when no win.
long StatesOfWin(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t win = line.find(": win, ");
        if (line.rfind("solve ", 0) != 0 || win == std::string::npos) continue;
        return std::atol(line.c_str() + win + 7);
    }
    return -1;
}

// The rates every level is proved at: steady 30, 40 and 60 fps and the
// headless pacing (50 fps, its first frame shorter).
constexpr const char* Rates[] = {"30", "40", "headless", "60"};

// A list from the environment (words split by spaces or commas), or none.
std::vector<std::string> ListFromEnvironment(const char* name) {
    std::vector<std::string> words;
    const char* text = std::getenv(name);
    std::string word;
    for (const char* c = text ? text : ""; ; ++c) {
        if (*c == 0 || *c == ' ' || *c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == 0) break;
        } else word += *c;
    }
    return words;
}

bool Chosen(const std::vector<std::string>& chosen, const std::string& name) {
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
}

// The level tool's solve with its default settings, one level at one rate
// after another: each proof's wall seconds and states, and the slowest proof
// at each rate. SOLVER_LEVELS ("ZB_V.R.N/level24,ZB1/level5") and
// SOLVER_RATES ("60 headless") narrow the run while working on the solver.
// The level tool sits in its own build folder beside the game's.
void SolverBench() {
    fs::path tool = fs::path(GameDir).parent_path() / "tools/leveltool/leveltool";
    fs::path levels = fs::path(SourceDir) / "levels";
    if (!fs::exists(tool)) {
        std::fprintf(stderr, "no level tool at %s: build the leveltool target\n", tool.c_str());
        return;
    }
    std::vector<std::string> chosenLevels = ListFromEnvironment("SOLVER_LEVELS");
    std::vector<std::string> chosenRates = ListFromEnvironment("SOLVER_RATES");
    fs::path dir = fs::temp_directory_path() / ("zorblat-solver-" + std::to_string(CurrentProcessId()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const char* rate : Rates) {
        if (!Chosen(chosenRates, rate)) continue;
        double total = 0, slowest = 0;
        long states = 0;
        int won = 0, tried = 0;
        std::string slowestName;
        for (const char* name : Levels) {
            if (!Chosen(chosenLevels, name)) continue;
            double start = NowMs();
            int code = RunProgram({tool.string(), "solve", (levels / name).string(), "--pacing", rate},
                                  (dir / "out").string(), (dir / "err").string());
            double seconds = (NowMs() - start) / 1000.0;
            std::ifstream in(dir / "out");
            std::stringstream out;
            out << in.rdbuf();
            long explored = StatesOfWin(out.str());
            if (code != 0) {
                std::ifstream err(dir / "err");
                std::string why;
                std::getline(err, why);
                std::fprintf(stderr, "%s at %s: exit %d: %s\n", name, rate, code, why.c_str());
            }
            std::printf("| solver: %s at %s: seconds, states | %.2f s, %ld%s | | | < 10 s |\n", name, rate, seconds,
                        explored, code == 0 ? "" : " (no win that replays)");
            std::fflush(stdout);
            ++tried;
            total += seconds;
            if (explored > 0) states += explored;
            if (code == 0) ++won;
            if (seconds > slowest) {
                slowest = seconds;
                slowestName = name;
            }
        }
        std::string at = std::string(" at ") + rate;
        std::printf("| solver: levels won and replayed%s, of %d | %d | | | %d |\n", at.c_str(), tried, won, tried);
        std::printf("| solver: states played%s, all %d | %ld | | | |\n", at.c_str(), tried, states);
        ReportFigure("solver: slowest level" + at + ", " + slowestName + " (s)", slowest, "s", 0, "< 10 s");
        ReportFigure("solver: " + std::to_string(tried) + " levels" + at + ", total (s), " +
                         std::to_string(std::thread::hardware_concurrency()) + " cores",
                     total, "s");
    }
    fs::remove_all(dir, ec);
}

// The difficulty table of the thirty levels (every shifted replay of every
// stored solution), as `leveltool difficulty` prints it: its wall seconds.
void DifficultyBench() {
    fs::path tool = fs::path(GameDir).parent_path() / "tools/leveltool/leveltool";
    fs::path levels = fs::path(SourceDir) / "levels";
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
