// The editor's way in: its command line, and "My levels", the browser of the
// player's own levels it opens on when it is given no level.
//
// The browser lists the levels (name, author, proved or draft, the player's
// wins and losses) with its buttons, and keys where they come naturally:
//   New        N       asks a name (a free one offered) and an author (the last
//                      one typed offered), makes the level's folder, opens it
//   Open       Enter   the chosen level in the editor; Escape there comes back
//   Duplicate  D       a copy under a free name, "<name> 2"
//   Rename     R       a new name, refused with its reason when it is no good
//   Delete             asks first: it cannot be undone
//   Copy a campaign level  C   one of the thirty, copied with its proof
//   Export     E       the level's file in the shared folder, its code on the clipboard
//   Quit       Escape
// Up and Down choose a level. In a name field: letters (Shift for capitals),
// digits, space, '-', '_' and '.', Backspace, Enter accepts, Escape cancels.
#pragma once
#include <string>
#include <vector>

// What the editor's command line asks for:
//   zorblat-editor                                   the browser
//   zorblat-editor <level folder>                    the editor on that folder
//   zorblat-editor --export <level folder> <file>    the level's bundle file, no window
struct EditorStart {
    enum Kind { Browse, Edit, Export } kind = Browse;
    std::string folder, file;  // absolute paths of the system
    std::string given;         // the folder as it was typed, for messages
};
// Reads the arguments after the program's name; false with a usage line.
bool ReadEditorStart(const std::vector<std::string>& args, EditorStart& start, std::string& usage);
// Runs what the command line asks. An export, and a level folder that is a
// file, end here with no window: one line on standard output or standard
// error. Else openWindow() opens the window and the editor or the browser
// runs. Returns the exit code: 0, 1 for a refused export, 2 for a file given
// as the level folder.
int RunEditorStart(const EditorStart& start, void (*openWindow)());

// The browser, the editor on the level chosen there, and back, until the
// player quits or closes the window. The window must be open.
int RunEditorBrowser();

