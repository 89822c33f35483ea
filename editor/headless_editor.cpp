// Runs the level editor on the headless platform with scripted input, in the
// forms of zorblat-editor:
//   headless_editor --dir <game folder> [--script <file>] [--max-frames N]
//                                                    the browser of My levels
//   headless_editor --dir <game folder> --level <level folder> [--script <file>] ...
//                                                    the editor on that folder
//   headless_editor --dir <game folder> --export <level folder> <file>
//                                                    the level's bundle file
// The script's lines are those of headless_game (see platform/headless.h).
#include <cstdio>
#include <string>
#include <vector>

#include "editor/browser.h"
#include "platform/headless.h"
#include "platform/headless_args.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    HarnessArgs args;
    std::vector<std::string> exported;
    bool known = ReadHarnessArgs(argc, argv, args, [&](const std::string& flag, const FlagValue& value) {
        if (flag != "--export") return false;
        exported = {"--export", value()};
        exported.push_back(value());
        return true;
    });
    if (!known) return 2;
    std::vector<std::string> editorArgs = exported;
    if (!args.level.empty()) editorArgs.push_back(args.level);
    EditorStart start;
    std::string usage;
    if (args.dir.empty() || !ReadEditorStart(editorArgs, start, usage)) {
        std::fprintf(stderr,
                     "usage: headless_editor --dir <game folder> [--level <level folder> | --export <level folder> "
                     "<file>] [--script <file>]\n");
        return 2;
    }
    args.level.clear();  // made absolute above, in start
    if (!EnterHarnessFolder(args)) return 2;
    UseHeadlessPlatform(args.options);
    if (!LoadHarnessScript(args.script, "")) return 2;  // a relative script path is read from the game folder
    return RunEditorStart(start, [] { StartWindowThread("", 1000, 800); });
}
