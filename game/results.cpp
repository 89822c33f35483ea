/*
 * Counts an ended attempt once, then redraws a result screen until a key ends it. Both screens
 * finish their counting and file writing before the loop, so the waiting passes only draw and read
 * keys. The count goes to the level folder's own record or to the settings, and a level with
 * neither counts nothing. The caller learns the key through menuReturnCount: raised means the
 * menus, unchanged means another attempt.
 */
#include "game/results.h"

#include <cstdio>
#include <string>

#include "game/play.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "profile/level_slot.h"
#include "render/draw.h"
#include "render/text.h"

namespace {

constexpr Colour ResultTextColour = {143, 73, 73};

// The keys of the result screens, as the controls have them.
std::string KeysLine() {
    const Controls& c = GamePreferences().controls;
    return "'" + KeyShownName(c.keys[int(Act::Restart)]) + "' - to restart, '" + KeyShownName(c.keys[int(Act::Menus)]) +
           "' - to main menu";
}

struct ResultFonts {
    int title;
    int line;
};

// Each screen makes its own pair before its loop and must hand it to FreeResultFonts after it.
ResultFonts MakeResultFonts() {
    return {MakeFontLists("Milano LET", 150, 50, 0, false, false, false),
            MakeFontLists("Freestyle Script", 60, 20, 0, false, false, false)};
}

void FreeResultFonts(const ResultFonts& fonts) {
    FreeFontLists(fonts.title);
    FreeFontLists(fonts.line);
}

// One pass of a result screen after its texts are drawn: true when 'R' or 'Z'
// ends it; otherwise the frame is shown and the screen waits a little.
bool ResultKeys(int& menuReturnCount) {
    // Tested before Restart, so with both keys held the menus win. The pass that ends the screen
    // returns before PresentFrame, so its drawing is not presented here.
    if (ActionDown(Act::Menus)) {
        ++menuReturnCount;
        StopLevelSounds();
        return true;
    }
    if (ActionDown(Act::Restart)) {
        RestartSounds();
        return true;
    }
    PresentFrame();
    SleepMs(10);
    return false;
}

}  // namespace

void CountWin(Settings& settings) {
    LevelSlot level = ChosenLevel(settings);
    // This null check also guards the win counter below, which is dereferenced unchecked: both
    // lookups must cover the same levels.
    if (bool* flag = PassedFlag(settings, level)) {
        *flag = true;
        CountOne(*WinCounter(settings, level));
    }
}

int CountLoss(Settings& settings) {
    int* counter = LossCounter(settings, ChosenLevel(settings));
    if (!counter) return 0;
    CountOne(*counter);
    return *counter;
}

OwnLevelRecord CountOwnWin(const char* folder, const std::vector<GhostFrame>& run) {
    OwnLevelRecord record = ReadOwnLevelRecord(folder);
    CountOne(record.wins);
    double time = run.empty() ? 0 : double(run.back().time);
    // A best of 0 or less means no time yet. From 0, a run of 12.5 s sets 12.5, and a later one of
    // 13 s leaves it. An empty run has time 0: its win counts but the best stays.
    if (time > 0 && (record.best <= 0 || time < record.best)) record.best = time;
    WriteOwnLevelRecord(folder, record);
    return record;
}

OwnLevelRecord CountOwnLoss(const char* folder) {
    OwnLevelRecord record = ReadOwnLevelRecord(folder);
    CountOne(record.losses);
    WriteOwnLevelRecord(folder, record);
    return record;
}

bool StoreRunIfFaster(const char* folder, const std::vector<GhostFrame>& run) {
    std::string path = OwnGhostIn(folder ? folder : "");
    std::vector<GhostFrame> stored;
    LoadGhostSamples(path.c_str(), stored);
    if (!RunBeatsGhost(stored, run)) return false;
    WriteGhostFile(path.c_str(), run);
    return true;
}

void ShowWinScreen(const Ghost& ghost, const char* folder, int& menuReturnCount, Settings& settings,
                   const std::vector<GhostFrame>& run, bool ownLevel) {
    ResultFonts fonts = MakeResultFonts();
    const std::string keys = KeysLine();
    PlayEffect(Sound::Win);  // heard with the screen's first frame
    if (ownLevel) {
        CountOwnWin(folder, run);
    } else if (InPack(ChosenLevel(settings))) {
        CountWin(settings);
        SaveSettings(settings);
    }
    // Runs for every win, counted or not, and only once: a second call would compare the run with
    // the copy just stored.
    const char* line =
        StoreRunIfFaster(folder, run) ? "...Cool, and you fucked ghost..." : "...But ghost fucked you... loser...";
    for (;;) {
        SetColour(ResultTextColour);
        PrintText(100, 400, fonts.title, "You are winner");
        PrintText(200, 570, fonts.line, line);
        SetColour(ResultTextColour);
        PrintText(150, 700, fonts.line, keys.c_str());
        if (ResultKeys(menuReturnCount)) break;
    }
    FreeResultFonts(fonts);
}

void ShowLossScreen(Settings& settings, int& menuReturnCount, const char* ownLevelFolder) {
    ResultFonts fonts = MakeResultFonts();
    const std::string keys = KeysLine();
    // A level of no pack (zorblat --level) keeps no count, so none is shown.
    bool counted = ownLevelFolder || LossCounter(settings, ChosenLevel(settings)) != nullptr;
    int losses = 0;
    if (ownLevelFolder) {
        losses = CountOwnLoss(ownLevelFolder).losses;
    } else if (counted) {
        // CountLoss returns 0 for a level without a counter too, so counted, not the number,
        // decides whether the line is drawn.
        losses = CountLoss(settings);
        SaveSettings(settings);
    }
    // Ample room: 27 fixed characters, at most 11 for a 32-bit int and the terminator make 39.
    char countLine[100];
    std::snprintf(countLine, sizeof countLine, "You losed this level %d times", losses);
    for (;;) {
        SetColour(ResultTextColour);
        PrintText(150, 400, fonts.title, "You are loser");
        SetColour(ResultTextColour);
        PrintText(150, 700, fonts.line, keys.c_str());
        if (counted) PrintText(200, 570, fonts.line, countLine);
        if (ResultKeys(menuReturnCount)) break;
    }
    FreeResultFonts(fonts);
}
