// A level folder and the files in it. Every file of a level folder is named
// here and nowhere else; the level loop, the menus, the editor and the level
// tool all build their paths here, in the game's path style.
#pragma once
#include <string>

// The files a level folder may hold.
enum class LevelFile : int {
    Level,       // the level itself
    Solution,    // the proof at the headless pacing (50 frames a second)
    Solution30,  // the proof at a steady 30 frames a second
    Solution40,  // at 40
    Solution60,  // at 60
    WorldGhost,  // the world ghost, recorded from the proof
    OwnGhost,    // the player's best run
    Draft,       // marks a level saved before it was proved
    About,       // a player's own level: its name and author
    Record,      // a player's own level: the player's wins, losses and best time
    DraftLevel,  // an unproved draft saved over a proved level, which stays as it was
    Difficulty,  // a player's own level: how hard its proof is to play
};

// The file's name within its folder.
constexpr const char* LevelFileName(LevelFile file) {
    switch (file) {
    case LevelFile::Level: return "level.txt";
    case LevelFile::Solution: return "solution.txt";
    case LevelFile::Solution30: return "solution30.txt";
    case LevelFile::Solution40: return "solution40.txt";
    case LevelFile::Solution60: return "solution60.txt";
    case LevelFile::WorldGhost: return "wghost.pg";
    case LevelFile::OwnGhost: return "ghost.pg";
    case LevelFile::Draft: return "draft.txt";
    case LevelFile::About: return "about.txt";
    case LevelFile::Record: return "record.txt";
    case LevelFile::DraftLevel: return "level.draft.txt";
    case LevelFile::Difficulty: return "difficulty.txt";
    }
    return "";
}
// The name of the proof at a steady rate: the headless pacing's at 50 frames a
// second, the rate's own file at 30, 40 and 60, and one named like those for
// any other rate (a trial of the level tool's).
std::string SolutionFileName(int framesPerSecond);

// A level folder as a game path ("data\levels\ZB1\level1", or a player's
// "/home/me/levels/tower"): backslashes separate, and the platform maps the
// separators and the case onto the file system (MapGamePath).
struct LevelFolder {
    std::string path;

    // "<path>\<name>": a game path, for the game's own file calls.
    std::string File(LevelFile file) const;
    // The same file as a path of the file system, for the host's own calls.
    std::string HostFile(LevelFile file) const;
    // Either, for a file named by one of the functions above.
    std::string Named(const std::string& name) const;
    std::string HostNamed(const std::string& name) const;
};

// The game paths of the files in a folder.
std::string LevelTextIn(const std::string& folder);   // its level file
std::string WorldGhostIn(const std::string& folder);  // its world ghost
std::string OwnGhostIn(const std::string& folder);    // the player's ghost
