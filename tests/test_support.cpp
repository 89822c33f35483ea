/*
 * Builds the scratch folders, input scripts and child-process runs that the tests stand on. A test
 * copies the game folder, has the headless program run there on a script written into that copy,
 * and reads back the output, error text and files the run left. The folders come from
 * MakeScratchDir and nothing here deletes them afterwards. State that outlasts a call is the
 * once-only platform start, the folder counter and, during a memory run, the process environment.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "platform/image_write.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "proof/replay.h"
#include "render/image_io.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "world/level.h"

namespace fs = std::filesystem;

void EnsureHeadlessGl() {
    static bool started = false;
    if (started) return;
    started = true;
    UseHeadlessPlatform(HeadlessOptions{});
    StartWindowThread("", 1000, 800);
}

std::string MakeScratchDir(const std::string& tag) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps calls
    // within one program apart, so a tag may be used again, even in a loop.
    fs::path dir = fs::temp_directory_path() /
                   ("zorblat-" + tag + "-" + std::to_string(CurrentProcessId()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left under the same name is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string CopyGameFolder(const std::string& tag, const GameFolderOptions& options) {
    std::string dir = MakeScratchDir(tag);
    for (const auto& entry : fs::directory_iterator(options.from.empty() ? GameDir : options.from)) {
        // rfind from position 0 matches only at the very start of the name, which makes this a
        // prefix test. It applies to the top level alone; deeper entries are copied whatever their
        // name.
        if (entry.path().stem().string().rfind("zorblat", 0) == 0) continue;  // the programs
        fs::copy(entry.path(), fs::path(dir) / entry.path().filename(), fs::copy_options::recursive);
    }
    if (!options.fixtureLevel.empty()) {
        std::string level = dir + "/" + options.levelFolder;
        fs::create_directories(level);
        // The copied folder may already hold this level, and without overwrite_existing copy_file
        // would fail on the existing level.txt.
        fs::copy_file(std::string(SourceDir) + "/tests/fixtures/levels/" + options.fixtureLevel + "/level.txt",
                      level + "/level.txt", fs::copy_options::overwrite_existing);
    }
    // Removing a file that is not there is no error, so the source folder need not have a profile.
    if (options.noProfile) fs::remove(dir + "/Data/settings.save");
    if (options.noPlayerGhosts)
        for (const auto& entry : fs::recursive_directory_iterator(dir + "/Data/levels"))
            if (entry.path().filename() == "ghost.pg") fs::remove(entry.path());
    return dir;
}

void WriteTestBmp(const std::string& hostPath, int width, int height, const std::vector<Rgb>& topDown) {
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The buffer's rows run bottom first: with height 4, row 0 of the buffer takes row 3
            // of topDown. topDown must hold width * height pixels.
            const Rgb& p = topDown[size_t(height - 1 - y) * size_t(width) + size_t(x)];
            unsigned char* d = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
        }
    WriteBmp(hostPath, width, height, rgb.data());
}

void WriteTestBmp(const std::string& hostPath, int width, int height, Rgb (*pixel)(int x, int y)) {
    std::vector<Rgb> topDown(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) topDown[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    WriteTestBmp(hostPath, width, height, topDown);
}

std::string ReadText(const std::string& hostPath) {
    // Binary mode keeps line ends as they are for byte comparisons. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& hostPath, const std::string& text) {
    std::ofstream out(hostPath, std::ios::binary);
    out << text;
}

RunResult RunHeadlessGame(const std::string& dir, const std::string& script, long maxFrames,
                          const std::string& extraArgs) {
    std::string scriptPath = dir + "/input.script";
    WriteText(scriptPath, script);
    std::string outPath = dir + "/run.out", errPath = dir + "/run.err";
    std::vector<std::string> arguments = {HeadlessGame, "--dir", dir, "--script", scriptPath, "--max-frames",
                                          std::to_string(maxFrames)};
    // Splits at white space with no quoting, so "--intro manual" gives two arguments and no
    // argument can contain a space.
    std::istringstream extra(extraArgs);
    for (std::string a; extra >> a;) arguments.push_back(a);
    RunResult result;
    result.exitCode = RunProgram(arguments, outPath, errPath);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

RunResult RunHeadlessGameForMemory(const std::string& dir, const std::string& script, long maxFrames) {
    // The sanitizers run on Linux only; the Windows tests build this too.
    auto setOptions = [](const std::string& options) {
#ifdef _WIN32
        _putenv_s("ASAN_OPTIONS", options.c_str());
#else
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    };
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Copied before the variable is changed, because setting it may invalidate the pointer getenv
    // gave.
    const std::string asanBefore = asan ? asan : "";
    // Appended last so that it overrides an earlier quarantine size while the caller's other
    // options stay. An unset variable is left unset.
    if (asan) setOptions(asanBefore + ":quarantine_size_mb=8");
    RunResult run = RunHeadlessGame(dir, script, maxFrames);
    if (asan) setOptions(asanBefore);
    return run;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result means either that the pipe could not be opened or that the command printed
    // nothing.
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::string ToolPath(const std::string& name) {
    fs::path direct = fs::path(ToolsBinDir) / name;
    // The name is either the program itself or a folder holding a program of the same name. The
    // second path is returned without a check.
    if (fs::is_regular_file(direct)) return direct.string();
    return (direct / name).string();
}

std::string LevelToolPath() { return ToolPath("leveltool"); }

std::string Level1WinScript() {
    using soak::Click;
    std::string s = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(500, 250) + soak::ListShown +
                    Click(500, 50) + soak::LevelScreenShown;
    // The button press goes to the level tool as its --after text, while the release is added
    // behind the tool's output. The single quotes let the paths contain spaces.
    s += "+1 mouse 880 765\n" +
         CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                       "/levels/ZB_V.R.N/level1' --first-frame 0 --after '+0 lbutton down'") +
         "+1 lbutton up\n";
    return s + "+0 waitregion 100 260 900 440 143 73 73 0\n";  // the result screen's panel
}

Pixels ReadCapture(const std::string& hostPath) {
    Pixels p;
    std::vector<unsigned char> bytes;
    std::string why;
    // An unreadable file leaves the picture 0 by 0 with no test failure added here, so callers
    // check the size.
    if (ReadWholeFile(hostPath, bytes)) DecodeBmp(bytes.data(), bytes.size(), p.width, p.height, p.rgb, why);
    return p;
}

std::unique_ptr<Level> ReadLevelFixture(const std::string& tag, const std::string& text) {
    std::string dir = MakeScratchDir(tag);
    WriteText(dir + "/level.txt", text);
    auto level = std::make_unique<Level>();
    if (!ReadLevel(dir, *level)) {
        // ADD_FAILURE does not end the test, so the caller must check for null before using the
        // level.
        ADD_FAILURE() << "the fixture level " << tag << " does not read";
        return nullptr;
    }
    return level;
}
