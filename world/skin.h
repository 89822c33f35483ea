// The skin: every texture the play loop draws. Three skins change the
// platforms, walls, light cones and background; the other images are shared.
#pragma once
#include "profile/settings.h"
#include "render/texture.h"

struct Skin {
    Texture* platformTexture;
    Texture* wallTexture;
    Texture* trampolineTexture;
    Texture* guardRightTexture;
    Texture* guardLeftTexture;
    Texture* burningBoxTexture;
    Texture* boxTexture;
    Texture* playerRight;     // the punk sprites of Settings, not copies
    Texture* playerLeft;
    Texture* playerStanding;
    Texture* guardLightTexture;
    Texture* exitTexture;
    Texture* backgroundTexture;
};

// Loads the skin chosen by settings.skin and the shared images, prepares their
// transparency and takes the punk sprites from settings. Textures the skin held
// before are released (the punk's belong to Settings and are kept). A skin
// number outside 1..3 loads only the shared images and keeps the skin's own
// four. Skin 2's light cone is composed on screen and flashes for one frame.
void LoadSkin(Skin& skin, const Settings& settings);
// Releases the skin's own textures and empties every field; the punk's
// sprites belong to Settings and are left alone.
void FreeSkin(Skin& skin);

// The folder of a skin's four images, or null outside 1..3.
const char* SkinFolder(int skin);
