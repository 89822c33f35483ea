// The start of the game, on the real clock: from starting the program to its
// first picture (the intro's metal backdrop) and to the first picture that
// shows the intro's buttons, against an empty window's first frame (the
// harness's --idle loop in a game folder with no sounds, so it reads nothing).
// Both play through SDL_mixer on SDL's "dummy" driver, so the sounds are
// decoded as a player's game decodes them. ZORBLAT_STARTUP_OTHER may name a
// second harness (another build's headless_game), measured in turn with this
// one on the same game folder, for figures from before and after a change.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "tests/build_paths.h"

namespace fs = std::filesystem;

namespace {

const int Rounds = 9;

// When each "log <frame> <text>" line of the run arrived, in ms after the
// start; -1 for a text that never came.
struct Marks {
    double picture = -1;
    double buttons = -1;
};

Marks TimeRun(const std::vector<std::string>& arguments) {
    Marks marks;
    int out[2];
    if (pipe(out) != 0) return marks;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 2);
        close(out[0]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        double now = NowMs() - start;
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            if (line.rfind("log ", 0) != 0) continue;
            if (line.size() > 8 && line.compare(line.size() - 8, 8, " picture") == 0) marks.picture = now;
            if (line.size() > 8 && line.compare(line.size() - 8, 8, " buttons") == 0) marks.buttons = now;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return marks;
}

void StartupBench() {
    fs::path dir = fs::temp_directory_path() / ("zorblat-startup-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    for (const char* copy : {"game", "silent"}) {
        fs::create_directories(dir / copy);
        for (const auto& entry : fs::directory_iterator(GameDir))
            fs::copy(entry.path(), dir / copy / entry.path().filename(), fs::copy_options::recursive, ec);
    }
    for (const auto& entry : fs::directory_iterator(dir / "silent" / "Data" / "Sounds")) fs::remove(entry.path(), ec);
    // The metal backdrop's colour where nothing is drawn over it, then the
    // face of the "Cool Fire" button, unlit.
    std::ofstream(dir / "game.script") << "0 waitpixel 500 100 52 54 60 6\n+0 log picture\n"
                                          "+0 waitpixel 110 555 150 150 150\n+0 log buttons\n+0 close\n";
    std::ofstream(dir / "idle.script") << "0 waitpixel 500 100 0 0 0 255\n+0 log picture\n+0 close\n";
    auto run = [&](const std::string& harness, const char* folder, const char* script, bool idle) {
        std::vector<std::string> args = {harness, "--dir", (dir / folder).string(), "--script",
                                         (dir / script).string(), "--real-clock", "--mixer-audio"};
        args.push_back(idle ? "--idle" : "--intro");
        if (!idle) args.push_back("manual");
        return TimeRun(args);
    };
    std::vector<std::string> harnesses = {HeadlessGame};
    if (const char* other = std::getenv("ZORBLAT_STARTUP_OTHER")) harnesses.push_back(other);
    for (const std::string& h : harnesses) run(h, "game", "game.script", false);  // warm-up: the files into the page cache
    std::vector<double> floor;
    std::vector<std::vector<double>> picture(harnesses.size()), buttons(harnesses.size());
    for (int round = 0; round < Rounds; ++round) {
        Marks empty = run(HeadlessGame, "silent", "idle.script", true);
        if (empty.picture < 0) {
            std::printf("startup: the empty window showed no frame\n");
            fs::remove_all(dir, ec);
            return;
        }
        floor.push_back(empty.picture);
        for (size_t h = 0; h < harnesses.size(); ++h) {
            Marks game = run(harnesses[h], "game", "game.script", false);
            if (game.picture < 0 || game.buttons < 0) {
                std::printf("startup: %s did not reach its picture (%.0f) or its buttons (%.0f)\n",
                            harnesses[h].c_str(), game.picture, game.buttons);
                fs::remove_all(dir, ec);
                return;
            }
            picture[h].push_back(game.picture);
            buttons[h].push_back(game.buttons);
        }
    }
    fs::remove_all(dir, ec);
    double floorMs = Median(floor);
    for (size_t h = 0; h < harnesses.size(); ++h) {
        std::string of = h == 0 ? "" : " (" + harnesses[h] + ")";
        ReportFigure("startup: start to the intro's first picture, median of " + std::to_string(Rounds) + " (wall)" + of,
                     Median(picture[h]), "ms", floorMs, "<= 1.5 x empty window");
        ReportFigure("startup: start to the first picture with the intro's buttons, median (wall)" + of,
                     Median(buttons[h]), "ms", floorMs);
        ReportFigure("startup: start to the first picture, slowest of " + std::to_string(Rounds) + " (wall)" + of,
                     Percentile(picture[h], 1), "ms", Percentile(floor, 1));
    }
    ReportFigure("startup: start to an empty window's first frame, the floor, median (wall)", floorMs, "ms");
}

}  // namespace

REGISTER_BENCH("startup: first picture", StartupBench);
