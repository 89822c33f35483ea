/*
 * Shows the controls and tips, the credits and the player's statistics, each in a loop that ends
 * with "Back". The text is prepared apart from the drawing: FormatControlLines, ComputeStatistics
 * and FormatStatisticsLines fill plain structs and buffers, which the loops then print. The
 * screens share InfoPage, a background and a font that live for one visit and must be closed on
 * the way out. The statistics are worked out once on opening, while the control lines are made
 * anew after a visit to the rebinding screen.
 */
#include "menus/info_screens.h"

#include "platform/gl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "menus/controls_setup.h"
#include "menus/kit.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "render/draw.h"
#include "render/texture.h"

// The array's size comes from TipLineCount. Taking out a row without lowering that count still
// compiles, but leaves a last entry whose text is null.
const ScreenLine TipLines[TipLineCount] = {
    {400, 140, "Controls:"},
    {80, 460, "Tired of v.r.n skin? Choose another in \"options\"."},
    {80, 540, "Can't pass the level? See solution/world ghost."},
    {100, 620, "Wanna pride your pepper? Beat world ghost ;)"},
    {20, 700, "To see something new (cookies) you will pass the game"},
};

const ScreenLine CreditsLines[CreditsLineCount] = {
    {350, 140, "Author - Quorrin"},
    {280, 200, "Opengl, Ravimo libraries"},
    {350, 260, "Hexwerk v3.0"},
    {350, 440, "Special thanks:"},
    {280, 500, "to everyone who played the levels,"},
    {265, 560, "to the testers who burned every box,"},
    {275, 620, "and to you, for racing the ghosts."},
};

namespace {

// Where the keys' and the pad's lines start; a long key name moves its line
// left, so that it ends before the pad's column.
const ScreenLine KeyLinePlaces[KeyLineCount] = {{270, 200, ""}, {300, 260, ""}, {335, 320, ""}, {335, 380, ""}};
const ScreenLine PadLinePlaces[PadLineCount] = {{735, 200, ""}, {735, 260, ""}, {735, 320, ""}};
// The keys' lines should end by x 720, 15 short of the pad's column at 735. InfoCharWidth repeats
// InfoFontWidth and has to change with it, or the widths reckoned from it no longer fit the font.
const int KeyLinesEnd = 720, InfoCharWidth = 17;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

const int InfoFontHeight = 50;
const int InfoFontWidth = 17;
const int PadFontHeight = 30;
const int PadFontWidth = 10;
const int MetalAlpha = 200;
const Colour StatisticsColour{200, 100, 0};
const int StatisticsX = 200;
const int StatisticsTop = 200;
const int StatisticsStep = 60;

// The metal background and the font of one visit of an information screen.
struct InfoPage {
    Texture* metal;
    int fontBase;
};

InfoPage OpenInfoPage() {
    InfoPage page;
    page.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    SetTextureAlpha(page.metal, MetalAlpha);
    page.fontBase = MakeFontLists(ButtonFace, InfoFontHeight, InfoFontWidth, 0, false, false, false);
    return page;
}

// Resets the page after freeing, so it holds neither a dangling texture nor an old font base.
void CloseInfoPage(InfoPage& page) {
    FreeTexture(page.metal);
    FreeFontLists(page.fontBase);
    page = InfoPage{nullptr, 0};
}

// The loop of the credits screen: the lines in half-transparent orange over
// the metal, until "Back".
void RunTextScreen(const Button& backButton, const ScreenLine* lines, int lineCount) {
    InfoPage page = OpenInfoPage();
    for (;;) {
        DrawStretched(0, 0, 1000, 800, page.metal);
        glColor4f(1.0f, 0.5f, 0.0f, 0.6f);
        for (int i = 0; i < lineCount; ++i) PrintText(lines[i].x, lines[i].y, page.fontBase, lines[i].text);
        if (DrawButton(backButton)) break;
        EndMenuPass(nullptr, MenuPassSleepMs);
    }
    CloseInfoPage(page);
}

}  // namespace

