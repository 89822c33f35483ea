/*
 * Joins a folder path and a file name into one string, without looking whether the file is there.
 * File and HostFile take the name from LevelFileName, and the host forms pass the joined game path
 * through MapGamePath.
 */
#include "profile/level_folder.h"

#include "platform/platform.h"

// The 50 rate has no number in its name; an unlisted rate such as 25 gives "solution25.txt".
std::string SolutionFileName(int framesPerSecond) {
    switch (framesPerSecond) {
    case 30: return LevelFileName(LevelFile::Solution30);
    case 40: return LevelFileName(LevelFile::Solution40);
    case 50: return LevelFileName(LevelFile::Solution);
    case 60: return LevelFileName(LevelFile::Solution60);
    default: return "solution" + std::to_string(framesPerSecond) + ".txt";
    }
}

// The separator is added unconditionally, so path should not end in one.
std::string LevelFolder::Named(const std::string& name) const { return path + "\\" + name; }
std::string LevelFolder::HostNamed(const std::string& name) const { return MapGamePath(Named(name).c_str()); }
std::string LevelFolder::File(LevelFile file) const { return Named(LevelFileName(file)); }
std::string LevelFolder::HostFile(LevelFile file) const { return HostNamed(LevelFileName(file)); }

std::string LevelTextIn(const std::string& folder) { return LevelFolder{folder}.File(LevelFile::Level); }
std::string WorldGhostIn(const std::string& folder) { return LevelFolder{folder}.File(LevelFile::WorldGhost); }
std::string OwnGhostIn(const std::string& folder) { return LevelFolder{folder}.File(LevelFile::OwnGhost); }
