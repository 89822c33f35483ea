/*
 * Runs the editor's start: it reads the command line, exports a level or opens one directly, or
 * shows the list of the player's own levels. The list screen keeps its state in one Browser, and
 * each pass of its loop takes drops and mouse edges, hands them to the handler of the pop-up that
 * is up, then redraws. Handlers do not open the editor themselves; they set b.open or b.quit, and
 * the loop returns to RunEditorBrowser, which calls the editor and comes back to the list. Reload
 * replaces the levels, so pointers from Chosen must not be used after it.
 */
#include "editor/browser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/export.h"
#include "platform/host_path.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "profile/level_bundle.h"
#include "profile/level_slot.h"
#include "profile/own_levels.h"
#include "proof/level_share.h"
#include "render/draw.h"
#include "render/text.h"

namespace fs = std::filesystem;

namespace {

const Colour Backdrop{24, 20, 40};
const Colour BarColour{16, 12, 28};
const Colour TextColour{230, 230, 240};
const Colour DimText{150, 145, 170};
const Colour ProvedColour{120, 255, 140};
const Colour DraftColour{255, 180, 80};
const Colour ReasonColour{255, 110, 90};
const Colour ChosenRow{70, 50, 110};
const Colour HoverRow{40, 34, 64};
const Colour PanelColour{36, 30, 60};
const Colour FieldColour{250, 250, 250};

// Left and top edges are inside, right and bottom outside, so rectangles that touch never both
// claim a point.
struct Rect {
    int x1, y1, x2, y2;
    bool Has(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// The list of levels and its rows.
const Rect ListArea{20, 100, 750, 752};
const int RowTop = 130, RowHeight = 26;
// Whole rows only: (752 - 130) / 26 gives 23.
const int RowsShown = (ListArea.y2 - RowTop) / RowHeight;

enum class Command { New, Open, Duplicate, Rename, Delete, Campaign, Export, Quit };
struct CommandButton {
    Command command;
    const char* label;
    Rect rect;
    bool needsLevel;
};
// The list's buttons, both drawn and clicked from this table. needsLevel only greys a button while
// nothing is chosen; Run makes its own check, since keys reach it as well.
const CommandButton Commands[] = {
    {Command::New, "New", {770, 100, 980, 144}, false},
    {Command::Open, "Open", {770, 158, 980, 202}, true},
    {Command::Duplicate, "Duplicate", {770, 216, 980, 260}, true},
    {Command::Rename, "Rename", {770, 274, 980, 318}, true},
    {Command::Delete, "Delete", {770, 332, 980, 376}, true},
    {Command::Campaign, "Copy a campaign level", {770, 390, 980, 434}, false},
    {Command::Export, "Export", {770, 448, 980, 492}, true},
    {Command::Quit, "Quit", {770, 708, 980, 752}, false},
};

// The thirty levels of the two packs, as the pick list shows them.
struct CampaignLevel {
    LevelSlot slot;
    std::string label;
};
// The order matters: CampaignButton places a level by its index here, the old pack's six first and
// then the new pack's 24. The new pack's numbers run on through the grades, so its ninth level is
// "Medium 9".
std::vector<CampaignLevel> CampaignLevels() {
    std::vector<CampaignLevel> levels;
    for (int n = 1; n <= 6; ++n) levels.push_back({{OldPack, n}, "Zorblat1 " + std::to_string(n)});
    for (int n = 1; n <= 24; ++n)
        levels.push_back({{NewPack, n}, std::string(n <= 8 ? "Easy " : n <= 16 ? "Medium " : "Hard ") + std::to_string(n)});
    return levels;
}
// Its button: a column for the old pack and one for each of the new pack's grades.
Rect CampaignButton(int index) {
    // Index 14, the new pack's ninth level, gets column 1 + 8 / 8 = 2 and row 0, so its button
    // starts at x 510, y 215, under "Medium".
    int column = index < 6 ? 0 : 1 + (index - 6) / 8;
    int row = index < 6 ? index : (index - 6) % 8;
    int x = 130 + column * 190, y = 215 + row * 50;
    return {x, y, x + 170, y + 40};
}
const char* const CampaignColumns[] = {"Zorblat1", "Easy", "Medium", "Hard"};
const Rect CampaignCancel{740, 640, 880, 680};

// The pop-ups over the list.
enum class Modal { None, Field, Confirm, Campaign };
// What the text field is asking for, which decides what AcceptText does with it. A new level goes
// through NewName and then NewAuthor in the same pop-up.
enum class FieldFor { NewName, NewAuthor, Rename };
const Rect FieldOk{540, 450, 640, 490}, FieldCancel{660, 450, 780, 490};
const Rect ConfirmYes{380, 400, 480, 440}, ConfirmNo{520, 400, 620, 440};
// Limits typing only; a text that AskText puts in the field is not cut to it.
const size_t FieldLimit = 32;

// The screen's whole state, which lives across visits to the editor. field, fieldTitle, text and
// reason have a meaning only while modal is Field.
struct Browser {
    std::vector<OwnLevel> levels;
    int chosen = -1;  // the level chosen in the list, -1 for none
    int top = 0;      // the first row shown
    std::string message;
    Modal modal = Modal::None;
    FieldFor field = FieldFor::NewName;
    std::string fieldTitle, text, reason;
    std::string newName;  // the New's name while its author is asked
    int font = 0, titleFont = 0;
    KeyEdges keys;
    bool wasDown = false;
    int pressX = 0, pressY = 0;
    std::string open;  // a level folder to open: the screen returns
    bool quit = false;
};

// The level's folder name, which RenameOwnLevel and DeleteOwnLevel take.
std::string FolderName(const OwnLevel& level) { return HostString(HostPath(level.folder).filename()); }

// Reads the list again and finds the choice by folder, since indexes may have shifted. An empty
// chosenFolder keeps the present choice; a folder no longer listed falls back to the first level,
// and an empty list gives -1. The scroll position is left for KeepChosenShown.
void Reload(Browser& b, const std::string& chosenFolder) {
    // A copy, because the string it may come from belongs to the list replaced below.
    std::string keep = chosenFolder;
    if (keep.empty() && b.chosen >= 0 && b.chosen < int(b.levels.size())) keep = b.levels[size_t(b.chosen)].folder;
    b.levels = ListOwnLevels();
    b.chosen = -1;
    for (size_t i = 0; i < b.levels.size(); ++i)
        if (LowerAscii(b.levels[i].folder) == LowerAscii(keep)) b.chosen = int(i);
    if (b.chosen < 0 && !b.levels.empty()) b.chosen = 0;
}

// Scrolls just far enough to show the choice. With 30 levels and 23 rows, choosing index 25 from
// the top moves top to 3. The final clamp keeps top between 0 and 7 there, and at 0 when the
// levels all fit.
void KeepChosenShown(Browser& b) {
    if (b.chosen < 0) return;
    if (b.chosen < b.top) b.top = b.chosen;
    if (b.chosen >= b.top + RowsShown) b.top = b.chosen - RowsShown + 1;
    b.top = std::max(0, std::min(b.top, int(b.levels.size()) - RowsShown));
}

// The pointer leads into b.levels and is good only until the next Reload; null when nothing is
// chosen.
const OwnLevel* Chosen(const Browser& b) {
    return b.chosen >= 0 && b.chosen < int(b.levels.size()) ? &b.levels[size_t(b.chosen)] : nullptr;
}

// A level of the list, other than `self`, already named so (names differing
// only in case are one folder on Windows).
bool NameTaken(const Browser& b, const std::string& name, const OwnLevel* self) {
    // If the free name offered differs from the one asked for, its folder counts as taken. The
    // level being renamed may still clash with itself, so that "Cave" can become "cave".
    if (FreeOwnLevelName(name) != name) {
        if (!self || LowerAscii(FolderName(*self)) != LowerAscii(name)) return true;
    }
    // The displayed names are compared as well, as they are held apart from the folder's name.
    // `self` is recognised by address, so it must point into b.levels.
    for (const OwnLevel& level : b.levels)
        if (&level != self && LowerAscii(level.about.name) == LowerAscii(name)) return true;
    return false;
}

// The author typed last, offered for the next new level.
std::string AuthorFile() {
    // With nowhere to save, the path stays empty, which both functions below take as nothing to
    // read or write.
    std::string root = OwnLevelsFolder();
    return root.empty() ? root : HostString(HostPath(root) / "author.txt");
}
std::string RememberedAuthor() {
    std::string file = AuthorFile(), author, why;
    if (file.empty()) return author;
    std::ifstream in(HostPath(file), std::ios::binary);
    std::getline(in, author);
    // The file is opened in binary, so a Windows line end leaves its '\r' on the line. A file that
    // is missing leaves the author empty.
    if (!author.empty() && author.back() == '\r') author.pop_back();
    // The file can be changed from outside, so its text must pass the same check as a typed author
    // before it is offered.
    return CheckLevelAuthor(author, why) ? author : "";
}
void RememberAuthor(const std::string& author) {
    std::string file = AuthorFile();
    if (file.empty()) return;
    std::ofstream out(HostPath(file), std::ios::binary | std::ios::trunc);
    out << author << "\n";
}

// Opens the text field, or turns the one already open to its next question, with a text to start
// from and any earlier refusal cleared.
void AskText(Browser& b, FieldFor field, const std::string& title, const std::string& text) {
    b.modal = Modal::Field;
    b.field = field;
    b.fieldTitle = title;
    b.text = text;
    b.reason.clear();
}

// The level made by "New": its folder with about.txt; the editor makes the
// level itself when it is saved.
void MakeNewLevel(Browser& b, const std::string& author) {
    std::string folder = OwnLevelFolder(b.newName);
    std::error_code ec;
    fs::create_directories(HostPath(folder), ec);
    // A failure leaves the field open with the reason under it, so the player can try again or
    // cancel.
    if (ec || !WriteOwnLevelAbout(folder, {b.newName, author})) {
        b.reason = "could not make " + folder;
        return;
    }
    RememberAuthor(author);
    b.modal = Modal::None;
    // A folder in b.open is what makes RunBrowserScreen return and the editor start.
    b.open = folder;
}

// `level` refers into b.levels, so the message is put together before Reload, which has to come
// last. The copy becomes the chosen level.
void Duplicate(Browser& b, const OwnLevel& level) {
    std::string name = FreeOwnLevelName(level.about.name), why;
    std::string folder = OwnLevelFolder(name);
    if (!CopyLevelFiles(level.folder, folder, why)) {
        b.message = why;
        return;
    }
    // The files are already in place here, so a failure to write the name is only reported and the
    // list is still reloaded.
    if (!WriteOwnLevelAbout(folder, {name, level.about.author})) b.message = "copied, but its name file could not be written";
    else b.message = "duplicated \"" + level.about.name + "\" as \"" + name + "\"";
    Reload(b, folder);
}

// Like Duplicate, but from the game's own folder. The copy gets an empty author, which the list
// shows as "-".
void CopyCampaignLevel(Browser& b, const CampaignLevel& from) {
    std::string name = FreeOwnLevelName(from.label + " copy"), why;
    std::string folder = OwnLevelFolder(name);
    if (!CopyLevelFiles(MapGamePath(PackLevelFolder(from.slot).c_str()), folder, why)) {
        b.message = why;
        return;
    }
    if (!WriteOwnLevelAbout(folder, {name, ""})) b.message = "copied, but its name file could not be written";
    else b.message = "copied " + from.label + " as \"" + name + "\"";
    Reload(b, folder);
}

// Carries out a command from a key or a button alike. The guards go from the loosest to the
// strictest: Quit works whatever the state, the rest need a folder to save in, and those after New
// and Campaign also need a chosen level.
void Run(Browser& b, Command command) {
    const OwnLevel* level = Chosen(b);
    std::string why;
    if (command == Command::Quit) {
        b.quit = true;
        return;
    }
    if (OwnLevelsFolder().empty()) {
        b.message = "nothing can be saved on this system";
        return;
    }
    switch (command) {
    case Command::New: AskText(b, FieldFor::NewName, "Name of the new level", FreeOwnLevelName("my level")); return;
    case Command::Campaign: b.modal = Modal::Campaign; return;
    default: break;
    }
    if (!level) {
        b.message = "choose a level first";
        return;
    }
    switch (command) {
    case Command::Open: b.open = level->folder; break;
    case Command::Duplicate: Duplicate(b, *level); break;
    case Command::Rename: AskText(b, FieldFor::Rename, "New name for \"" + level->about.name + "\"", level->about.name); break;
    // Nothing is deleted yet; HandleConfirm does that after a yes.
    case Command::Delete: b.modal = Modal::Confirm; break;
    case Command::Export: b.message = ExportToShared(level->folder, true, true); break;
    default: break;
    }
}

// Takes the field's text when it is accepted. A refusal only sets b.reason, which leaves the
// pop-up open with the text as typed.
void AcceptText(Browser& b) {
    std::string why;
    switch (b.field) {
    case FieldFor::NewName:
        if (!CheckLevelName(b.text, why)) b.reason = why;
        else if (NameTaken(b, b.text, nullptr)) b.reason = "a level named \"" + b.text + "\" is there already";
        else {
            // The name is set aside first, because AskText replaces b.text with the author.
            b.newName = b.text;
            AskText(b, FieldFor::NewAuthor, "Author of \"" + b.newName + "\" (may be left empty)", RememberedAuthor());
        }
        return;
    case FieldFor::NewAuthor:
        if (!CheckLevelAuthor(b.text, why)) b.reason = why;
        else MakeNewLevel(b, b.text);
        return;
    case FieldFor::Rename: {
        const OwnLevel* level = Chosen(b);
        if (!level) {
            b.modal = Modal::None;
            return;
        }
        // An unchanged name simply closes the field, with no checks and no work on disk.
        if (b.text == level->about.name) {
            b.modal = Modal::None;
            return;
        }
        // The chain stops at the first refusal, so RenameOwnLevel runs only on a name that passed
        // both checks, and its own failure is shown in the field too.
        if (!CheckLevelName(b.text, why)) b.reason = why;
        else if (NameTaken(b, b.text, level)) b.reason = "a level named \"" + b.text + "\" is there already";
        else if (!RenameOwnLevel(FolderName(*level), b.text, why)) b.reason = why;
        else {
            // The message needs the old name from `level`, which Reload below makes invalid.
            b.message = "renamed \"" + level->about.name + "\" to \"" + b.text + "\"";
            b.modal = Modal::None;
            Reload(b, OwnLevelFolder(b.text));
        }
        return;
    }
    }
}

// The character a key types into a name field, 0 for none.
char TypedCharacter(int key, bool shift) {
    // Letters arrive as upper-case key codes whatever Shift does, so the lower case is worked out
    // here.
    if (key >= 'A' && key <= 'Z') return shift ? char(key) : char(key - 'A' + 'a');
    // Shift makes no difference to digits, so the signs above them cannot be typed.
    if (key >= '0' && key <= '9') return char(key);
    if (key == VK_SPACE) return ' ';
    // 0xBD and 0xBE are the Windows key codes of the minus and full stop keys.
    if (key == 0xBD) return shift ? '_' : '-';
    if (key == 0xBE) return '.';
    return 0;
}

// Mouse clicks: a press and its let-go on the same rectangle.
struct Clicks {
    // Both flags are edges, true for a single pass of the loop, while the press position stays
    // until the next press.
    bool pressed = false, released = false;
    int pressX = 0, pressY = 0;
    // True on the pass of the release, if the press began in the rectangle and the pointer is in
    // it now. Sliding off a button before letting go cancels the click.
    bool On(const Rect& r) const { return released && r.Has(pressX, pressY) && r.Has(MouseX, MouseY); }
};

void HandleField(Browser& b, const Clicks& clicks) {
    bool shift = KeyTable[0x10] != 0;
    // Keys pressed within one pass are added in the order of their codes, not of typing: B and A
    // together give "ab".
    for (int key = 0; key < 256; ++key) {
        if (!b.keys.Pressed(key)) continue;
        char c = TypedCharacter(key, shift);
        if (c && b.text.size() < FieldLimit) b.text += c;
    }
    if (b.keys.Pressed(0x08) && !b.text.empty()) b.text.pop_back();
    // Cancelling is tested before accepting, so Escape wins if Enter comes in the same pass.
    if (b.keys.Pressed(0x1B) || clicks.On(FieldCancel)) {
        b.modal = Modal::None;
        return;
    }
    if (b.keys.Pressed(0x0D) || clicks.On(FieldOk)) AcceptText(b);
}

// Enter does not answer here; it takes Y or a click on "Yes" to delete. The pop-up also closes if
// there is no longer a chosen level.
void HandleConfirm(Browser& b, const Clicks& clicks) {
    const OwnLevel* level = Chosen(b);
    if (!level || b.keys.Pressed(0x1B) || b.keys.Pressed('N') || clicks.On(ConfirmNo)) {
        b.modal = Modal::None;
        return;
    }
    if (b.keys.Pressed('Y') || clicks.On(ConfirmYes)) {
        std::string name = level->about.name, why;
        b.modal = Modal::None;
        if (!DeleteOwnLevel(FolderName(*level), why)) b.message = why;
        else b.message = "deleted \"" + name + "\"";
        // After a deletion Reload cannot find the old folder and would choose the first level.
        // Keeping the index moves the choice to the next level instead: with five levels, deleting
        // index 1 leaves 1 chosen, deleting index 4 gives 3, and deleting the only level gives -1.
        int at = b.chosen;
        Reload(b, "");
        b.chosen = std::min(at, int(b.levels.size()) - 1);
    }
}

void HandleCampaign(Browser& b, const Clicks& clicks) {
    if (b.keys.Pressed(0x1B) || clicks.On(CampaignCancel)) {
        b.modal = Modal::None;
        return;
    }
    std::vector<CampaignLevel> levels = CampaignLevels();
    // The index links the level to its button, as DrawCampaign builds the same list in the same
    // order.
    for (size_t i = 0; i < levels.size(); ++i)
        if (clicks.On(CampaignButton(int(i)))) {
            b.modal = Modal::None;
            CopyCampaignLevel(b, levels[i]);
            return;
        }
}

void HandleList(Browser& b, const Clicks& clicks) {
    int count = int(b.levels.size());
    if (b.keys.Pressed(VK_DOWN) && b.chosen + 1 < count) ++b.chosen;
    if (b.keys.Pressed(VK_UP) && b.chosen > 0) --b.chosen;
    // A row is chosen as the button goes down, unlike the buttons, which wait for its release. The
    // RowTop test keeps the heading out: y 120 would otherwise divide to 0 and choose the first
    // row shown.
    if (clicks.pressed && ListArea.Has(MouseX, MouseY) && MouseY >= RowTop) {
        // With top at 3, a press at y 190 gives 3 + 60 / 26 = 5. Rows below the last level are
        // ignored.
        int row = b.top + (MouseY - RowTop) / RowHeight;
        if (row < count) b.chosen = row;
    }
    // Called on each pass without a pop-up, so it also corrects the scrolling after a Reload has
    // changed the list.
    KeepChosenShown(b);
    const struct {
        int key;
        Command command;
    } keys[] = {{'N', Command::New},      {0x0D, Command::Open},     {'O', Command::Open},
                {'D', Command::Duplicate}, {'R', Command::Rename},   {'C', Command::Campaign},
                {'E', Command::Export},    {0x1B, Command::Quit}};
    // At most one command runs in a pass, and keys come before buttons. Returning at once matters,
    // since the command may have opened a pop-up or replaced the list.
    for (const auto& k : keys)
        if (b.keys.Pressed(k.key)) {
            Run(b, k.command);
            return;
        }
    for (const CommandButton& button : Commands)
        if (clicks.On(button.rect)) {
            Run(b, button.command);
            return;
        }
}

// A button of the browser; lit under the pointer unless a pop-up covers it.
void DrawButtonBox(const Browser& b, const Rect& r, const char* label, bool enabled, bool covered = false) {
    // `covered` stops the list's buttons lighting up beneath a pop-up; the pop-up's own buttons
    // leave it false.
    bool lit = enabled && !covered && r.Has(MouseX, MouseY);
    ButtonLook look = lit ? ButtonLit : ButtonPlain;
    SetColour(look.border);
    FillRect(r.x1, r.y1, r.x2, r.y2);
    SetColour(enabled ? look.face : Colour{90, 90, 100});
    FillRect(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2);
    SetColour(enabled ? look.label : Colour{60, 60, 70});
    PrintText(r.x1 + 12, (r.y1 + r.y2) / 2 + 6, b.font, label);
}

void DrawPanel(int x1, int y1, int x2, int y2) {
    SetColour(Colour{200, 180, 255});
    FillRect(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
    SetColour(PanelColour);
    FillRect(x1, y1, x2, y2);
}

void DrawList(const Browser& b) {
    SetColour(BarColour);
    FillRect(ListArea.x1, ListArea.y1, ListArea.x2, ListArea.y2);
    SetColour(DimText);
    PrintText(30, 120, b.font, "Name");
    PrintText(330, 120, b.font, "Author");
    PrintText(560, 120, b.font, "State");
    PrintText(650, 120, b.font, "Won / lost");
    if (b.levels.empty()) {
        SetColour(TextColour);
        PrintText(30, 170, b.font,
                  OwnLevelsFolder().empty() ? "Nothing can be saved on this system, so there are no levels of your own."
                                            : "No levels of your own yet.");
        PrintText(30, 200, b.font, "\"New\" makes one; \"Copy a campaign level\" starts from one of the thirty.");
        return;
    }
    // Stops at whichever comes first, the last row that fits or the last level.
    for (int row = 0; row < RowsShown && b.top + row < int(b.levels.size()); ++row) {
        int index = b.top + row;
        const OwnLevel& level = b.levels[size_t(index)];
        int y = RowTop + row * RowHeight;
        Rect r{ListArea.x1, y, ListArea.x2, y + RowHeight};
        // The chosen row keeps its colour under the pointer, and hovering shows only while no
        // pop-up is up.
        if (index == b.chosen || (b.modal == Modal::None && r.Has(MouseX, MouseY))) {
            SetColour(index == b.chosen ? ChosenRow : HoverRow);
            FillRect(r.x1, r.y1, r.x2, r.y2);
        }
        SetColour(TextColour);
        PrintText(30, y + 19, b.font, level.about.name.c_str());
        SetColour(level.about.author.empty() ? DimText : TextColour);
        PrintText(330, y + 19, b.font, level.about.author.empty() ? "-" : level.about.author.c_str());
        SetColour(level.proved ? ProvedColour : DraftColour);
        PrintText(560, y + 19, b.font, level.proved ? "proved" : "draft");
        SetColour(TextColour);
        PrintText(650, y + 19, b.font,
                  (std::to_string(level.record.wins) + " / " + std::to_string(level.record.losses)).c_str());
    }
    // Shown only when the list is too long for the area; 30 levels at the top read "1-23 of 30".
    if (int(b.levels.size()) > RowsShown) {
        SetColour(DimText);
        std::string more = std::to_string(b.top + 1) + "-" +
                           std::to_string(std::min(int(b.levels.size()), b.top + RowsShown)) + " of " +
                           std::to_string(b.levels.size()) + "  (Up / Down)";
        PrintText(500, 770, b.font, more.c_str());
    }
}

void DrawField(const Browser& b) {
    DrawPanel(200, 260, 800, 510);
    SetColour(TextColour);
    PrintText(230, 300, b.font, b.fieldTitle.c_str());
    SetColour(FieldColour);
    FillRect(230, 325, 770, 365);
    SetColour(Colour{0, 0, 0});
    // The cursor is on for half a second and off for the next: 700 ms divides to 1, odd, so it is
    // hidden.
    std::string shown = b.text + ((GameClockMs() / 500) % 2 == 0 ? "_" : "");
    PrintText(240, 352, b.font, shown.c_str());
    if (!b.reason.empty()) {
        SetColour(ReasonColour);
        PrintText(230, 395, b.font, b.reason.c_str());
    }
    SetColour(DimText);
    PrintText(230, 425, b.font, "Enter accepts, Escape cancels");
    DrawButtonBox(b, FieldOk, "OK", true);
    DrawButtonBox(b, FieldCancel, "Cancel", true);
}

void DrawConfirm(const Browser& b) {
    const OwnLevel* level = Chosen(b);
    if (!level) return;
    DrawPanel(200, 300, 800, 470);
    SetColour(TextColour);
    PrintText(230, 350, b.font, ("Delete \"" + level->about.name + "\"? It cannot be undone.").c_str());
    DrawButtonBox(b, ConfirmYes, "Yes", true);
    DrawButtonBox(b, ConfirmNo, "No", true);
}

void DrawCampaign(const Browser& b) {
    DrawPanel(100, 120, 900, 700);
    SetColour(TextColour);
    PrintText(130, 160, b.font, "Copy a campaign level: its files and proof become a level of your own");
    for (int column = 0; column < 4; ++column) {
        SetColour(DimText);
        PrintText(130 + column * 190, 200, b.font, CampaignColumns[column]);
    }
    std::vector<CampaignLevel> levels = CampaignLevels();
    for (size_t i = 0; i < levels.size(); ++i) DrawButtonBox(b, CampaignButton(int(i)), levels[i].label.c_str(), true);
    DrawButtonBox(b, CampaignCancel, "Cancel", true);
}

// Paints from back to front: the backdrop, the message bar, the list and its buttons, then the
// pop-up that is up. It ends with the colour set back to white.
void DrawBrowser(const Browser& b) {
    SetColour(Backdrop);
    FillRect(0, 0, 1000, 800);
    SetColour(BarColour);
    FillRect(0, 0, 1000, 24);
    SetColour(TextColour);
    PrintText(8, 18, b.font, b.message.c_str());
    PrintText(24, 70, b.titleFont, "My levels");
    SetColour(DimText);
    PrintText(200, 70, b.font, OwnLevelsFolder().c_str());
    DrawList(b);
    for (const CommandButton& button : Commands)
        DrawButtonBox(b, button.rect, button.label, !button.needsLevel || Chosen(b), b.modal != Modal::None);
    SetColour(DimText);
    PrintText(8, 790, b.font, "Up / Down choose   Enter open   N new   D duplicate   R rename   C campaign   E export   Escape quit");
    if (b.modal == Modal::Field) DrawField(b);
    if (b.modal == Modal::Confirm) DrawConfirm(b);
    if (b.modal == Modal::Campaign) DrawCampaign(b);
    SetColour(Colour{255, 255, 255});
}

// The browser until a level is chosen (true, b.open) or the player quits or
// closes the window (false).
bool RunBrowserScreen(Browser& b) {
    // Clears the folder opened last time; left in place, it would send the player straight back to
    // the editor.
    b.open.clear();
    b.modal = Modal::None;
    b.keys.Next();
    // A button still held from the editor is taken as already down, so it does not choose a row
    // here.
    b.wasDown = LeftButtonDown();
    // Kept outside the loop because the press position must last until the release, several passes
    // later.
    Clicks clicks;
    for (;;) {
        if (TakeWindowCloseRequest()) return false;
        std::string dropped;
        // Empties the queue of dropped files before any input is handled. The list is read again
        // after each one with the choice kept, and the bar shows the last import's message.
        while (TakeDroppedFile(dropped)) {
            b.message = ImportDroppedLevel(dropped);
            Reload(b, "");
        }
        bool down = LeftButtonDown();
        clicks.pressed = down && !b.wasDown;
        clicks.released = !down && b.wasDown;
        if (clicks.pressed) {
            clicks.pressX = MouseX;
            clicks.pressY = MouseY;
        }
        b.wasDown = down;
        switch (b.modal) {
        case Modal::None: HandleList(b, clicks); break;
        case Modal::Field: HandleField(b, clicks); break;
        case Modal::Confirm: HandleConfirm(b, clicks); break;
        case Modal::Campaign: HandleCampaign(b, clicks); break;
        }
        // Comes after the handler, which has to see this pass's key presses first.
        b.keys.Next();
        // Leaving is settled before drawing, so no further frame of the list is shown.
        if (b.quit) return false;
        if (!b.open.empty()) return true;
        DrawBrowser(b);
        PresentFrame();
        SleepMs(10);
    }
}

// A level "New" made and the editor left without saving: nothing but its
// about.txt (no other folder is touched), so its folder goes rather than hide
// under a name no list shows.
void ForgetUnsavedNew(const std::string& folder) {
    std::error_code ec;
    int entries = 0;
    bool onlyAbout = true;
    // A folder that is missing or cannot be read sets ec, and nothing is removed.
    for (fs::directory_iterator it(HostPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        ++entries;
        onlyAbout = onlyAbout && it->path().filename() == LevelFileName(LevelFile::About);
    }
    // An empty folder stays too: there must be exactly one entry, and it must be about.txt.
    if (!ec && entries == 1 && onlyAbout) fs::remove_all(HostPath(folder), ec);
}

}  // namespace

// Takes turns between the list and the editor until the player quits or closes the window. The
// window must be open already, as the fonts are made first; RunEditorStart sees to that.
int RunEditorBrowser() {
    Browser b;
    b.font = MakeFontLists("DejaVu Sans", 15, 0, 0, false, false, false);
    b.titleFont = MakeFontLists("DejaVu Sans", 30, 0, 0, false, false, false);
    // New levels left unsaved by an editor that ended at once (its window
    // closed) go now.
    std::error_code ec;
    std::string root = OwnLevelsFolder();
    std::vector<std::string> folders;
    // The paths are gathered first and the folders removed afterwards, so the directory does not
    // change while it is being walked.
    for (fs::directory_iterator it(HostPath(root), ec), end; !root.empty() && !ec && it != end; it.increment(ec))
        folders.push_back(HostString(it->path()));
    for (const std::string& folder : folders) ForgetUnsavedNew(folder);
    Reload(b, "");
    b.message = root.empty() ? "nothing can be saved on this system" : "My levels  (Enter opens the chosen level)";
    for (;;) {
        // The list asks for the window's close itself, with TakeWindowCloseRequest, so the close
        // is held again on each return from the editor.
        HoldWindowClose(true);
        if (!RunBrowserScreen(b)) break;
        std::string folder = b.open;
        // The editor decides what its window's close does (it may ask first).
        HoldWindowClose(false);
        bool closed = false;
        RunEditor(folder, &closed);
        // Done before looking at `closed`, so that an unsaved new level also goes when the window
        // was closed, and before Reload, so that the list is read without it.
        ForgetUnsavedNew(folder);
        if (closed) break;
        Reload(b, folder);
        b.message = "back from the editor";
    }
    FreeFontLists(b.titleFont);
    FreeFontLists(b.font);
    return 0;
}

// Turns the arguments into a start and touches no level. False means they fit no form; usage is
// filled in either way. No arguments leave the start at its default, which RunEditorStart takes to
// the list.
bool ReadEditorStart(const std::vector<std::string>& args, EditorStart& start, std::string& usage) {
    usage = "usage: zorblat-editor [<level folder>] | --export <level folder> <file>";
    std::error_code ec;
    // Paths are made absolute here, against the folder the program was started from, so a later
    // change of the working folder does not alter them.
    auto absolute = [&](const std::string& path) { return fs::absolute(fs::path(path), ec).string(); };
    start = EditorStart{};
    if (args.empty()) return true;
    if (args[0] == "--export") {
        if (args.size() != 3) return false;
        start.kind = EditorStart::Export;
        start.given = args[1];
        start.folder = absolute(args[1]);
        start.file = absolute(args[2]);
        return true;
    }
    // A lone word starting with "--" is refused as an unknown option, not taken for a folder.
    if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0) return false;
    start.kind = EditorStart::Edit;
    // The path as typed is kept beside the absolute one, for the message about it.
    start.given = args[0];
    start.folder = absolute(args[0]);
    return true;
}

// Returns the exit code: 1 for an export that failed, 2 for a file given where a folder belongs,
// otherwise the result of the export, editor or list.
int RunEditorStart(const EditorStart& start, void (*openWindow)()) {
    std::error_code ec;
    if (start.kind == EditorStart::Export) {
        std::string said, why;
        if (!ExportLevelFile(start.folder, start.file, said, why)) {
            std::fprintf(stderr, "zorblat-editor: %s\n", why.c_str());
            return 1;
        }
        std::printf("%s\n", said.c_str());
        return 0;
    }
    // Only an existing regular file is turned away; a path that does not exist yet goes on to the
    // editor.
    if (start.kind == EditorStart::Edit && fs::is_regular_file(fs::path(start.folder), ec)) {
        std::fprintf(stderr, "%s is a file; give a level folder, or no argument for My levels\n", start.given.c_str());
        return 2;
    }
    // Opened only now, so exporting and the refusal above work without a window.
    openWindow();
    if (start.kind == EditorStart::Edit) return RunEditor(start.folder);
    return RunEditorBrowser();
}