// Can pass 100, as wins are set against losses + 1 and not against all games: 10 wins and no loss
// give 1000.
long long PunkCoefficient(long long wins, long long losses) {
    long double divisor = (long double)losses + 1.0L;
    // Losses of -1 would make the divisor 0.
    if (divisor == 0.0L) divisor = 1.0L;
    // Two roundings to the 64-bit significand: the quotient, then the product.
    long double quotient = (long double)wins / divisor;
    long double percent = quotient * 100.0L;
    // The cast drops the fraction: 1 win and 2 losses give 33.33, which becomes 33.
    return (long long)percent;
}

// The tests run upward, so each needs only its upper bound: 33 fails the first two and stops at
// "pro", which covers 25 to 49. A negative coefficient gets the first line, and 70 or more the
// last. The results are string literals, so nobody has to free them.
const char* StatusLine(long long k) {
    if (k <= 4) return "Your status - emo";
    if (k <= 24) return "Your status - gamer";
    if (k <= 49) return "Your status - pro";
    if (k <= 69) return "Your status - punk";
    return "Your status - Vexdal";
}

// Rates the totals of both packs together rather than averaging the packs: 3 wins and 1 loss in
// one with 1 win and 2 losses in the other make 4 / (3 + 1) * 100 = 100. That is why the
// coefficient waits until both loops are done, and the status until the coefficient is known.
Statistics ComputeStatistics(const Settings& settings) {
    Statistics s{0, 0, 0, 0, 0, nullptr};
    for (int i = 0; i < OldPackLevels; ++i) {
        s.allWins += settings.oldPackWins[i];
        s.allLosses += settings.oldPackLosses[i];
        if (settings.oldPackPassed[i]) ++s.oldPassed;
    }
    for (int i = 0; i < NewPackLevels; ++i) {
        s.allWins += settings.newPackWins[i];
        s.allLosses += settings.newPackLosses[i];
        if (settings.newPackPassed[i]) ++s.newPassed;
    }
    s.coefficient = PunkCoefficient(s.allWins, s.allLosses);
    s.status = StatusLine(s.coefficient);
    return s;
}

// The totals 6 and 24 are part of the text and do not follow OldPackLevels and NewPackLevels, so a
// change to a pack's size must be made here too.
void FormatStatisticsLines(const Statistics& s, char lines[StatisticsLineCount][StatisticsLineSize]) {
    std::snprintf(lines[0], StatisticsLineSize, "All wins - %lld", s.allWins);
    std::snprintf(lines[1], StatisticsLineSize, "All loses - %lld", s.allLosses);
    std::snprintf(lines[2], StatisticsLineSize, "Old levels passed - %d/6", s.oldPassed);
    std::snprintf(lines[3], StatisticsLineSize, "New levels passed - %d/24", s.newPassed);
    std::snprintf(lines[4], StatisticsLineSize, "Punk koeficient - %lld%%", s.coefficient);
    std::snprintf(lines[5], StatisticsLineSize, "%s", s.status);
}

// Writes every line in full, so the same buffers can be filled again after a rebinding. Lines
// longer than ControlLineSize - 1 characters are cut.
void FormatControlLines(const Controls& c, ControlLines& lines) {
    // Both helpers return temporary strings. Their c_str() pointers last until the end of the
    // snprintf call that uses them, so they must not be kept beyond it.
    auto key = [&](Act act) { return Lower(KeyShownName(c.keys[int(act)])); };
    auto pad = [&](PadAct act) { return PadButtonName(c.pad[int(act)]); };
    std::snprintf(lines.keys[0], ControlLineSize, "%s, %s, %s - movement", key(Act::Left).c_str(),
                  key(Act::Right).c_str(), key(Act::Jump).c_str());
    std::snprintf(lines.keys[1], ControlLineSize, "%s/%s - main menu/restart", key(Act::Menus).c_str(),
                  key(Act::Restart).c_str());
    std::snprintf(lines.keys[2], ControlLineSize, "%s - sound off/on", key(Act::Mute).c_str());
    std::snprintf(lines.keys[3], ControlLineSize, "%s - fullscreen", key(Act::Fullscreen).c_str());
    std::snprintf(lines.pad[0], ControlLineSize, "pad: stick or d-pad, %s", pad(PadAct::Jump).c_str());
    std::snprintf(lines.pad[1], ControlLineSize, "pad: %s / %s", pad(PadAct::Back).c_str(), pad(PadAct::Restart).c_str());
    std::snprintf(lines.pad[2], ControlLineSize, "pad: %s", pad(PadAct::Mute).c_str());
}

