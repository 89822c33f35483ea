#include "editor/editor.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/model.h"
#include "game/ghost.h"
#include "game/number_reader.h"
#include "game/objects.h"
#include "game/play.h"
#include "game/skin.h"
#include "platform/platform.h"
#include "profile/level_slot.h"
#include "profile/settings.h"
#include "render/draw.h"
#include "render/text.h"

namespace {

const Colour GridColour{70, 70, 90};
const Colour HoverColour{255, 230, 80};
const Colour BoundsColour{120, 200, 255};
const Colour TrailColour{255, 255, 255};
const Colour BarColour{16, 12, 28};
const Colour TextColour{230, 230, 240};
const Colour WarningColour{255, 110, 90};
const int BarTop = 772;
const size_t LevelFileLimit = 4u << 20;

// Keys this frame and the frame before, for presses.
struct KeyEdges {
    unsigned char before[256] = {};
    bool Pressed(int key) const { return KeyTable[key & 0xff] && !before[key & 0xff]; }
    void Next() { std::memcpy(before, KeyTable, sizeof before); }
};

struct Editor {
    std::string folder;
    EditorModel model;
    Settings settings;
    Skin skin{};
    int font = 0;
    Piece tool = Piece::Platform;
    PieceAt held;
    int fromX = 0, fromY = 0;
    bool pressed = false;
    std::vector<GhostFrame> trail;
    std::string message;
};

const Piece ToolKeys[] = {Piece::Platform, Piece::Wall, Piece::Guard, Piece::Box,
                          Piece::Trampoline, Piece::Start, Piece::Exit};

void OpenLevel(Editor& e) {
    std::vector<char> text;
    std::string path = LevelTextIn(e.folder);
    if (!ReadGameText(path.c_str(), LevelFileLimit, text)) {
        e.model.NewLevel();
        e.message = "a new level for " + e.folder;
        return;
    }
    std::string problems;
    if (!e.model.Load(std::string(text.begin(), text.end()), problems))
        e.message = "read what could be read: " + problems;
    else
        e.message = "opened " + path;
}

// The level as the game draws it, guards where they stand, the punk at the start.
void DrawLevel(Editor& e) {
    auto shown = std::make_unique<Level>(e.model.level());
    shown->settings = e.settings;
    shown->frameTime = float(1.0 / 60);
    shown->playerX = shown->playerY = -10000;
    shown->wrapX = shown->wrapY = false;
    if (e.skin.backgroundTexture) DrawStretched(0, 0, 1000, 800, e.skin.backgroundTexture);
    UpdateObjects(*shown, &e.skin, UpReleased);
    if (e.skin.playerStanding) DrawTexture(e.skin.playerStanding, shown->startX - 25, shown->startY - 30, 60, 80);
}

void DrawOverlay(Editor& e, const PieceAt& hover) {
    const Level& l = e.model.level();
    if (e.model.snap && e.model.grid >= 10) {
        SetColour(GridColour);
        for (int x = 0; x <= 1000; x += e.model.grid * 5)
            for (int y = 0; y < BarTop; y += e.model.grid * 5) FillRect(x, y, x + 1, y + 1);
    }
    SetColourAndWidth(BoundsColour, 2);
    for (int i = 0; i < l.guardCount; ++i) {
        const Guard& g = l.guards[i];
        int feet = int(g.y) + 50;
        DrawLine(int(g.minX), feet, int(g.maxX), feet);
        DrawLine(int(g.minX), feet - 10, int(g.minX), feet + 4);
        DrawLine(int(g.maxX), feet - 10, int(g.maxX), feet + 4);
    }
    if (e.trail.size() > 1) {
        SetColourAndWidth(TrailColour, 2);
        for (size_t i = 1; i < e.trail.size(); ++i)
            DrawLine(int(e.trail[i - 1].x), int(e.trail[i - 1].y) + 20, int(e.trail[i].x), int(e.trail[i].y) + 20);
    }
    if (hover.kind != Piece::None) {
        SetColourAndWidth(HoverColour, 2);
        int x = MouseX, y = MouseY;
        DrawLine(x - 12, y, x + 12, y);
        DrawLine(x, y - 12, x, y + 12);
    }
    SetColourAndWidth(Colour{255, 255, 255}, 1);
    SetColour(BarColour);
    FillRect(0, BarTop, 1000, 800);
    SetColour(TextColour);
    std::string tool = std::string("placing ") + PieceName(e.tool) + (e.model.snap ? ", grid" : ", no grid") +
                       (e.model.Changed() ? ", changed" : "");
    PrintText(8, 790, e.font, (e.model.StatusLine(MouseX, MouseY) + "   " + tool).c_str());
    SetColour(WarningColour);
    int y = 20;
    for (const std::string& w : e.model.Warnings()) {
        PrintText(8, y, e.font, ("! " + w).c_str());
        y += 18;
    }
    SetColour(TextColour);
    if (!e.message.empty()) PrintText(8, BarTop - 8, e.font, e.message.c_str());
    SetColour(Colour{255, 255, 255});
}

// The level played in the editor's window through the game's own play loop,
// until 'Z', a loss or a win; 'R' restarts.
void TestPlay(Editor& e) {
    auto level = std::make_unique<Level>(e.model.level());
    level->settings = e.settings;
    level->ghost = nullptr;
    int menuReturns = 0, outcome = AttemptLeave;
    for (;;) {
        level->playerX = level->startX;
        level->playerY = level->startY;
        level->playerVX = level->playerVY = 0;
        level->burningBoxes = 0;
        level->standing = true;
        for (int i = 0; i < level->boxCount; ++i) level->boxes[i].burning = false;
        for (int i = 0; i < level->guardCount; ++i) level->guards[i] = e.model.level().guards[i];
        double start = GameClockMs() / 1000.0;
        outcome = PlayAttempt(*level, e.skin, e.settings, start, menuReturns, e.trail);
        if (outcome != AttemptLeave || menuReturns > 0) break;
        SleepMs(10);
    }
    e.message = outcome == AttemptWin    ? "test play: won"
                : outcome == AttemptLoss ? "test play: caught"
                                         : "test play: left with 'Z'";
    // Wait for 'Z' to be let go, so that it does not stay held.
    while (KeyTable[KeyToMenu] || KeyTable[KeyRestart]) {
        PresentFrame();
        SleepMs(10);
    }
}

void Save(Editor& e) {
    std::error_code ec;
    std::filesystem::create_directories(e.folder, ec);
    if (WriteLevelFile(e.folder.c_str(), e.model.level())) {
        e.model.MarkSaved();
        e.message = "saved " + LevelTextIn(e.folder) + " (a draft: not proved)";
    } else {
        e.message = "could not save " + LevelTextIn(e.folder);
    }
}

void HandleMouse(Editor& e) {
    bool down = LeftButtonDown();
    int x = MouseX, y = MouseY;
    if (down && !e.pressed) {
        e.held = e.model.Hit(x, y);
        e.fromX = x;
        e.fromY = y;
        if (e.held.kind == Piece::None && e.tool != Piece::None && y < BarTop) {
            if (!e.model.Place(e.tool, x, y)) e.message = std::string("no room for another ") + PieceName(e.tool);
        }
    } else if (down && e.held.kind != Piece::None) {
        e.model.Drag(e.held, e.fromX, e.fromY, x, y);
    } else if (!down && e.pressed) {
        e.model.EndDrag();
        e.held = PieceAt{};
    }
    e.pressed = down;
}

// False when the editor should end.
bool HandleKeys(Editor& e, const KeyEdges& keys) {
    if (keys.Pressed(0x1B)) return false;
    for (int i = 0; i < 7; ++i)
        if (keys.Pressed('1' + i)) e.tool = ToolKeys[i];
    if (keys.Pressed('0')) e.tool = Piece::None;
    PieceAt under = e.model.Hit(MouseX, MouseY);
    if (keys.Pressed(0x08)) e.model.Delete(under);
    if (keys.Pressed('Q')) e.model.ChangeStrength(under, -50);
    if (keys.Pressed('E')) e.model.ChangeStrength(under, 50);
    if (keys.Pressed('X')) e.model.ToggleWrapX();
    if (keys.Pressed('Y')) e.model.ToggleWrapY();
    if (keys.Pressed('G')) e.model.snap = !e.model.snap;
    if (keys.Pressed('U') && !e.model.Undo()) e.message = "nothing to undo";
    if (keys.Pressed('I') && !e.model.Redo()) e.message = "nothing to redo";
    if (keys.Pressed('N')) {
        e.model.NewLevel();
        e.trail.clear();
        e.message = "a new level";
    }
    if (keys.Pressed('S')) Save(e);
    if (keys.Pressed('T')) TestPlay(e);
    return true;
}

}  // namespace

int RunEditor(const std::string& folder) {
    auto e = std::make_unique<Editor>();
    e->folder = folder;
    SetStartSettings(e->settings);
    LoadSettings(e->settings);
    LoadSkin(e->skin, e->settings);
    e->font = MakeFontLists("DejaVu Sans", 15, 0, 0, false, false, false);
    OpenLevel(*e);
    KeyEdges keys;
    keys.Next();
    for (;;) {
        HandleMouse(*e);
        if (!HandleKeys(*e, keys)) break;
        keys.Next();
        DrawLevel(*e);
        DrawOverlay(*e, e->model.Hit(MouseX, MouseY));
        PresentFrame();
        SleepMs(10);
    }
    FreeFontLists(e->font);
    FreeSkin(e->skin);
    FreePunkSprites(e->settings);
    return 0;
}
