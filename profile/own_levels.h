// The player's own levels, "My levels": the levels the player made in the
// editor and the ones they were sent. Each lives in a folder of its own,
//
//   <player files folder>/levels/own/<name>/
//
// where the player files folder is where the profile goes (the game folder
// when it can be written, else the user's save folder: PlayerFilesFolder).
// The folder holds the level's usual files (level_folder.h: the level, its
// proofs, its world ghost, the player's ghost, the draft mark of an unproved
// one) and two of its own, plain text with LF line ends:
//
//   about.txt    name <name>            the level's name (as its folder's)
//                author <author>        "author" alone when there is none
//
//   difficulty.txt
//                difficulty <score> <group> <frame-exact> <three-shift>
//                                       how hard its proof is to play,
//                                       measured when it was saved proved in
//                                       the editor or imported (proof/
//                                       difficulty.h): the score, its group
//                                       (Easy, Medium, Hard), the key changes
//                                       that must fall on one exact frame and
//                                       the share (0 to 1) of three-change
//                                       shifts that still win; no file when
//                                       it was never measured
//
//   record.txt   wins <n>               the player's record of the level,
//                losses <n>             kept here and never in the profile,
//                best <seconds>         whose lines stay as they are; best
//                                       is 0 until a first win
//
// A reader takes the lines in any order and ignores what it does not know; a
// missing or damaged file reads as the name from the folder, no author, no
// measure and an empty record.
//
// Paths here are paths of the system (UTF-8), not game paths.
#pragma once
#include <string>
#include <vector>

#include "profile/level_bundle.h"

// "<player files folder>/levels/own"; "" when nothing can be saved.
std::string OwnLevelsFolder();
// The folder of the level of that name (no check of the name).
std::string OwnLevelFolder(const std::string& name);

struct OwnLevelAbout {
    std::string name, author;
};
struct OwnLevelRecord {
    int wins = 0, losses = 0;
    double best = 0;  // seconds of the best win; 0 for none
};

// about.txt of a level folder; false (name from the folder, no author) when
// it is missing or damaged.
bool ReadOwnLevelAbout(const std::string& folder, OwnLevelAbout& about);
bool WriteOwnLevelAbout(const std::string& folder, const OwnLevelAbout& about);
// How hard a level's proof is, as difficulty.txt keeps it.
struct OwnLevelMeasure {
    bool known = false;  // the file holds a whole, sound difficulty line
    double score = 0;
    std::string group;
    int frameExact = 0;
    double threeShift = 0;
};
// difficulty.txt; unknown when missing or damaged.
OwnLevelMeasure ReadOwnLevelMeasure(const std::string& folder);
// Writes difficulty.txt, or with measure.known false removes it; false when
// that fails.
bool WriteOwnLevelMeasure(const std::string& folder, const OwnLevelMeasure& measure);
std::string FormatOwnLevelMeasure(const OwnLevelMeasure& measure);

// record.txt; an empty record when missing or damaged.
OwnLevelRecord ReadOwnLevelRecord(const std::string& folder);
bool WriteOwnLevelRecord(const std::string& folder, const OwnLevelRecord& record);
std::string FormatOwnLevelRecord(const OwnLevelRecord& record);

// A level folder's state: its level file is there, it holds a proof and is no
// draft.
bool LevelFolderProved(const std::string& folder);

struct OwnLevel {
    std::string folder;
    OwnLevelAbout about;
    OwnLevelRecord record;
    bool proved = false;
    bool passed() const { return record.wins > 0; }
};
// Every folder under OwnLevelsFolder() that holds a level file, by name
// without regard to case.
std::vector<OwnLevel> ListOwnLevels();

// A name no level of the player's has yet: the base itself, or "<base> 2",
// "<base> 3" and so on, shortened to fit the name's limit. A base that is
// no good as a name becomes "level".
std::string FreeOwnLevelName(const std::string& base);

// The level of a folder as a bundle (its name and author from about.txt, or
// the folder's name). False with a reason when the folder holds no proved
// level.
bool BundleFromFolder(const std::string& folder, LevelBundle& bundle, std::string& why);

// The level's own files (the level, its proofs, its world ghost, about.txt,
// difficulty.txt;
// not the player's ghost or record) copied into a new folder; false with a
// reason when the target exists or a copy fails (nothing is left half-made).
bool CopyLevelFiles(const std::string& from, const std::string& to, std::string& why);
// Renames a level of the player's (its folder and about.txt's name).
bool RenameOwnLevel(const std::string& from, const std::string& to, std::string& why);
// Removes a level of the player's, folder and all.
bool DeleteOwnLevel(const std::string& name, std::string& why);
