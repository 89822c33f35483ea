// Runs the level editor on the headless platform with scripted input:
//   headless_editor --dir <game folder> --level <level folder> [--script <file>] [--max-frames N]
// The script's lines are those of headless_game (see platform/headless.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/image_io.h"

int main(int argc, char** argv) {
    HeadlessOptions options;
    std::string dir, script, level;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--dir") dir = next();
        else if (a == "--script") script = next();
        else if (a == "--level") level = next();
        else if (a == "--max-frames") options.maxFrames = std::atol(next());
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (dir.empty() || level.empty()) {
        std::fprintf(stderr, "usage: headless_editor --dir <game folder> --level <level folder> [--script <file>]\n");
        return 2;
    }
    std::error_code ec;
    level = std::filesystem::absolute(level, ec).string();
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
        return 2;
    }
    UseHeadlessPlatform(options);
    if (!script.empty()) {
        std::vector<unsigned char> bytes;
        if (!ReadWholeFile(script, bytes)) {
            std::fprintf(stderr, "cannot read script %s\n", script.c_str());
            return 2;
        }
        std::string error;
        if (!LoadInputScript(std::string(bytes.begin(), bytes.end()), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    StartWindowThread("", 1000, 800);
    return RunEditor(level);
}
