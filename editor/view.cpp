#include "editor/view.h"

#include <iterator>
#include <string>

#include "platform/platform.h"
#include "render/draw.h"
#include "render/text.h"
#include "world/objects.h"
#include "world/rules.h"
#include "world/skin.h"

namespace {

const Colour GridColour{70, 70, 90};
const Colour HoverColour{255, 230, 80};
const Colour BoundsColour{120, 200, 255};
const Colour TrailColour{255, 255, 255};
const Colour BarColour{16, 12, 28};
const Colour TextColour{230, 230, 240};
const Colour WarningColour{255, 110, 90};
const Colour PathColour{120, 255, 140};  // the proof's winning path
const int BarTop = EditorBarTop;

const char* const HelpLines[] = {
    "1 platform   2 wall   3 guard   4 box   5 trampoline   6 start   7 exit   0 select only",
    "mouse: click to place, drag a piece to move it, drag an end to resize it",
    "Backspace delete   Q / E trampoline strength -/+   X / Y wrap across / down",
    "G grid   U undo   I redo   N new level   O export (file and code)",
    "T test play ('Z' returns)   P prove ('C' cancels)   S save   L play in game",
    "H this help   Escape quit",
};

}  // namespace

void DrawHelp(const Editor& e) {
    SetColour(Colour{16, 12, 28});
    FillRect(60, 280, 940, 300 + 24 * int(std::size(HelpLines)));
    SetColour(TextColour);
    int y = 305;
    for (const char* line : HelpLines) {
        PrintText(80, y, e.font, line);
        y += 24;
    }
    SetColour(Colour{255, 255, 255});
}

void DrawLevel(Editor& e) {
    const Level& level = e.model.level();
    DrawLevelStill(level, e.skin, e.settings);
    DrawPunkStanding(e.skin, level.startX, level.startY);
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
        int feet = int(g.y) + GuardSprite.Below();
        DrawLine(int(g.minX), feet, int(g.maxX), feet);
        DrawLine(int(g.minX), feet - 10, int(g.minX), feet + 4);
        DrawLine(int(g.maxX), feet - 10, int(g.maxX), feet + 4);
    }
    if (e.trail.size() > 1) {
        SetColourAndWidth(TrailColour, 2);
        for (size_t i = 1; i < e.trail.size(); ++i)
            DrawLine(int(e.trail[i - 1].x), int(e.trail[i - 1].y) + 20, int(e.trail[i].x), int(e.trail[i].y) + 20);
    }
    if (Proved(e) && e.provedPath.size() > 1) {
        SetColourAndWidth(PathColour, 2);
        for (size_t i = 1; i < e.provedPath.size(); ++i)
            DrawLine(int(e.provedPath[i - 1].x), int(e.provedPath[i - 1].y) + 20, int(e.provedPath[i].x),
                     int(e.provedPath[i].y) + 20);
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
                       (Proved(e) ? ", proved" : ", not proved") + (e.model.Changed() ? ", changed" : "");
    PrintText(8, 790, e.font, (e.model.StatusLine(MouseX, MouseY) + "   " + tool).c_str());
    // The last message on a strip at the top, the warnings under it.
    SetColour(BarColour);
    FillRect(0, 0, 1000, 24);
    SetColour(TextColour);
    PrintText(8, 18, e.font, e.message.c_str());
    SetColour(WarningColour);
    int y = 44;
    for (const std::string& w : e.model.Warnings()) {
        PrintText(8, y, e.font, ("! " + w).c_str());
        y += 18;
    }
    SetColour(Colour{255, 255, 255});
}

