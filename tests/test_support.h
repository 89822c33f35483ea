// Shared helpers of the tests: a headless GL context, scratch game folders and
// runs of the real program entry in a child process.
#pragma once
#include <string>
#include <vector>

// Starts the headless platform (virtual clock, offscreen GL) once per process.
void EnsureHeadlessGl();

// A fresh scratch folder under the system's temp folder.
std::string MakeScratchDir(const std::string& tag);
// A copy of the built game folder (Data/ and fonts, not the executable) to
// run and write in.
std::string CopyGameFolder(const std::string& tag);

// Writes a 24-bit BMP from a function of (x, y) with y counted from the top.
struct Rgb {
    unsigned char r, g, b;
};
void WriteTestBmp(const std::string& hostPath, int width, int height, Rgb (*pixel)(int x, int y));
void WriteTestBmp(const std::string& hostPath, int width, int height, const std::vector<Rgb>& topDownPixels);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs headless_game in dir with the given input script text.
RunResult RunHeadlessGame(const std::string& dir, const std::string& script, long maxFrames = 200000,
                          const std::string& extraArgs = "");

std::string ReadText(const std::string& hostPath);
void WriteText(const std::string& hostPath, const std::string& text);

// The standard output of a shell command.
std::string CommandOutput(const std::string& command);
// A tool of the Linux build (build/tools/<name>/<name>), and the level tool.
std::string ToolPath(const std::string& name);
std::string LevelToolPath();
// A script from the main menu's first frame: "Play", "Easy", level 1 and its
// "Play", won with the level's stored solution, to the result screen.
std::string Level1WinScript();


// A captured frame read back from a BMP file.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // bottom row first
};
Pixels ReadCapture(const std::string& hostPath);
