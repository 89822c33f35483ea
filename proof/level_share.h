// Taking a shared level into "My levels" and sending one out.
//
// A level comes in as a bundle (profile/level_bundle.h), from its file or its
// chat code, and is taken only when the game can trust it: the bundle keeps
// its limits, the level reads whole and can start, its proof replays to a win
// through the game's own frame step at the headless pacing (as the editor
// proves levels), and no held set of keys wins it. Its world ghost is recorded
// from that replay, as the editor's save records it; a bundle carries none.
// The level is made whole in a folder beside its place in My levels and then
// renamed into it, so a refusal or a failure leaves nothing behind.
#pragma once
#include <string>
#include <vector>

#include "profile/level_bundle.h"
#include "profile/own_levels.h"
#include "world/ghost.h"

// What a name that My levels holds already does to a different level.
enum class NameClash : int {
    Ask,       // nothing is written; the outcome says so, for the caller to ask
    KeepBoth,  // the new level takes a free name ("<name> 2"...)
    Replace,   // the new level takes the old one's place
};

enum class ImportKind : int {
    Imported,  // the level is in My levels now
    Already,   // the same level is there under that name: nothing written
    Clash,     // (NameClash::Ask) a different level has that name: nothing written
    Refused,   // message says why: nothing written
};

struct ImportOutcome {
    ImportKind kind = ImportKind::Refused;
    std::string name;     // the level's name in My levels (or the clashing one)
    std::string folder;   // its folder
    std::string message;  // one line for the player
    bool renamed = false; // kept beside a level of its name, under a free name
};

// A file's text or a chat code (told apart by the code's "ZL1:") read as a
// bundle; false with a one-line reason.
bool ReadSharedText(const std::string& text, LevelBundle& bundle, std::string& why);
// The same from a file of the system (UTF-8 path); a file over the bundle's
// limit is refused unread.
bool ReadSharedFile(const std::string& path, LevelBundle& bundle, std::string& why);

// The checks above; ghost gets the world ghost recorded from the proof.
// With measure, the proof's difficulty (proof/difficulty.h) goes there too.
bool CheckSharedLevel(const LevelBundle& bundle, std::vector<GhostFrame>& ghost, std::string& why,
                      OwnLevelMeasure* measure = nullptr);

// Takes a bundle into My levels.
ImportOutcome ImportBundle(const LevelBundle& bundle, NameClash clash);
// The same from a file of the system, or from text holding a file or a code.
ImportOutcome ImportSharedFile(const std::string& path, NameClash clash);
ImportOutcome ImportSharedText(const std::string& text, NameClash clash);

// "<player files folder>/levels/shared"; "" when nothing can be saved.
std::string ExportedLevelsFolder();
// Sends out the proved level of a folder: its file written (whole or not at
// all) as "<ExportedLevelsFolder()>/<name>.zlevel" and its chat code. False with
// a reason for the player.
bool ExportOwnLevel(const std::string& folder, std::string& filePath, std::string& code, std::string& why);
// Writes the bundle of the level folder's saved, proved level to the file (a
// path of the system) through a temporary beside it and a rename, so that no
// half-written file is ever left under that name. False with a one-line
// reason: no level there, a draft, files that cannot be read, a file that
// cannot be written. On success `said` is what was written.
bool ExportLevelFile(const std::string& folder, const std::string& file, std::string& said, std::string& why);

// "zorblat --import <file>" after the game folder is entered: one line on
// standard output naming the level and its folder and 0, or one line on
// standard error saying why and 1. A level whose name is taken keeps both.
int ImportCommand(const std::string& path);
