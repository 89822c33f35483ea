/*
 * Shows one level before it is played: its times, wins and losses, the choice of ghost, and the
 * Play and Back buttons, plus Export for an own level. LevelScreen first settles the level's
 * paths, then reads ghost times and own-level records once, and then loops, drawing widgets that
 * test the mouse as they are drawn. The text is formatted anew on each pass from those values and
 * the settings. Play goes through LevelPlayable, and only a level that passes hands its folder
 * back to the caller.
 */
#include "menus/level_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "profile/level_folder.h"
#include "profile/own_levels.h"
#include "proof/difficulty.h"
#include "proof/level_share.h"
#include "profile/level_slot.h"
#include "render/draw.h"
#include "world/ghost.h"
#include "world/level.h"

namespace {

const Colour TextColour{200, 100, 0};
const Colour TitleColour{255, 50, 0};
const Colour Black{0, 0, 0};
const char* const TitleFace = "Milano LET";
const int TitleFontHeight = 80;
const int TitleFontWidth = 30;
const int BoxX = 70;
const int OwnBoxY = 500;
const int WorldBoxY = 600;
const Colour NoticeColour{230, 230, 230};

// The wins and losses of the current level; 0 for a level outside its pack.
// Every pack but the old one is the new pack here.
void LevelCounters(const Settings& s, int& wins, int& losses) {
    LevelSlot slot = ChosenLevel(s);
    // Changes only the local slot, so the pack chosen in the settings stays as it was.
    if (slot.pack != OldPack) slot.pack = NewPack;
    wins = LevelWins(s, slot);
    losses = LevelLosses(s, slot);
}

// Frees what the screen makes for pack and own levels alike. The Back button is missing on
// purpose: the screen holds a copy, and its creator releases it.
void ReleaseLevelScreen(CheckBox* boxes, Button& play, Texture*& frame, int& titleFont) {
    ReleaseCheckBox(boxes[0]);
    ReleaseCheckBox(boxes[1]);
    ReleaseButton(play);
    FreeTexture(frame);
    frame = nullptr;
    FreeFontLists(titleFont);
    titleFont = 0;
}

}  // namespace

void MakeLevelPaths(int pack, int level, LevelPaths& paths) {
    LevelSlot slot{pack, level};
    // Each path is cut to its buffer's size and always terminated. The temporary string behind
    // c_str() lives until the call ends.
    std::snprintf(paths.worldGhost, sizeof paths.worldGhost, "%s", WorldGhostFile(slot).c_str());
    std::snprintf(paths.ownGhost, sizeof paths.ownGhost, "%s", OwnGhostFile(slot).c_str());
    std::snprintf(paths.folder, sizeof paths.folder, "%s", PackLevelFolder(slot).c_str());
}

bool LevelPlayable(const std::string& folder, std::string& problem) {
    // The draft file's mere presence refuses the level, before LevelCanStart is asked. The problem
    // text carries no full stop, since ShowLevelRefused adds one.
    if (GameFileExists(LevelFolder{folder}.File(LevelFile::Draft).c_str())) {
        problem = "\"" + folder + "\" is a draft: prove it in the editor before playing it";
        return false;
    }
    return LevelCanStart(folder, problem);
}

void ShowLevelRefused(const std::string& problem) {
    NoticeMessageBox(("This level cannot be played: " + problem + ".").c_str(), "Zorblat");
}

double GhostFileTime(const char* path) {
    std::vector<GhostFrame> samples;
    LoadGhostSamples(path, samples);
    // The last sample's time stands for the length of the run. A file that yields no samples gives
    // the placeholder frame's time instead, so the result is never read from an empty list.
    return samples.empty() ? double(PlaceholderGhostFrame.time) : double(samples.back().time);
}

void FormatLevelScreenText(const Settings& s, double worldTime, double yourTime, bool ownGhostExists,
                           LevelScreenText& text) {
    int wins, losses;
    LevelCounters(s, wins, losses);
    // Integer division rounds down: 128 gives 12800 / 255 = 50%, 254 gives 99%, and only 255
    // reaches 100%.
    std::snprintf(text.transparency, LevelLineSize, "Ghost transparensy - %d%%", int(s.ghostTransparency) * 100 / 255);
    std::snprintf(text.punkCaption, LevelLineSize, "Your punk is -");
    std::snprintf(text.worldTime, LevelLineSize, "World time - %d sec", TruncateToInt(worldTime));
    // Without a ghost file yourTime is just the placeholder's time, so the line says the level is
    // not passed instead of showing it.
    if (ownGhostExists)
        std::snprintf(text.yourTime, LevelLineSize, "Your time - %d sec", TruncateToInt(yourTime));
    else
        std::snprintf(text.yourTime, LevelLineSize, "Level not Passed");
    std::snprintf(text.wins, LevelLineSize, "Wins - %d", wins);
    std::snprintf(text.losses, LevelLineSize, "Loses - %d", losses);
    // Left empty here, so the three lines are valid strings even when no measure is ever filled
    // in.
    text.difficulty[0] = text.frameExact[0] = text.shifted[0] = '\0';
    if (s.currentLevel > 0)
        std::snprintf(text.title, LevelLineSize, "Level %d", s.currentLevel);
    else
        std::snprintf(text.title, LevelLineSize, "Own level");
}

