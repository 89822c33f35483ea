// artscene: the generated images put together by the game's own code, to look
// at the art where it is used. For each skin it loads the skin as a level
// does, composes the punk, lays out every kind of object on a test level and
// draws one frame with the real object drawing, then saves the frame.
//
//   artscene <game folder> <output folder>
//
// Writes scene_skin1.png .. scene_skin3.png (lighting mode 1),
// scene_skin1_dark.png (the spot-lit mode 3) and screen_*.png: the menus,
// the intro's loading frame, the level screen and the two customization
// screens, each drawn by their own code or the same drawing steps.
#include "platform/gl.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/ghost_custom.h"
#include "menus/intro.h"
#include "menus/kit.h"
#include "menus/options.h"
#include "menus/punk_custom.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "render/draw.h"
#include "render/punk.h"
#include "render/text.h"
#include "render/texture.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/objects.h"
#include "world/rules.h"
#include "world/skin.h"

namespace {

// Fire frames as the intro makes them: the loading frames drawn through the
// picture frame and photographed. Only the first frames are made (the game
// makes 256); the burning boxes here show the later of them.
enum : int { SceneFireFrames = 140, SceneFireFirstShown = 100 };

void LayOutTestLevel(Level& level) {
    InitLevel(level);
    level.settings.lightingMode = 1;
    level.frameTime = 1.0f / 60;
    const Platform platforms[] = {{0, 1000, 760}, {60, 380, 600}, {560, 940, 480}, {200, 520, 330}, {640, 900, 230}};
    for (const Platform& p : platforms) level.platforms[level.platformCount++] = p;
    level.trampolines[level.trampolineCount++] = {760, 440, 540, 60};
    level.trampolines[level.trampolineCount++] = {600, 420, 470, 40};
    level.walls[level.wallCount++] = {560, 480, 760};
    level.walls[level.wallCount++] = {940, 230, 480};
    level.walls[level.wallCount++] = {60, 330, 600};
    // Guards stand with their feet (y + 50) on a ledge; positive speed faces right.
    level.guards[level.guardCount++] = {700, 430, 10, 580, 920};
    level.guards[level.guardCount++] = {300, 710, -10, 100, 420};
    level.guards[level.guardCount++] = {380, 280, -10, 210, 510};
    level.exitX = 840, level.exitY = 180;
    // A box stands with its bottom (y + 20) on a ledge.
    const Box boxes[] = {{150, 580, false, 0}, {250, 580, true, 40}, {700, 740, false, 0}, {860, 740, true, 120},
                         {720, 460, false, 0}};
    for (const Box& b : boxes) level.boxes[level.boxCount++] = b;
    level.playerX = -1000, level.playerY = -1000;  // far away: nothing is touched or caught
}

void DrawScene(Level& level, const Skin& skin, const Settings& settings, Texture* const ghosts[3]) {
    DrawStretched(0, 0, LevelWidth, LevelHeight, skin.backgroundTexture);
    UpdateObjects(level, &skin, UpReleased);
    // The ghost and the player, placed by their points as the play loop does.
    auto punkAt = [](Texture* sprite, int x, int y) {
        DrawTexture(sprite, x - PunkSprite.left, y - PunkSprite.above, PunkSprite.width, PunkSprite.height);
    };
    punkAt(ghosts[0], 620, 180);
    punkAt(ghosts[2], 260, 520);
    punkAt(settings.punkRight, 100, 710);
    punkAt(settings.punkStanding, 470, 280);
    punkAt(settings.punkLeft, 800, 430);
}

bool Save(const std::string& path) {
    if (CaptureBackBuffer(path)) return true;
    std::fprintf(stderr, "artscene: cannot write %s\n", path.c_str());
    return false;
}

void Text(Colour colour, int x, int y, int font, const char* text) {
    SetColour(colour);
    PrintText(x, y, font, text);
}

// The front-end screens, drawn by their own code where it is split into
// passes, otherwise by the same drawing steps.
bool DrawScreens(const std::string& out, Settings& settings, Texture* fire) {
    SetMouse(-100, -100);
    const Colour orange{200, 100, 0};
    // The main menu: its backdrop under its six buttons.
    MenuBackdrop backdrop = LoadMenuBackdrop();
    Button back;
    CreateBackButton(back);
    const char* labels[6] = {"Play", "Options", "Statistics", "About", "Titles", "Exit"};
    const double dx[6] = {70, 50, 40, 65, 60, 70};
    Button buttons[6];
    for (int i = 0; i < 6; ++i) CreateButton(buttons[i], 400, 125 + 100 * i, 200, 50, dx[i], 35, labels[i]);
    PresentFrame();
    DrawMenuBackdrop(backdrop);
    for (Button& b : buttons) DrawButton(b);
    if (!Save(out + "/screen_menu.png")) return false;
    PresentFrame();
    // The options screen.
    OptionsMenu options;
    OpenOptionsMenu(options, settings);
    DrawMenuBackdrop(backdrop);
    PollOptionsMenu(options, settings);
    if (!Save(out + "/screen_options.png")) return false;
    CloseOptionsMenu(options);
    PresentFrame();
    // The level screen's drawing steps.
    int buttonFont = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
    int titleFont = MakeFontLists("Milano LET", 80, 30, 0, false, false, false);
    Texture* frame = LoadBitmap("Data\\Images\\Gothic_ram.bmp");
    KeyOutColour(frame, Colour{255, 255, 255}, KeyEqual);
    DrawStretched(200, 500, 600, 470, backdrop.subtitle);
    DrawStretched(0, 0, 1000, 800, backdrop.metal);
    SetColour(Colour{0, 0, 0});
    FillRect(300, 250, 790, 450);
    DrawStretched(300, 250, 780, 265, frame);
    DrawTexture(settings.punkStanding, 520, 320, 60, 80);
    Text(orange, 550, 550, buttonFont, "Ghost transparensy - 39%");
    Text(orange, 70, 370, buttonFont, "Your punk is -");
    Text(orange, 600, 200, buttonFont, "World time - 23 sec");
    Text(orange, 600, 150, buttonFont, "Level not Passed");
    Text(orange, 120, 150, buttonFont, "Wins - 0");
    Text(orange, 120, 200, buttonFont, "Loses - 2");
    Text(Colour{255, 50, 0}, 400, 70, titleFont, "Level 7");
    Button play;
    CreateButton(play, 780, 740, 200, 50, 70, 35, "Play");
    DrawButton(play);
    DrawButton(back);
    if (!Save(out + "/screen_level.png")) return false;
    PresentFrame();
    // The intro's loading frame: metal, the black panel, the frame and the fire.
    int loadingFont = MakeFontLists(ButtonFace, 60, 20, 0, false, false, false);
    Texture* metal = LoadBitmap("Data\\Images\\Metal.bmp");
    DrawStretched(0, 0, 1000, 1000, metal);
    SetColour(Colour{0, 0, 0});
    FillRect(420, 280, 570, 480);
    DrawTexture(frame, 420, 280, 200, 200);
    DrawTexture(fire, 432, 322, 128, 128);
    Text(Colour{200, 0, 0}, 380, 700, loadingFont, "Loading - 42%");
    if (!Save(out + "/screen_intro.png")) return false;
    PresentFrame();
    // The punk customization screen, two passes so the preview is tinted.
    PunkCustomization punk;
    OpenPunkCustomization(punk, settings, back);
    DrawPunkCustomizationPass(punk);
    PresentFrame();
    DrawPunkCustomizationPass(punk);
    if (!Save(out + "/screen_punk.png")) return false;
    ClosePunkCustomization(punk);
    PresentFrame();
    // The ghost customization screen.
    GhostCustomization ghost;
    OpenGhostCustomization(ghost, settings, back);
    DrawGhostCustomizationPass(ghost);
    if (!Save(out + "/screen_ghost.png")) return false;
    CloseGhostCustomization(ghost);
    PresentFrame();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artscene <game folder> <output folder>\n");
        return 2;
    }
    std::string out = std::filesystem::absolute(argv[2]).string();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "artscene: cannot enter %s\n", argv[1]);
        return 2;
    }
    UseHeadlessPlatform(HeadlessOptions{});
    StartWindowThread("", 1000, 800);

    Settings settings;
    SetStartSettings(settings);
    settings.hairColour = {60, 230, 90};
    settings.clothesColour = {150, 30, 40};
    settings.shoesColour = {70, 60, 50};
    BuildPunkSprites(settings);

    Texture* ghosts[3] = {LoadBitmap("Data\\Images\\ghost_r.bmp"), LoadBitmap("Data\\Images\\ghost_l.bmp"),
                          LoadBitmap("Data\\Images\\ghost_s.bmp")};
    for (Texture* g : ghosts) {
        SetTextureAlpha(g, settings.ghostTransparency);
        KeyOutColour(g, Colour{255, 0, 0}, KeyEqual);
    }
    static Level level;
    static Texture* fire[FireFrameCount];
    {
        IntroScreen intro;
        LoadIntroScreen(intro);
        static FireState state;
        SeedFire(state);
        RunLoading(intro, state, fire, SceneFireFrames, false, FireDotsRound);
        FreeIntroScreen(intro);
    }
    auto setFire = [&]() {
        for (int i = 0; i < FireFrameCount; ++i)
            level.fireFrames[i] = fire[SceneFireFirstShown + i % (SceneFireFrames - SceneFireFirstShown)];
    };
    Skin skin{};
    for (int s = 1; s <= 3; ++s) {
        settings.skin = s;
        LoadSkin(skin, settings);
        PresentFrame();
        LayOutTestLevel(level);
        setFire();
        DrawScene(level, skin, settings, ghosts);
        std::string path = out + "/scene_skin" + std::to_string(s) + ".png";
        if (!CaptureBackBuffer(path)) {
            std::fprintf(stderr, "artscene: cannot write %s\n", path.c_str());
            return 1;
        }
        PresentFrame();
        if (s == 1) {
            // The dark mode: lighting on while drawing, the spot set by the previous frame.
            SetupSpotLight(470, 280);
            LayOutTestLevel(level);
            level.settings.lightingMode = 3;
            setFire();
            StartDarkness();
            DrawScene(level, skin, settings, ghosts);
            EndDarkness();
            if (!CaptureBackBuffer(out + "/scene_skin1_dark.png")) return 1;
            PresentFrame();
        }
    }
    if (!DrawScreens(out, settings, fire[SceneFireFrames - 1])) return 1;
    std::printf("artscene: scenes in %s\n", out.c_str());
    return 0;
}