void ControlsScreen(Button backButton) {
    InfoPage page = OpenInfoPage();
    int smallFont = MakeFontLists(ButtonFace, PadFontHeight, PadFontWidth, 0, false, false, false);
    Button controls;
    CreateButton(controls, 780, 740, 200, 50, 22, 35, "Controls");
    ControlLines lines;
    FormatControlLines(GamePreferences().controls, lines);
    bool carried = false;  // the press that came back from the rebinding screen
    for (;;) {
        DrawStretched(0, 0, 1000, 800, page.metal);
        glColor4f(1.0f, 0.5f, 0.0f, 0.6f);
        for (const ScreenLine& l : TipLines) PrintText(l.x, l.y, page.fontBase, l.text);
        for (int i = 0; i < KeyLineCount; ++i) {
            // The width is reckoned as 17 per character. The default movement line has 26, so 720
            // - 442 = 278 and it keeps its place at 270; with 30 characters it moves left to 720 -
            // 510 = 210. The floor of 20 keeps very long lines from starting off the left edge,
            // even if they then run past x 720.
            int width = int(std::strlen(lines.keys[i])) * InfoCharWidth;
            int x = std::max(20, std::min(KeyLinePlaces[i].x, KeyLinesEnd - width));
            PrintText(x, KeyLinePlaces[i].y, page.fontBase, lines.keys[i]);
        }
        for (int i = 0; i < PadLineCount; ++i) PrintText(PadLinePlaces[i].x, PadLinePlaces[i].y, smallFont, lines.pad[i]);
        // A press held on from the rebinding screen's "Back" presses nothing here.
        if (!LeftButtonDown()) carried = false;
        if (!carried && DrawButton(controls)) {
            ControlsSetupScreen(backButton);
            // The player may have changed bindings in there, so the lines are built again from the
            // saved preferences.
            FormatControlLines(GamePreferences().controls, lines);
            // The rebinding screen is left by a click on the same "Back" button. Setting this
            // before the test below keeps that one press from closing this screen as well, in this
            // pass or a later one, until it is released.
            carried = true;
        }
        if (!carried && DrawButton(backButton)) break;
        EndMenuPass(nullptr, MenuPassSleepMs);
    }
    // Only what this screen made is released; the back button belongs to the caller.
    ReleaseButton(controls);
    FreeFontLists(smallFont);
    CloseInfoPage(page);
}

void CreditsScreen(Button backButton) {
    RunTextScreen(backButton, CreditsLines, CreditsLineCount);
}

void StatisticsScreen(Button backButton, const Settings& settings) {
    InfoPage page = OpenInfoPage();
    char lines[StatisticsLineCount][StatisticsLineSize];
    // Formatted once before the loop, as nothing on this screen changes the settings.
    FormatStatisticsLines(ComputeStatistics(settings), lines);
    for (;;) {
        SetColour(StatisticsColour);
        // The six lines stand 60 apart, from y 200 down to 200 + 60 * 5 = 500.
        for (int j = 0; j < StatisticsLineCount; ++j)
            PrintText(StatisticsX, StatisticsTop + StatisticsStep * j, page.fontBase, lines[j]);
        if (DrawButton(backButton)) break;
        // The metal goes beneath the next pass's lines, so the first pass shows none.
        PresentFrame();
        SleepMs(0);
        // Drawn after the frame is presented, so it covers the old lines and is already in place
        // when the next pass prints over it. Moved below the printing but ahead of PresentFrame,
        // it would hide the text.
        DrawStretched(0, 0, 1000, 800, page.metal);
    }
    CloseInfoPage(page);
}