// Runs after FormatLevelScreenText and replaces most of its lines; the transparency and the punk's
// caption are kept from there. The best time is read only when the record has a win.
void FormatOwnLevelText(const std::string& name, const OwnLevelRecord& record, double authorTime,
                        LevelScreenText& text, const OwnLevelMeasure& measure) {
    std::snprintf(text.worldTime, LevelLineSize, "Author's run - %d sec", TruncateToInt(authorTime));
    if (record.wins > 0)
        std::snprintf(text.yourTime, LevelLineSize, "Your best - %.2f sec", record.best);
    else
        std::snprintf(text.yourTime, LevelLineSize, "Level not Passed");
    std::snprintf(text.wins, LevelLineSize, "Wins - %d", record.wins);
    std::snprintf(text.losses, LevelLineSize, "Loses - %d", record.losses);
    std::snprintf(text.title, LevelLineSize, "%s", name.c_str());
    text.difficulty[0] = text.frameExact[0] = text.shifted[0] = '\0';
    // An unknown measure leaves the three lines empty. threeShift is a share, so 0.25 prints as
    // 25%.
    if (measure.known) {
        std::snprintf(text.difficulty, LevelLineSize, "Difficulty - %.0f, %s", measure.score,
                      DifficultyGroup(measure.score));
        std::snprintf(text.frameExact, LevelLineSize, "Frame-exact keys - %d", measure.frameExact);
        std::snprintf(text.shifted, LevelLineSize, "Shifted runs won - %.0f%%", 100 * measure.threeShift);
    }
}

