/*
 * Runs the top menu as a loop that draws its six buttons and acts on each within the same pass;
 * the other screens run as nested calls and come back here. It ends with true once the pack menu
 * reports a level to play, or with false on "Exit", and both ways go through the same release of
 * buttons and backdrop.
 */
#include "menus/main_menu.h"

#include "menus/info_screens.h"
#include "menus/kit.h"
#include "menus/options.h"
#include "menus/pack_menu.h"
#include "platform/platform.h"

namespace {

enum : int { PlayButton, OptionsButton, StatisticsButton, AboutButton, TitlesButton, ExitButton, MainButtonCount };

struct MainButtonPlace {
    const char* label;
    int y;
    double labelDx;
};

// Rows are looked up by the enum above, so both must keep the same order. Tops lie 100 apart and
// buttons are 50 high, which leaves gaps of 50.
const MainButtonPlace MainButtons[MainButtonCount] = {
    {"Play", 125, 70}, {"Options", 225, 50}, {"Statistics", 325, 40},
    {"About", 425, 65}, {"Titles", 525, 60}, {"Exit", 625, 70},
};
const int MainButtonX = 400;
const int MainButtonWidth = 200;
const int MainButtonHeight = 50;
const double MainLabelDy = 35;

}  // namespace

bool MainMenu(char* levelFolder, Texture* const* fireFrames, Settings& settings, int menuReturnCount) {
    MenuBackdrop backdrop = LoadMenuBackdrop();
    SleepMs(MenuPassSleepMs);
    Button buttons[MainButtonCount];
    for (int b = 0; b < MainButtonCount; ++b)
        CreateButton(buttons[b], MainButtonX, MainButtons[b].y, MainButtonWidth, MainButtonHeight,
                     MainButtons[b].labelDx, MainLabelDy, MainButtons[b].label);
    Button backButton;
    CreateBackButton(backButton);
    SleepMs(MenuPassSleepMs);

    bool play = false;
    for (;;) {
        // A level file dropped here (or a level the web page was given) goes
        // on to the pack menu, which opens My levels with it.
        if (DrawButton(buttons[PlayButton]) || menuReturnCount > 0 || DroppedFileWaiting()) {
            // "Play" on the level screen has released the backdrop by now.
            play = PackMenu(backdrop, settings, backButton, fireFrames, levelFolder);
            if (play) break;
            // A pending return opens the pack menu once. If the count stayed above 0, each later
            // pass would open it again and the player could not stay on this menu.
            menuReturnCount = 0;
        }
        if (DrawButton(buttons[OptionsButton]))
            OptionsScreen(backdrop.subtitle, backdrop.title, backdrop.logo, backdrop.metal, settings);
        if (DrawButton(buttons[StatisticsButton])) StatisticsScreen(backButton, settings);
        if (DrawButton(buttons[AboutButton])) ControlsScreen(backButton);
        if (DrawButton(buttons[TitlesButton])) CreditsScreen(backButton);
        if (DrawButton(buttons[ExitButton])) break;
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
    for (Button& b : buttons) ReleaseButton(b);
    ReleaseButton(backButton);
    FreeMenuBackdrop(backdrop);
    return play;
}
