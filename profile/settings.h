// The player's profile: options, the punk's colours and sprites, ghost
// options, passed levels and counters, and the choice for the next attempt.
// Stored in "Data\settings.save".
#pragma once
#include "render/texture.h"

struct Settings {
    int lightingMode;                 // 1..4
    int skin;                         // 1..3
    bool ghostShown;
    unsigned char ghostTransparency;  // ghost alpha, 0 invisible .. 255 opaque
    Texture* punkRight;               // composed punk sprites (128 x 128)
    Texture* punkLeft;
    Texture* punkStanding;
    Colour hairColour;
    Colour clothesColour;
    Colour shoesColour;
    bool newPackPassed[24];
    bool oldPackPassed[6];
    int oldPackWins[6];
    int oldPackLosses[6];
    int newPackWins[24];
    int newPackLosses[24];
    int currentLevel;  // from 1, within its pack
    int currentPack;   // 1 the old pack, 2 the new pack
    int ghostSource;   // 1 the player's own ghost, otherwise the world ghost
};
