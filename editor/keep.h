// The maker's work kept: the editor asks before unsaved changes are lost,
// writes an autosave while there are some (offered back after a crash), and
// saves so that nothing is lost: a failed save says why and offers My levels,
// a draft saved over a proved level goes beside it, and proofs at other rates
// that no longer win are removed.
#pragma once
#include <string>

struct Editor;

// Before the level is left (a new level, quitting, another level opened):
// true when nothing is unsaved, or the maker chose "Save" and the save worked,
// or "Discard". With unsaved changes it asks: "Save", "Discard", "Stay". A
// new level left empty holds nothing to lose: it is not asked about.
bool MayLeaveLevel(Editor& e);

// Saves as 'S' does (see SaveLevelIn); when the folder cannot be written, says
// why and offers to save to My levels instead. True when the level was saved
// somewhere; the editor's folder is then where it went.
bool SaveLevel(Editor& e);

// The level file the editor opens in a folder (a game path): its unproved
// draft level file when it holds one, else its level file.
std::string LevelFileToOpen(const std::string& folder, bool& draft);

// The autosave: "<player's files>/levels/autosave/" (a level file) with "for.txt"
// beside it naming the level folder. Written while the level has unsaved
// changes, at most every 5 seconds of the game clock, or at once with now
// (before a test play or a proof); removed once nothing is unsaved.
void KeepAutosave(Editor& e, bool now);
void RemoveAutosave();
std::string AutosaveFolder();  // "" when the player's files cannot be saved

// At the editor's start: an autosave from an earlier session (for any folder)
// is offered back. "Restore" sets the editor's folder to the autosave's and
// restoredText to its level; "Discard" removes it. False when the window was
// closed while asked (the autosave kept): the editor then ends.
bool OfferAutosave(Editor& e, std::string& restoredText);

// Where the game's window opens beside the editor's: "<x>,<y>", the place
// beside the editor's window or at the desktop's edge that covers the least
// of it (to the right when the desktop has room), else 60 across and down
// from it; "" when the editor's window cannot be found.
std::string GameWindowPlace();
