// Shared helpers of the tests: a headless GL context, scratch game folders and
// runs of the real program entry in a child process.
#pragma once
#include <memory>
#include <string>
#include <vector>

// Starts the headless platform (virtual clock, offscreen GL) once per process.
void EnsureHeadlessGl();

// A fresh scratch folder under the system's temp folder.
std::string MakeScratchDir(const std::string& tag);
// What a scratch game folder leaves out of the game folder it copies, or
// brings in. A fresh game is one with neither the profile nor any ghost of
// the player: {.noProfile = true, .noPlayerGhosts = true}.
struct GameFolderOptions {
    bool noProfile = false;       // no "Data/settings.save"
    bool noPlayerGhosts = false;  // no level's "ghost.pg"
    // A level of tests/fixtures/levels put as the level.txt of levelFolder,
    // a level folder given from the game folder ("Data/levels/ZB_V.R.N/level1").
    std::string fixtureLevel;
    std::string levelFolder;
    std::string from;  // the game folder to copy; empty: the built one
};
// A scratch copy of a game folder (Data/ and fonts, not the programs) to run
// and write in.
std::string CopyGameFolder(const std::string& tag, const GameFolderOptions& options = {});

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
// The same, for a run whose script reads the resident memory: under
// AddressSanitizer freed memory waits in a quarantine of up to 256 MB, which
// the resident figure counts and which fills at a pace set by how much the
// game allocates and frees, so the run keeps a small one and the figure shows
// what the game holds.
RunResult RunHeadlessGameForMemory(const std::string& dir, const std::string& script, long maxFrames);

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

struct Level;
// A level read from the given level text, written as level.txt into a fresh
// scratch folder named by tag (null, and a test failure, when it does not read).
std::unique_ptr<Level> ReadLevelFixture(const std::string& tag, const std::string& text);
