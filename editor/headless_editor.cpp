// Runs the level editor on the headless platform with scripted input, in the
// forms of zorblat-editor:
//   headless_editor --dir <game folder> [--script <file>] [--max-frames N]
//                                                    the browser of My levels
//   headless_editor --dir <game folder> --level <level folder> [--script <file>] ...
//                                                    the editor on that folder
//   headless_editor --dir <game folder> --export <level folder> <file>
//                                                    the level's bundle file
// and, for any of them, [--proof-states N] [--proof-seconds S]: the proof's
// limits made small, to see a search stop at them.
// The script's lines are those of headless_game (see platform/headless.h).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/browser.h"
#include "editor/proof_panel.h"
#include "platform/headless.h"
#include "platform/headless_args.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    HarnessArgs args;
    std::vector<std::string> exported;
    SolveLimits limits;
    bool known = ReadHarnessArgs(argc, argv, args, [&](const std::string& flag, const FlagValue& value) {
        if (flag == "--proof-states") limits.maxStates = std::atol(value());
        else if (flag == "--proof-seconds") limits.maxSeconds = std::atof(value());
        else if (flag == "--export") {
            exported = {"--export", value()};
            exported.push_back(value());
        } else
            return false;
        return true;
    });
    if (!known) return 2;
    SetProofLimits(limits);
    std::vector<std::string> editorArgs = exported;
    if (!args.level.empty()) editorArgs.push_back(args.level);
    EditorStart start;
    std::string usage;
    if (args.dir.empty() || !ReadEditorStart(editorArgs, start, usage)) {
        std::fprintf(stderr,
                     "usage: headless_editor --dir <game folder> [--level <level folder> | --export <level folder> "
                     "<file>] [--script <file>] [--proof-states N] [--proof-seconds S]\n");
        return 2;
    }
    args.level.clear();  // made absolute above, in start
    if (!EnterHarnessFolder(args)) return 2;
    UseHeadlessPlatform(args.options);
    if (!LoadHarnessScript(args.script, "")) return 2;  // a relative script path is read from the game folder
    return RunEditorStart(start, [] { StartWindowThread("", 1000, 800); });
}
