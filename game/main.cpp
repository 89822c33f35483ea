#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/entry.h"
#include "proof/level_share.h"
#include "platform/platform.h"

// zorblat [--level <level folder>]: the game, or one level folder played alone.
// zorblat --import <file>: a shared level taken into My levels, with no window.
// The editor adds --from-editor (no intro question) and --window-at <x>,<y>.
int main(int argc, char** argv) {
    std::string ownLevel, import;
    bool importing = false;
    bool fromEditor = false;
    for (int i = 1; i < argc; ++i) {
        int x = 0, y = 0;
        if (std::strcmp(argv[i], "--from-editor") == 0) {
            fromEditor = true;
        } else if (std::strcmp(argv[i], "--window-at") == 0 && i + 1 < argc &&
                   std::sscanf(argv[++i], "%d,%d", &x, &y) == 2) {
            SetNextWindowPosition(x, y);
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            std::error_code ec;
            // Taken from where the game was started, before it enters its own folder.
            ownLevel = std::filesystem::absolute(argv[++i], ec).string();
        } else if (std::strcmp(argv[i], "--import") == 0 && i + 1 < argc && !importing && argv[i + 1][0]) {
            std::error_code ec;
            import = std::filesystem::absolute(argv[++i], ec).string();
            importing = true;
        } else {
            std::fprintf(stderr, "usage: zorblat [--level <level folder> | --import <level file>]\n");
            return 2;
        }
    }
    if (importing && !ownLevel.empty()) {
        std::fprintf(stderr, "usage: zorblat [--level <level folder> | --import <level file>]\n");
        return 2;
    }
    EnterProgramFolder(argv[0]);
    if (importing) return ImportCommand(import);
    return GameMain(ownLevel.empty() ? nullptr : ownLevel.c_str(), fromEditor);
}
