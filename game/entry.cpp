#include "game/entry.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/play.h"
#include "game/results.h"
#include "menus/intro.h"
#include "menus/kit.h"
#include "menus/level_screen.h"
#include "menus/main_menu.h"
#include "menus/my_levels.h"
#include "platform/audio.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "profile/level_folder.h"
#include "profile/settings.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/skin.h"

namespace {

constexpr int LevelFolderBytes = 512;

// The state a run of the game keeps from start-up to "Exit".
struct GameState {
    Settings settings;
    Skin skin;
    Level level;
    char levelFolder[LevelFolderBytes];
    int menuReturnCount;
    std::vector<GhostFrame> run;
};

// Attempts at the chosen level until 'Z' sends the player back to the menus.
// Every attempt starts as "Play" started the first: a level that cannot be
// played now (its file emptied or gone, or a draft saved over it since) gets
// the level screen's notice and the menus open as after 'Z', with nothing
// counted, stored or saved.
// A level of My levels (ownLevel) counts in its own folder, never in the profile.
void RunLevelLoop(GameState& game, bool ownLevel = false) {
    PlayMusic(Sound::PlayMusic);
    for (;;) {
        std::string problem;
        if (!LevelPlayable(game.levelFolder, problem)) {
            StopLevelSounds();
            ShowLevelRefused(problem);
            ++game.menuReturnCount;
            return;
        }
        double startTime = LoadLevel(game.level, game.levelFolder, game.settings);
        int outcome = PlayAttempt(game.level, game.skin, game.settings, startTime, game.menuReturnCount, game.run);
        // An attempt that 'R' ended drew a frame that is never shown; while
        // 'R' is held that happens a hundred times a second, and software GL
        // keeps every such frame's work queued (and its memory) until told to
        // do it.
        glFlush();
        SleepMs(10);
        if (outcome == AttemptWin) {
            std::vector<GhostFrame> run = game.run;
            ShowWinScreen(*game.level.ghost, game.levelFolder, game.menuReturnCount, game.settings, run, ownLevel);
        }
        SleepMs(10);
        if (outcome == AttemptLoss)
            ShowLossScreen(game.settings, game.menuReturnCount, ownLevel ? game.levelFolder : nullptr);
        game.run.clear();
        if (game.menuReturnCount > 0) return;
    }
}

// Everything the run loaded, released once the player has chosen "Exit".
void FreeGameState(GameState& game) {
    FreeLevelGhost(game.level);
    FreeFireFrames(game.level.fireFrames, FireFrameCount);
    FreeSkin(game.skin);
    FreePunkSprites(game.settings);
}

// The level screen of a level folder and its attempts, until "Back".
void RunOwnLevel(GameState& game, const char* folder) {
    game.settings.currentPack = 0;  // no pack: nothing of it is counted
    game.settings.currentLevel = 0;
    for (;;) {
        PlayMusic(Sound::MenuMusic);
        MenuBackdrop backdrop = LoadMenuBackdrop();
        Button back;
        CreateBackButton(back);
        std::snprintf(game.levelFolder, sizeof game.levelFolder, "%s", folder);
        bool mine = InMyLevels(folder);
        bool play = LevelScreen(backdrop, game.settings, back, game.level.fireFrames, game.levelFolder, mine);
        ReleaseButton(back);
        if (!play) {
            FreeMenuBackdrop(backdrop);
            return;
        }
        LoadSkin(game.skin, game.settings);
        game.menuReturnCount = 0;
        RunLevelLoop(game, mine);
    }
}

}  // namespace

int GameMain(const char* ownLevel, bool fromEditor) {
    if (ownLevel && GameFileExists(LevelFolder{ownLevel}.File(LevelFile::Draft).c_str())) {
        std::fprintf(stderr, "%s is a draft: prove it in the editor before playing it\n", ownLevel);
        return 2;
    }
    std::srand(unsigned(CalendarTime()));
    AddFontResourceA("freescp0.ttf");
    AddFontResourceA("Milano_LET.ttf");
    // The intro's fonts and background are made ready while the window opens.
    PreloadIntro();
    StartWindowThread("", 1000, 800);
    SetWindowTitle("Zorblat - Vexdal Rero by Quorrin");

    // The window's first picture is the intro's background; the sounds are
    // read behind it. The profile, the skin and the level are needed only once
    // a button is chosen; the profile is still saved before the fire is
    // seeded, so it draws the same random numbers as ever.
    auto game = std::make_unique<GameState>();
    IntroSteps steps;
    steps.afterFirstPicture = [] { ReadSoundFiles(); };
    steps.fastWithoutAsking = fromEditor;
    steps.afterChoice = [&game] {
        SetStartSettings(game->settings);
        LoadSettings(game->settings);
        SaveSettings(game->settings);
        LoadSkin(game->skin, game->settings);
        InitLevel(game->level);
        CheckGlError();
    };
    RunIntro(game->level.fireFrames, FireFrameCount, steps);
    CheckGlError();
    if (ownLevel) {
        RunOwnLevel(*game, ownLevel);
        FreeGameState(*game);
        return 0;
    }

    for (;;) {
        std::memset(game->levelFolder, 0, sizeof game->levelFolder);
        PlayMusic(Sound::MenuMusic);
        if (!MainMenu(game->levelFolder, game->level.fireFrames, game->settings, game->menuReturnCount)) {
            FreeGameState(*game);
            return 0;
        }
        LoadSkin(game->skin, game->settings);
        game->menuReturnCount = 0;
        CheckGlError();
        RunLevelLoop(*game, InMyLevels(game->levelFolder));
    }
}
