// Runs the level editor on the headless platform with scripted input:
//   headless_editor --dir <game folder> --level <level folder> [--script <file>] [--max-frames N]
// The script's lines are those of headless_game (see platform/headless.h).
#include <cstdio>
#include <string>

#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/headless_args.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    HarnessArgs args;
    if (!ReadHarnessArgs(argc, argv, args)) return 2;
    if (args.dir.empty() || args.level.empty()) {
        std::fprintf(stderr, "usage: headless_editor --dir <game folder> --level <level folder> [--script <file>]\n");
        return 2;
    }
    if (!EnterHarnessFolder(args)) return 2;
    UseHeadlessPlatform(args.options);
    if (!LoadHarnessScript(args.script, "")) return 2;  // a relative script path is read from the game folder
    StartWindowThread("", 1000, 800);
    return RunEditor(args.level);
}