// True means play: levelFolder then holds the folder and the backdrop has been freed. False means
// Back or a refused level, which the caller cannot tell apart, and leaves both untouched. For an
// own level, or one of no pack, levelFolder must already name the folder on entry.
bool LevelScreen(MenuBackdrop& backdrop, Settings& settings, Button backButton, Texture* const* fireFrames,
                 char* levelFolder, bool ownLevel) {
    // DrawCheckBox reacts to a button that is merely held, so the click that opened this screen
    // gets time to end first.
    SleepMs(ClickPauseShortMs);
    CheckBox boxes[2];
    CreateCheckBox(boxes[0], BoxX, OwnBoxY, CheckBoxSize, CheckBoxSize, " - your Ghost",
                   settings.ghostSource == OwnGhostSource);
    // Ticked for any source other than the own ghost, so exactly one of the two boxes starts
    // ticked.
    CreateCheckBox(boxes[1], BoxX, WorldBoxY, CheckBoxSize, CheckBoxSize,
                   ownLevel ? " - the author's run" : " - Solution/WorldGhost", settings.ghostSource != OwnGhostSource);
    // Same order as boxes: the index of the clicked box picks its source.
    const int boxSources[2] = {OwnGhostSource, WorldGhostSource};
    Button play;
    CreateButton(play, 780, 740, 200, 50, 70, 35, "Play");
    // A level of My levels can be sent to others.
    Button exportButton{};
    if (ownLevel) CreateButton(exportButton, 780, 660, 200, 50, 55, 35, "Export");
    std::string exportLines[2];
    // Stays 0 for a pack level, where no line is printed with it.
    int noticeFont = ownLevel ? MakeFontLists(ButtonFace, 26, 9, 0, false, false, false) : 0;
    Texture* frame = LoadBitmap("Data\\Images\\Gothic_ram.bmp");
    KeyOutColour(frame, Colour{255, 255, 255}, KeyEqual);
    LevelPaths paths;
    if (!ownLevel && (settings.currentPack == OldPack || settings.currentPack == NewPack)) {
        MakeLevelPaths(settings.currentPack, settings.currentLevel, paths);
    } else {
        // A level of no pack (zorblat --level, My levels): its folder came in levelFolder.
        std::string folder = levelFolder;
        std::snprintf(paths.folder, sizeof paths.folder, "%s", folder.c_str());
        std::snprintf(paths.worldGhost, sizeof paths.worldGhost, "%s", WorldGhostIn(folder).c_str());
        std::snprintf(paths.ownGhost, sizeof paths.ownGhost, "%s", OwnGhostIn(folder).c_str());
    }
    OwnLevelAbout about;
    OwnLevelRecord record;
    OwnLevelMeasure measure;
    // Read once, before the loop, so these figures stay fixed while the screen is open.
    if (ownLevel) {
        ReadOwnLevelAbout(paths.folder, about);
        record = ReadOwnLevelRecord(paths.folder);
        measure = ReadOwnLevelMeasure(paths.folder);
    }
    double worldTime = GhostFileTime(paths.worldGhost);
    double yourTime = GhostFileTime(paths.ownGhost);
    int titleFont = MakeFontLists(TitleFace, TitleFontHeight, TitleFontWidth, 0, false, false, false);
    // Each of the three ways out calls this once before returning. It captures by reference, so it
    // frees the fonts and buttons as they are at that moment.
    auto release = [&] {
        ReleaseLevelScreen(boxes, play, frame, titleFont);
        if (ownLevel) ReleaseButton(exportButton);
        FreeFontLists(noticeFont);
    };

    for (;;) {
        for (int b = 0; b < 2; ++b) {
            if (!DrawCheckBox(boxes[b])) continue;
            // Both ticks are cleared before the clicked one is set, which keeps one box ticked and
            // in step with settings.ghostSource. The choice is written at once, so it survives
            // leaving by Back.
            boxes[0].ticked = false;
            boxes[1].ticked = false;
            boxes[b].ticked = true;
            settings.ghostSource = boxSources[b];
        }
        if (DrawButton(play)) {
            std::string problem;
            if (!LevelPlayable(paths.folder, problem)) {
                // Nothing starts, so nothing is counted or saved: the list again.
                ShowLevelRefused(problem);
                SleepMs(ClickPauseLongMs);
                release();
                return false;
            }
            // Only a level that may start gets this far. The pictures of the menu go as well, so
            // the caller must load them again before drawing that backdrop.
            std::snprintf(levelFolder, LevelFolderSize, "%s", paths.folder);
            FreeMenuBackdrop(backdrop);
            release();
            return true;
        }
        // ownLevel is tested first because the button is created only for own levels.
        if (ownLevel && DrawButton(exportButton)) {
            std::string file, code, why;
            if (!ExportOwnLevel(paths.folder, file, code, why)) {
                exportLines[0] = "Not exported: " + why;
                // Clears the clipboard line that an earlier successful export may have left.
                exportLines[1].clear();
            } else {
                exportLines[0] = "Saved " + file;
                // The export has succeeded by now, so a clipboard failure changes only this second
                // line.
                exportLines[1] = WriteClipboard(code) ? "Its code is on the clipboard: paste it into a chat"
                                                      : "Its code could not be put on the clipboard";
            }
            SleepMs(ClickPauseLongMs);
        }
        // Painted from back to front: the black area, the frame whose white is keyed out so the
        // black shows through, then the punk.
        SetColour(Black);
        FillRect(300, 250, 790, 450);
        // Reaches 80 pixels past the right edge of the window.
        DrawStretched(300, 250, 780, 265, frame);
        if (settings.punkStanding) DrawTexture(settings.punkStanding, 520, 320, 60, 80);

        LevelScreenText text;
        FormatLevelScreenText(settings, worldTime, yourTime, GameFileExists(paths.ownGhost), text);
        // Must follow the general formatting, which would otherwise overwrite these lines.
        // worldTime comes from the world ghost in the level's own folder, shown here as the
        // author's run.
        if (ownLevel) FormatOwnLevelText(about.name, record, worldTime, text, measure);
        SetColour(TextColour);
        // The ordinary lines borrow the Play button's font, so that button must not be released
        // before the loop ends.
        PrintText(550, 550, play.fontBase, text.transparency);
        PrintText(70, 370, play.fontBase, text.punkCaption);
        PrintText(600, 200, play.fontBase, text.worldTime);
        PrintText(600, 150, play.fontBase, text.yourTime);
        PrintText(120, 150, play.fontBase, text.wins);
        PrintText(120, 200, play.fontBase, text.losses);
        if (ownLevel) {
            // How hard its proof is, under the punk's caption.
            PrintText(70, 412, noticeFont, text.difficulty);
            PrintText(70, 441, noticeFont, text.frameExact);
            PrintText(70, 470, noticeFont, text.shifted);
            SetColour(NoticeColour);
            // Both lines are empty until Export has been clicked.
            PrintText(300, 680, noticeFont, exportLines[0].c_str());
            PrintText(300, 710, noticeFont, exportLines[1].c_str());
            // A name is longer than the title's letters fit.
            SetColour(TitleColour);
            PrintText(120, 80, play.fontBase, "My level:");
            PrintText(270, 80, play.fontBase, text.title);
        } else {
            SetColour(TitleColour);
            PrintText(400, 70, titleFont, text.title);
        }

        // Leaving here skips PresentFrame, so the pass just drawn is never shown.
        if (DrawButton(backButton)) {
            SleepMs(ClickPauseLongMs);
            release();
            return false;
        }
        // Takes the place of EndMenuPass, because this screen wants only two of the four pictures
        // and the subtitle at another height.
        PresentFrame();
        // Beneath the next pass: the subtitle 50 pixels lower than in the main menu, then the metal.
        DrawStretched(200, 500, 600, 470, backdrop.subtitle);
        DrawStretched(0, 0, 1000, 800, backdrop.metal);
        SleepMs(MenuPassSleepMs);
    }
}
