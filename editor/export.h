// A level of the editor's given to others: its bundle file (profile/level_bundle.h)
// written where the player asks, or into the player's "shared" folder with its
// chat code put on the clipboard.
#pragma once
#include <string>

// "<player files folder>/levels/shared"; "" when nothing can be saved.
std::string SharedLevelsFolder();

// Writes the bundle of the level folder's saved, proved level to the file (a
// path of the system) through a temporary beside it and a rename, so that no
// half-written file is ever left under that name. False with a one-line
// reason: no level there, a draft, files that cannot be read, a file that
// cannot be written. On success `said` is what was written.
bool ExportLevelFile(const std::string& folder, const std::string& file, std::string& said, std::string& why);

// The editor's export: the level folder's bundle as
// "<shared folder>/<name>.zlevel" and its code on the clipboard. `proved`
// and `saved` are the editor's view of the level (a proof that wins it as it
// is, no changes since the save); without both it says what to do first.
// Returns the message for the player.
std::string ExportToShared(const std::string& folder, bool proved, bool saved);
