// "My levels": the player's proved levels (profile/own_levels.h) as tiles
// like the packs', eight a page, with their names and a PASSED mark once won.
// A tile opens the level's screen. Shared levels come in here: a level file
// dropped on the window, or a chat code pasted with Ctrl+V, is checked and
// taken in (proof/level_share.h), and the result is said on the screen; a
// name My levels holds already asks "Keep both", "Replace" or "Cancel".
// Nothing here reads or changes the profile's chosen level or saves it: a
// level of My levels keeps its record in its own folder.
#pragma once
#include <string>
#include <vector>

#include "menus/kit.h"
#include "profile/own_levels.h"
#include "profile/settings.h"
#include "render/texture.h"

constexpr int MyLevelsPerPage = 8;
// What an empty list says.
constexpr const char* MyLevelsEmptyLines[2] = {"Make levels in the editor, or drop a .zlevel file here",
                                               "or paste a code with Ctrl+V"};

// A folder an import, a copy or a rename makes on its way ("<name>.import<n>",
// ".old<n>", ".part<n>", ".rename<n>"), left behind only by a killed run.
bool IsWorkFolder(const std::string& folderName);
// The levels the list shows: the proved ones, in ListOwnLevels' order, but
// for work folders.
std::vector<OwnLevel> ListedOwnLevels();
// Pages for that many levels (one when there are none).
int MyLevelsPages(int levels);
// A tile's caption: the name, shortened with ".." past maxChars.
std::string OwnTileCaption(const std::string& name, size_t maxChars);

// True when the folder is a level of My levels.
bool InMyLevels(const std::string& folder);

// Runs the list over the backdrop. True when a level screen's "Play" was
// pressed: levelFolder (LevelFolderSize bytes) then holds the level's folder
// and the backdrop has been released. False on "Back". A file dropped on an
// earlier screen (dropped, a path of the system) is taken in as it opens.
bool MyLevelsMenu(MenuBackdrop& backdrop, Settings& settings, const Button& backButton, Texture* const* fireFrames,
                  char* levelFolder, const std::string& dropped = "");
