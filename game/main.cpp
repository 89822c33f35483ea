#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/entry.h"
#include "platform/platform.h"

// zorblat [--level <level folder>]: the game, or one level folder played alone.
int main(int argc, char** argv) {
    std::string ownLevel;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            std::error_code ec;
            // Taken from where the game was started, before it enters its own folder.
            ownLevel = std::filesystem::absolute(argv[++i], ec).string();
        } else {
            std::fprintf(stderr, "usage: zorblat [--level <level folder>]\n");
            return 2;
        }
    }
    EnterProgramFolder(argv[0]);
    return GameMain(ownLevel.empty() ? nullptr : ownLevel.c_str());
}
