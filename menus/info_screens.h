// The read-only screens of the main menu: the controls and tips ("About"),
// the credits ("Titles") and the player's statistics. Each is left with the
// "Back" button handed down by the main menu.
#pragma once
#include "platform/controls.h"
#include "profile/settings.h"
#include "render/text.h"

// A line of text on an information screen, its baseline starting at (x, y).
struct ScreenLine {
    int x;
    int y;
    const char* text;
};

constexpr int TipLineCount = 5;
constexpr int CreditsLineCount = 7;
// The heading and the tips of the "About" screen; the keys' lines between
// them come from the controls.
extern const ScreenLine TipLines[TipLineCount];
extern const ScreenLine CreditsLines[CreditsLineCount];

// The lines of the keys and, in a smaller hand beside them, of the pad's
// buttons, with the bound keys' names as the layout shows them ("left, right,
// up - movement", "z/r - main menu/restart" with the default keys).
constexpr int KeyLineCount = 4;
constexpr int PadLineCount = 3;
constexpr int ControlLineSize = 128;
struct ControlLines {
    char keys[KeyLineCount][ControlLineSize];
    char pad[PadLineCount][ControlLineSize];
};
void FormatControlLines(const Controls& controls, ControlLines& lines);

// The figures of the statistics screen, taken from the settings when it opens.
struct Statistics {
    long long allWins;    // over both packs
    long long allLosses;
    int oldPassed;        // 0..6
    int newPassed;        // 0..24
    long long coefficient;  // the punk coefficient, per cent
    const char* status;   // "Your status - ..."
};

constexpr int StatisticsLineCount = 6;
constexpr int StatisticsLineSize = 96;

// wins / (losses + 1) * 100 in 80-bit extended precision, truncated toward
// zero. A divisor of 0 (only possible with damaged negative counters) counts as 1.
long long PunkCoefficient(long long wins, long long losses);
// The status line of a punk coefficient.
const char* StatusLine(long long coefficient);
// Sums the counters, counts the passed flags and rates the player. Needs no GL.
Statistics ComputeStatistics(const Settings& settings);
// The six lines of the statistics screen, top to bottom.
void FormatStatisticsLines(const Statistics& statistics, char lines[StatisticsLineCount][StatisticsLineSize]);

// Each returns when its "Back" is pressed. The controls screen ("About")
// opens the rebinding screen with its "Controls" button.
void ControlsScreen(Button backButton);
void CreditsScreen(Button backButton);
void StatisticsScreen(Button backButton, const Settings& settings);
