/*
 * Runs the list of the player's own levels and takes in levels shared by file or by clipboard.
 * Each pass first handles drops and pastes through TakeIn, which may stop to ask about a name
 * clash, then rereads the list if anything came in, and only then draws the page and polls its
 * tiles and buttons. The notice, the page and the list live in MyLevelsMenu and last from pass to
 * pass. A tile's folder travels to the level screen, and on to the caller, in levelFolder.
 */
#include "menus/my_levels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "menus/level_screen.h"
#include "menus/level_tiles.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "proof/level_share.h"
#include "render/draw.h"
#include "render/text.h"

namespace fs = std::filesystem;

namespace {

const int TileX = 280;
const int TileTop = 110;
const int TileStep = 85;
const int TileWidth = 440;
const int TileHeight = 50;
const int CaptionDx = 20;
// This is 320, so with tiles starting at 280 the mark starts at 600 on the screen.
const int MarkDx = TileWidth - 120;
const size_t CaptionChars = 19;
const Colour TitleColour{255, 50, 0};
const Colour NoticeColour{230, 230, 230};
const Colour RefusalColour{255, 120, 60};
const int VirtualKeyControl = 0x11;

// The page that shows the level of that folder; -1 when none does.
int PageOf(const std::vector<OwnLevel>& levels, const std::string& folder) {
    // Folders are compared as plain strings, so the spelling must be the one the list uses. Index
    // 17 is on page 17 / 8 = 2, counted from 0.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].folder == folder) return int(i) / MyLevelsPerPage;
    return -1;
}

// The three answers to a name My levels holds already; -1 for "Cancel".
int AskNameClash(MenuBackdrop& backdrop, const std::string& name, int font) {
    Button keep, replace, cancel;
    CreateButton(keep, 130, 400, 220, 50, 30, 35, "Keep both");
    CreateButton(replace, 390, 400, 220, 50, 50, 35, "Replace");
    CreateButton(cancel, 650, 400, 220, 50, 60, 35, "Cancel");
    std::string line = "My levels has another level named \"" + name + "\".";
    // Stays -1 for "Cancel"; the other answers are NameClash values, which TakeIn turns back into
    // the enum.
    int answer = -1;
    SleepMs(ClickPauseLongMs);
    for (;;) {
        if (DrawButton(keep)) {
            answer = int(NameClash::KeepBoth);
            break;
        }
        if (DrawButton(replace)) {
            answer = int(NameClash::Replace);
            break;
        }
        if (DrawButton(cancel)) break;
        SetColour(NoticeColour);
        PrintText(130, 300, font, line.c_str());
        PrintText(130, 340, font, "Keep both (the new one gets a free name), or replace the old one?");
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
    // The list's tiles react to a held button, and the fourth one (365 to 415 down the screen)
    // overlaps these buttons, which start at 400. The pause gives the press time to end.
    SleepMs(ClickPauseLongMs);
    ReleaseButton(keep);
    ReleaseButton(replace);
    ReleaseButton(cancel);
    return answer;
}

struct Notice {
    std::string line;
    bool refused = false;
};

// Takes in a dropped file (fromFile) or pasted text; the folder of a level
// taken in goes to newFolder.
Notice TakeIn(bool fromFile, const std::string& what, MenuBackdrop& backdrop, int font, std::string& newFolder) {
    // Only the file's name is shown: "C:\a\b.zlevel" gives " (b.zlevel)". Without a slash
    // find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is kept.
    std::string source = fromFile ? " (" + what.substr(what.find_last_of("/\\") + 1) + ")" : "";
    LevelBundle bundle;
    std::string why;
    bool read = fromFile ? ReadSharedFile(what, bundle, why) : ReadSharedText(what, bundle, why);
    if (!read) return {"Not imported" + source + ": " + why, true};
    // The first call passes Ask, so a taken name comes back as Clash; only then is the player
    // asked and the import called again with the answer.
    ImportOutcome out = ImportBundle(bundle, NameClash::Ask);
    if (out.kind == ImportKind::Clash) {
        int answer = AskNameClash(backdrop, bundle.name, font);
        // Cancelling is the player's choice, so the line is not marked as refused. newFolder stays
        // unset and the list keeps its page.
        if (answer < 0) return {"Not imported: \"" + bundle.name + "\" is left as it was", false};
        out = ImportBundle(bundle, NameClash(answer));
    }
    switch (out.kind) {
    case ImportKind::Imported:
        newFolder = out.folder;
        return {"Imported " + out.message, false};
    case ImportKind::Already:
        // The folder is handed back here too, so the list turns to the page of the level that is
        // already there.
        newFolder = out.folder;
        return {out.message + ": nothing to import", false};
    default:
        return {"Not imported" + source + ": " + out.message, true};
    }
}

}  // namespace

// Only the part after the last dot counts, and it must be one of the four words followed by digits
// alone. "Cave.import3" is a work folder; "Cave.import" has no digit and "Cave.older2" has letters
// after "old", so neither is.
bool IsWorkFolder(const std::string& folderName) {
    size_t dot = folderName.rfind('.');
    if (dot == std::string::npos) return false;
    std::string tail = folderName.substr(dot + 1);
    for (const char* kind : {"import", "old", "part", "rename"}) {
        std::string k = kind;
        // The longer-than test demands at least one digit; without it the bare word would pass, as
        // there would be nothing left to search.
        if (tail.size() > k.size() && tail.compare(0, k.size(), k) == 0 &&
            tail.find_first_not_of("0123456789", k.size()) == std::string::npos)
            return true;
    }
    return false;
}

std::vector<OwnLevel> ListedOwnLevels() {
    std::vector<OwnLevel> levels = ListOwnLevels();
    levels.erase(std::remove_if(levels.begin(), levels.end(),
                                [](const OwnLevel& l) {
                                    // Only the last part of the path is tested, and its UTF-8
                                    // bytes are copied one by one into the plain string
                                    // IsWorkFolder takes.
                                    std::u8string name = HostPath(l.folder).filename().u8string();
                                    return !l.proved || IsWorkFolder(std::string(name.begin(), name.end()));
                                }),
                 levels.end());
    return levels;
}

// Rounds up: 8 levels give (8 + 7) / 8 = 1 page and 9 give 2. The result is at least 1, which
// MyLevelsMenu needs for a valid clamp range of 0 to pages - 1.
int MyLevelsPages(int levels) { return levels <= 0 ? 1 : (levels + MyLevelsPerPage - 1) / MyLevelsPerPage; }

std::string OwnTileCaption(const std::string& name, size_t maxChars) {
    if (name.size() <= maxChars) return name;
    // The two dots count towards the limit: with 19, a longer name keeps its first 17 chars, less
    // any spaces at the cut. maxChars must be at least 2, or the unsigned subtraction wraps.
    std::string shortened = name.substr(0, maxChars - 2);
    while (!shortened.empty() && shortened.back() == ' ') shortened.pop_back();
    return shortened + "..";
}

bool InMyLevels(const std::string& folder) {
    std::string root = OwnLevelsFolder();
    if (root.empty() || folder.empty()) return false;
    std::error_code ec, ec2;
    // Both paths are made canonical so that different spellings of one folder compare equal. Only
    // a direct child of the root counts, not a folder deeper down. The error codes keep these
    // calls from throwing on a file system error, and either error gives false.
    fs::path parent = fs::weakly_canonical(HostPath(folder), ec).parent_path();
    fs::path own = fs::weakly_canonical(HostPath(root), ec2);
    return !ec && !ec2 && parent == own;
}

bool MyLevelsMenu(MenuBackdrop& backdrop, Settings& settings, const Button& backButton, Texture* const* fireFrames,
                  char* levelFolder, const std::string& droppedBefore) {
    TileSet set;
    OpenTileSet(set, fireFrames);
    // OpenTileSet has laid the tiles out for the pack lists; they are laid out again here, wider
    // and closer together, with the same image and font. The last one runs from 705 to 755 down
    // the screen.
    for (int i = 0; i < MyLevelsPerPage; ++i)
        CreateLevelTile(set.tiles[i], TileX, TileTop + TileStep * i, TileWidth, TileHeight, fireFrames, set.boxImage,
                        set.fontBase);
    Button prev, next;
    CreateButton(prev, 800, 580, 170, 50, 50, 35, "Prev");
    CreateButton(next, 800, 660, 170, 50, 50, 35, "Next");
    int noticeFont = MakeFontLists(ButtonFace, 26, 9, 0, false, false, false);
    std::vector<OwnLevel> levels = ListedOwnLevels();
    int page = 0;
    Notice notice;
    // Taking the count now keeps presses of V made before the list opened from counting as a
    // paste.
    long pastes = KeyPresses('V');
    bool takeEarlier = !droppedBefore.empty();
    bool play = false;
    SleepMs(ClickPauseShortMs);
    for (;;) {
        // A file dropped on the window, or a code pasted, is taken in.
        std::string dropped, newFolder;
        bool changed = false;
        if (takeEarlier) {
            notice = TakeIn(true, droppedBefore, backdrop, noticeFont, newFolder);
            changed = true;
            takeEarlier = false;
        }
        // Empties the queue in one pass. Each file replaces the notice, so the last result is the
        // one shown, while newFolder keeps the last level that was taken in.
        while (TakeDroppedFile(dropped)) {
            notice = TakeIn(true, dropped, backdrop, noticeFont, newFolder);
            changed = true;
        }
        if (KeyPresses('V') != pastes) {
            // The count is brought up to date even without Ctrl, so a plain V does not turn into a
            // paste when Ctrl goes down later.
            pastes = KeyPresses('V');
            if (KeyTable[VirtualKeyControl]) {
                std::string text = ReadClipboard();
                notice = text.empty() ? Notice{"The clipboard holds no text to import", true}
                                      : TakeIn(false, text, backdrop, noticeFont, newFolder);
                changed = true;
            }
        }
        if (changed) {
            levels = ListedOwnLevels();
            int shown = PageOf(levels, newFolder);
            if (shown >= 0) page = shown;
        }
        int pages = MyLevelsPages(int(levels.size()));
        // The list may have become shorter since the last pass, so the page is brought back into
        // range before it picks tiles.
        page = std::clamp(page, 0, pages - 1);

        SetColour(TitleColour);
        PrintText(420, 50, set.fontBase, "My levels");
        if (pages > 1) {
            char pageLine[32];
            std::snprintf(pageLine, sizeof pageLine, "page %d / %d", page + 1, pages);
            PrintText(800, 560, noticeFont, pageLine);
        }
        SetColour(notice.refused ? RefusalColour : NoticeColour);
        PrintText(20, 90, noticeFont, notice.line.c_str());
        if (levels.empty()) {
            SetColour(NoticeColour);
            PrintText(150, 380, noticeFont, MyLevelsEmptyLines[0]);
            PrintText(150, 420, noticeFont, MyLevelsEmptyLines[1]);
        }
        int first = page * MyLevelsPerPage;
        // The last page may be part full: with 17 levels, page 2 starts at 16 and draws one tile.
        for (int i = 0; i < MyLevelsPerPage && first + i < int(levels.size()); ++i) {
            const OwnLevel& level = levels[size_t(first + i)];
            std::string caption = OwnTileCaption(level.about.name, CaptionChars);
            if (!DrawCaptionedTile(set.tiles[i], caption.c_str(), CaptionDx, level.passed() ? "PASSED" : nullptr,
                                   MarkDx))
                continue;
            SleepMs(ClickPauseShortMs);
            // LevelScreen reads the level's folder from this buffer when its last argument is
            // true, so it must be filled before the call.
            std::snprintf(levelFolder, LevelFolderSize, "%s", level.folder.c_str());
            if (LevelScreen(backdrop, settings, backButton, fireFrames, levelFolder, true)) {
                play = true;
                break;
            }
            // The level screen may have changed the record, so the list is read again. That ends
            // the life of what the reference level points to, so the loop must be left at once.
            levels = ListedOwnLevels();
            break;
        }
        // The level screen has released the backdrop, so nothing more may be drawn in this pass.
        if (play) break;
        if (pages > 1 && DrawButton(prev)) {
            // Adding pages - 1 steps back without going below 0: from page 0 of 3, (0 + 2) % 3 is
            // 2, the last page.
            page = (page + pages - 1) % pages;
            SleepMs(ClickPauseLongMs);
        }
        if (pages > 1 && DrawButton(next)) {
            page = (page + 1) % pages;
            SleepMs(ClickPauseLongMs);
        }
        if (DrawButton(backButton)) {
            SleepMs(ClickPauseLongMs);
            break;
        }
        EndMenuPass(&backdrop, MenuPassSleepMs);
    }
    ReleaseButton(prev);
    ReleaseButton(next);
    FreeFontLists(noticeFont);
    CloseTileSet(set);
    return play;
}
