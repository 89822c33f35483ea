// zorblat-editor: with no argument, "My levels", the browser of the player's
// own levels; with a level folder, the editor on that folder (a new level
// there when it holds none); with --export <level folder> <file>, the level's
// bundle file and no window. Paths are taken from where the editor was
// started; the editor then works from the game folder beside it, as the game
// does.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/browser.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    EditorStart start;
    std::string usage;
    if (!ReadEditorStart(args, start, usage)) {
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    EnterProgramFolder(argv[0]);
    return RunEditorStart(start, [] {
        StartWindowThread("", 1000, 800);
        SetWindowTitle("Zorblat - level editor");
    });
}
