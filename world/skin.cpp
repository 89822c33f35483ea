/*
 * Fills a Skin with the chosen skin's four images and the shared ones, then sets their
 * transparency. LoadSkin can run again on a filled Skin, because Replace releases each old
 * texture; the fields must therefore be null or hold live textures the Skin owns when it is
 * called. The punk sprites are borrowed from Settings, so they are assigned directly and never
 * pass through Replace or FreeSkin.
 */
#include "world/skin.h"

#include "platform/gl.h"

#include <string>

#include "platform/platform.h"
#include "render/draw.h"

namespace {

constexpr Colour White = {255, 255, 255};
constexpr Colour PureRed = {255, 0, 0};
constexpr Colour ConeDark = {20, 20, 20};
constexpr int SkinBackgroundAlpha = 150;
constexpr int DarkSkinBackgroundAlpha = 50;
constexpr int DarkSkinConeAlpha = 50;
constexpr int DarkSkin = 2;

// Frees what the field held and loads the image in its place.
void Replace(Texture*& field, const char* path) {
    Texture* fresh = LoadBitmap(path);
    FreeTexture(field);
    // The field takes whatever the load returned, so the freed texture is never left behind in it.
    field = fresh;
}

void LoadSkinImages(Skin& skin, const char* folder) {
    std::string base = folder;
    Replace(skin.platformTexture, (base + "\\24.bmp").c_str());
    Replace(skin.wallTexture, (base + "\\25.bmp").c_str());
    Replace(skin.guardLightTexture, (base + "\\GuardLight.bmp").c_str());
    Replace(skin.backgroundTexture, (base + "\\Background.bmp").c_str());
}

// Skin 2's cone: the skin 1 cone with skin 2's own blended over it on black,
// read back from the back buffer. The result flashes on screen for a frame.
void ComposeDarkCone(Skin& skin) {
    SetTextureAlpha(skin.guardLightTexture, DarkSkinConeAlpha);
    Texture* brightCone = LoadBitmap("Data\\Images\\V.R.N_skin\\GuardLight.bmp");
    AlphaFromGreen(brightCone);
    // The black fill must come first, or whatever was already in the back buffer would show
    // through the blended cones and be grabbed with them.
    glColor4f(0, 0, 0, 1);
    FillRect(0, 0, 1000, 800);
    DrawTexture(brightCone, 300, 300, 150, 75);
    DrawTexture(skin.guardLightTexture, 300, 300, 150, 75);
    Texture* composed = GrabScreen(300, 245, 256);
    // Skin 2's own cone is freed only once it has been drawn and grabbed. The composed texture
    // takes its place in the field, so FreeSkin or the next load releases it.
    FreeTexture(skin.guardLightTexture);
    skin.guardLightTexture = composed;
    DrawTexture(composed, 0, 0, 150, 75);
    AlphaFromGreen(composed);
    PresentFrame();
    KeyOutColour(composed, ConeDark, KeyBelow);
    FreeTexture(brightCone);
}

}  // namespace

void FreeSkin(Skin& skin) {
    for (Texture* t : {skin.platformTexture, skin.wallTexture, skin.trampolineTexture, skin.guardRightTexture,
                       skin.guardLeftTexture, skin.burningBoxTexture, skin.boxTexture, skin.guardLightTexture,
                       skin.exitTexture, skin.backgroundTexture})
        FreeTexture(t);
    // Emptying the fields keeps a second FreeSkin or a later LoadSkin from releasing the same
    // textures twice.
    skin = Skin{};
}

const char* SkinFolder(int skin) {
    static const char* folders[] = {"Data\\Images\\V.R.N_skin", "Data\\Images\\Original_skin",
                                    "Data\\Images\\F_Yea_skin"};
    if (skin < 1 || skin > 3) return nullptr;
    return folders[skin - 1];
}

void LoadSkin(Skin& skin, const Settings& settings) {
    // Without a folder the alpha and keying steps are skipped too, since the four textures kept
    // were not reloaded.
    if (const char* folder = SkinFolder(settings.skin)) {
        LoadSkinImages(skin, folder);
        if (settings.skin == DarkSkin) {
            SetTextureAlpha(skin.backgroundTexture, DarkSkinBackgroundAlpha);
            // Does its own alpha and keying on the composed cone, which is why only the other
            // branch has those calls for the light.
            ComposeDarkCone(skin);
        } else {
            SetTextureAlpha(skin.backgroundTexture, SkinBackgroundAlpha);
            AlphaFromGreen(skin.guardLightTexture);
            KeyOutColour(skin.guardLightTexture, ConeDark, KeyBelow);
        }
    }
    Replace(skin.trampolineTexture, "Data\\Images\\Trampoline.bmp");
    Replace(skin.boxTexture, "Data\\Images\\Box.bmp");
    Replace(skin.burningBoxTexture, "Data\\Images\\Boxinfire.bmp");
    Replace(skin.guardRightTexture, "Data\\Images\\Police.bmp");
    Replace(skin.guardLeftTexture, "Data\\Images\\Police_l.bmp");
    skin.playerRight = settings.punkRight;
    skin.playerStanding = settings.punkStanding;
    skin.playerLeft = settings.punkLeft;
    Replace(skin.exitTexture, "Data\\Images\\Exit.bmp");
    // Keying has to follow the loads above, because each call of LoadSkin brings in fresh, unkeyed
    // textures. The exit is keyed on red, the others on white.
    KeyOutColour(skin.boxTexture, White, KeyEqual);
    KeyOutColour(skin.burningBoxTexture, White, KeyEqual);
    KeyOutColour(skin.guardRightTexture, White, KeyEqual);
    KeyOutColour(skin.guardLeftTexture, White, KeyEqual);
    KeyOutColour(skin.exitTexture, PureRed, KeyEqual);
}
