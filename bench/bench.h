// The benchmark executable's registry: each bench/*.cpp adds its figures.
#pragma once
#include <string>
#include <vector>

struct BenchFigure {
    const char* name;
    void (*run)();
};

std::vector<BenchFigure>& BenchRegistry();

struct BenchRegistrar {
    BenchRegistrar(const char* name, void (*run)()) { BenchRegistry().push_back({name, run}); }
};
#define REGISTER_BENCH(name, fn) static BenchRegistrar bench_registrar_##fn(name, fn)

// Prints one row of the summary table: the figure, its value, and its floor
// and ratio where the figure has a floor (floor <= 0: none).
void ReportFigure(const std::string& figure, double value, const std::string& unit, double floor = 0,
                  const std::string& goal = "");

// Median of a sample (the vector is reordered).
double Median(std::vector<double> values);
double Percentile(std::vector<double> values, double p);
// Wall time in milliseconds, for measuring.
double NowMs();

struct Texture;
// A texture of one colour with a faint pattern in green, for drawing figures.
Texture* SolidTexture(int w, int h, unsigned char r, unsigned char g, unsigned char b);

// The level with the most objects: the busy fixture beside the tests, or a
// level of the game folder's Data/levels that has more. Its folder, with its
// object count in objects.
std::string BusiestLevel(int& objects);
