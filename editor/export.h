// Levels of the editor's given to others and taken in from them: the bundle
// file written into the player's "shared" folder (proof/level_share.h) with its
// chat code put on the clipboard, and a dropped file taken into My levels.
#pragma once
#include <string>

// The editor's export: the level folder's bundle as
// "<shared folder>/<name>.zlevel" and its code on the clipboard. `proved`
// and `saved` are the editor's view of the level (a proof that wins it as it
// is, no changes since the save); without both it says what to do first.
// Returns the message for the player.
std::string ExportToShared(const std::string& folder, bool proved, bool saved);

// A file dropped onto the editor's window, to be imported into My levels.
// Returns the message for the player.
std::string ImportDroppedLevel(const std::string& path);
