// The soak run: the real program entry, on the headless platform with its
// virtual clock, through 1000 round trips from the main menu and 400
// attempts (200 cycles of five round trips, each with an attempt that 'R'
// restarts and 'Z' leaves). Prints the resident memory's growth after the
// warm-up and the GL error state at the end.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"

namespace fs = std::filesystem;

namespace {

void SoakBench() {
    const int warmUp = 10, cycles = 200;
    fs::path dir = fs::temp_directory_path() / ("zorblat-soak-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(GameDir))
        fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive, ec);
    fs::remove(dir / "Data" / "settings.save", ec);
    {
        std::ofstream script(dir / "soak.script");
        script << soak::Script(warmUp, cycles);
    }
    std::string command = std::string("'") + HeadlessGame + "' --dir '" + dir.string() + "' --script '" +
                          (dir / "soak.script").string() + "' --max-frames 200000 >'" + (dir / "soak.out").string() +
                          "' 2>&1 </dev/null";
    double start = NowMs();
    int status = std::system(command.c_str());
    double elapsed = NowMs() - start;
    std::ifstream out(dir / "soak.out");
    std::string word, error = "none printed", lineError;
    std::vector<long> frames, kb;
    while (out >> word)
        if (word == "memory") {
            long frame = 0, resident = 0;
            out >> frame >> resident >> lineError;
            if (error == "none printed" || error == "0x0") error = lineError;  // the first error stays
            frames.push_back(frame);
            kb.push_back(resident);
        }
    bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 && kb.size() >= 3;
    if (!ended) {
        std::fprintf(stderr, "soak run did not reach \"Exit\" (status %d); see %s\n", status,
                     (dir / "soak.out").c_str());
        return;
    }
    size_t half = kb.size() / 2;
    ReportFigure("soak: RSS growth over 1000 round trips and 400 attempts, after 50 to warm up (MB)",
                 double(kb.back() - kb.front()) / 1024.0, "MB", 0, "a few MB at most");
    ReportFigure("soak: RSS growth over the second half alone (MB)", double(kb.back() - kb[half]) / 1024.0, "MB");
    std::string trail;
    for (long k : kb) trail += (trail.empty() ? "" : ", ") + std::to_string((k + 512) / 1024);
    std::printf("| soak: resident memory after 10, 60, 110, 160 and 210 cycles (MB) | %s | | | |\n", trail.c_str());
    std::printf("| soak: GL error, at any memory line | %s | | | none (0x0) |\n", error.c_str());
    ReportFigure("soak: frames per cycle of five round trips", double(frames.back() - frames.front()) / cycles,
                 "frames");
    ReportFigure("soak: wall time of the whole run (s)", elapsed / 1000.0, "s");
    fs::remove_all(dir, ec);
}

}  // namespace

REGISTER_BENCH("soak: real entry, 1000 round trips", SoakBench);
