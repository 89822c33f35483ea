// zorblat-editor [level folder]: edits the level in the folder, or makes a
// new one there. The folder is taken from where the editor was started; the
// editor then works from the game folder beside it, as the game does.
#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(argc > 1 ? argv[1] : "new level", ec);
    EnterProgramFolder(argv[0]);
    StartWindowThread("", 1000, 800);
    SetWindowTitle("Zorblat - level editor");
    return RunEditor(folder.string());
}
