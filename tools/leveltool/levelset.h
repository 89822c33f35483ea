// The game's thirty level folders and the checks every level must pass.
#pragma once
#include <string>
#include <vector>

#include "world/level.h"

struct StoredLevel {
    std::string name;  // "ZB1/level1", "ZB_V.R.N/level17"
    std::string pack;  // "ZB1" or "ZB_V.R.N"
    int number;
    std::string group;  // "Old", "Easy", "Medium", "Hard"
};

// The six old-pack levels, then the 24 of the new pack.
std::vector<StoredLevel> AllLevelFolders();

// Problems of a level's layout: objects drawn past the 1000 x 800 screen,
// reversed ledges or walls, patrols off screen. Empty when the level is sound.
std::vector<std::string> LayoutProblems(const Level& level);

// The kinds of object a level uses, as a short list ("platforms, boxes, ...").
std::string ObjectKinds(const Level& level);
