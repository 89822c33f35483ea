// bench [filter]: prints every figure of the game's benchmarks as a table.
// Runs on the headless platform with the real clock, on whatever GL the
// machine has (Mesa llvmpipe where there is no GPU).
#include "platform/gl.h"
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/build_paths.h"

// The vector is built on the first call, so a benchmark registered while another file's globals
// are being initialised, before main, still finds it ready.
std::vector<BenchFigure>& BenchRegistry() {
    static std::vector<BenchFigure> registry;
    return registry;
}

void ReportFigure(const std::string& figure, double value, const std::string& unit, double floor,
                  const std::string& goal) {
    char ratio[64] = "";
    char floorText[64] = "";
    // A floor of zero or less means there is none: both cells stay empty and nothing is divided by
    // it.
    if (floor > 0) {
        std::snprintf(floorText, sizeof floorText, "%.3f", floor);
        std::snprintf(ratio, sizeof ratio, "%.2f", value / floor);
    }
    std::printf("| %s | %.3f %s | %s | %s | %s |\n", figure.c_str(), value, unit.c_str(), floorText, ratio,
                goal.c_str());
    std::fflush(stdout);
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank, with no interpolation: nine values at 0.5 give 4.5, cut to index
    // 4, the middle one; four values give index 2, the upper of the middle two.
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int main(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : "";
    HeadlessOptions options;
    options.virtualClock = false;
    UseHeadlessPlatform(options);
    std::error_code ec;
    std::filesystem::current_path(GameDir, ec);
    // The window comes before glGetString, which needs a current GL context.
    StartWindowThread("", 1000, 800);
    std::printf("GL: %s\n\n", (const char*)glGetString(GL_RENDERER));
    std::printf("| figure | value | floor | ratio | goal |\n|---|---|---|---|---|\n");
    // With no argument the filter is "", which strstr finds in any name, so the whole registry
    // runs.
    for (const BenchFigure& f : BenchRegistry())
        if (std::strstr(f.name, filter)) f.run();
    return 0;
}
