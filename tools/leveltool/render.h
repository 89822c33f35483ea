// Pictures of levels: the level drawn by the game's own objects and skin, with
// a run's path over it, read back from the headless platform's back buffer.
#pragma once
#include <string>
#include <vector>

#include "proof/replay.h"
#include "world/level.h"

// Starts the headless window and loads a skin (1..3; 0 for the one the game
// folder's settings choose) from the game folder (which becomes the working
// directory). False when the folder has no images.
bool StartRenderer(const std::string& gameDir, int skinNumber = 0);

// Draws the level as its first frame looks, the run's path (when given) and
// the player at the start; rgb receives 1000 x 800 pixels, top row first.
void RenderLevel(const Level& level, const RunReport* run, std::vector<unsigned char>& rgb);

// A grid of pictures, each scaled down by an integer factor, with a margin.
struct ContactSheet {
    int columns, scale, width, height;
    std::vector<unsigned char> rgb;
};
void StartSheet(ContactSheet& sheet, int columns, int rows, int scale);
void PlaceOnSheet(ContactSheet& sheet, int index, const std::vector<unsigned char>& picture);
