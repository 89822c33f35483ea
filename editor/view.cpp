/*
 * Draws the editor's picture in layers: the level with the player at its start, then the guides
 * over it, then the strips, palette and panels round the pointer. DrawOverlay runs the upper
 * layers and asks ShownStrips which strips are open, working from the pointer, the drag in hand
 * and the number of warnings. PalettePieceAt finds a palette cell from the same constants the
 * palette is drawn with, so picture and press agree. The code reads the Editor state and the
 * global pointer position, and edits no piece of the level.
 */
#include "editor/view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gl.h"

#include "editor/proof_panel.h"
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

// DrawHelp takes its box height from the number of these strings, so a line may be added or
// dropped here alone. The box width is fixed, so a longer line has to fit it.
const char* const HelpLines[] = {
    "1 platform   2 wall   3 guard   4 box   5 trampoline   6 start   7 exit   0 select only",
    "  (or press a piece in the strip at the bottom right)",
    "mouse: click to place, drag a piece to move it, drag an end to resize it",
    "  a box, guard, start or exit pressed onto a platform stands on its top",
    "Backspace delete   Q / E trampoline strength -/+   X / Y wrap across / down (dashed edges)",
    "G grid   U undo   I redo   N new level   O export (file and code)",
    "T test play ('Z' returns)   P prove ('C' cancels)   S save   L play in game",
    "The strips at the top and bottom fold to a thin tab while the pointer is on",
    "  them (or a piece is dragged), so that all the level shows; the palette",
    "  stays while the pointer is over it (drag a piece under it)",
    "H this help   Escape quit",
};

}  // namespace

// Eleven lines give a box from 280 to 300 + 24 * 11 = 564, with text at y 305 for the first line
// and 545 for the last.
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

// The player's figure goes on after the level, so it shows in front of a piece that covers the
// start.
void DrawLevel(Editor& e) {
    const Level& level = e.model.level();
    DrawLevelStill(level, e.skin, e.settings);
    DrawPunkStanding(e.skin, level.startX, level.startY);
}

namespace {

const Colour WrapColour{90, 240, 255};
const Colour LabelColour{255, 240, 170};
// Height of the tab left at the edge when a strip folds.
constexpr int FoldedTab = 3;  // a folded strip's tab
// Text baselines start 14 below WarningsTop and step by WarningLine. Two warnings make the top
// strip 30 + 18 * 2 = 66 high; with none it is 24, just the message row.
constexpr int WarningsTop = 30, WarningLine = 18;

// The palette's cells, left to right: its pieces and their keys.
struct PaletteCell {
    Piece piece;
    char key;
};
// The order here is the order on screen, and PalettePieceAt indexes the table by position. The key
// is only the label drawn in the cell. Piece::None is the select-only cell, lit while no piece is
// chosen as the tool.
const PaletteCell PaletteCells[] = {{Piece::Platform, '1'}, {Piece::Wall, '2'}, {Piece::Guard, '3'},
                                    {Piece::Box, '4'},      {Piece::Trampoline, '5'}, {Piece::Start, '6'},
                                    {Piece::Exit, '7'},     {Piece::None, '0'}};
constexpr int PaletteCellWidth = 36;
// Set from the right edge: 8 cells of 36 take 288 units, so the palette starts at 712. Another
// cell moves it left and narrows the bottom strip's tab with it.
constexpr int PaletteLeft = 1000 - PaletteCellWidth * int(std::size(PaletteCells));

// A rectangle in the colour, alpha of 255 opaque.
void FillTranslucent(int x1, int y1, int x2, int y2, Colour colour, int alpha) {
    SetColour(colour);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, alpha / 255.0f);
    FillRect(x1, y1, x2, y2);
    SetColour(colour);
}

// A dashed line from (x1, y1) to (x2, y2), one of them level.
void DashedLine(int x1, int y1, int x2, int y2) {
    const int dash = 12;
    if (y1 == y2)
        for (int x = x1; x < x2; x += 2 * dash) DrawLine(x, y1, std::min(x + dash, x2), y1);
    else
        for (int y = y1; y < y2; y += 2 * dash) DrawLine(x1, y, x1, std::min(y + dash, y2));
}

// The level's wrapping edges: dashed lines along them and arrows pointing
// out across them.
void DrawWrapEdges(const Level& l) {
    SetColourAndWidth(WrapColour, 2);
    if (l.wrapX) {
        DashedLine(2, 0, 2, LevelHeight);
        DashedLine(LevelWidth - 2, 0, LevelWidth - 2, LevelHeight);
        for (int y : {200, 400, 600}) {
            DrawLine(14, y - 8, 6, y);
            DrawLine(6, y, 14, y + 8);
            DrawLine(LevelWidth - 14, y - 8, LevelWidth - 6, y);
            DrawLine(LevelWidth - 6, y, LevelWidth - 14, y + 8);
        }
    }
    if (l.wrapY) {
        DashedLine(0, 2, LevelWidth, 2);
        DashedLine(0, LevelHeight - 2, LevelWidth, LevelHeight - 2);
        for (int x : {250, 500, 750}) {
            DrawLine(x - 8, 14, x, 6);
            DrawLine(x, 6, x + 8, 14);
            DrawLine(x - 8, LevelHeight - 14, x, LevelHeight - 6);
            DrawLine(x, LevelHeight - 6, x + 8, LevelHeight - 14);
        }
    }
    SetColourAndWidth(Colour{255, 255, 255}, 1);
}

// The palette piece drawn small in the level's skin within the box.
void DrawPalettePiece(const Editor& e, Piece piece, int x, int y, int size) {
    const Skin& k = e.skin;
    Texture* t = nullptr;
    int w = size, h = size, dx = 0, dy = 0;
    switch (piece) {
        case Piece::Platform: t = k.platformTexture; h = 6; dy = size / 2; break;
        case Piece::Wall: t = k.wallTexture; w = 5; dx = size / 2 - 2; break;
        case Piece::Guard: t = k.guardLeftTexture; break;
        case Piece::Box: t = k.boxTexture; break;
        case Piece::Trampoline: t = k.trampolineTexture; h = 6; dy = size / 2; break;
        case Piece::Start: t = k.playerStanding; break;
        case Piece::Exit: t = k.exitTexture; break;
        default: break;
    }
    if (t) {
        DrawStretched(x + dx, y + dy, w, h, t);
        return;
    }
    // Select only: a pointer's arrow.
    SetColourAndWidth(TextColour, 2);
    DrawLine(x + 4, y + 3, x + 4, y + size - 3);
    DrawLine(x + 4, y + 3, x + size - 4, y + size / 2 + 2);
    DrawLine(x + 4, y + size - 3, x + size / 2, y + size / 2 + 2);
    SetColourAndWidth(Colour{255, 255, 255}, 1);
}

// The lit cell's ground goes down before the piece and key so that they show on it, and its frame
// comes last.
void DrawPalette(const Editor& e) {
    FillTranslucent(PaletteLeft, BarTop, 1000, LevelHeight, BarColour, 220);
    for (size_t i = 0; i < std::size(PaletteCells); ++i) {
        int x = PaletteLeft + int(i) * PaletteCellWidth;
        bool lit = PaletteCells[i].piece == e.tool;
        if (lit) {
            SetColour(Colour{80, 70, 30});
            FillRect(x + 1, BarTop + 1, x + PaletteCellWidth - 1, LevelHeight - 1);
        }
        DrawPalettePiece(e, PaletteCells[i].piece, x + 12, BarTop + 3, 21);
        SetColour(lit ? HoverColour : TextColour);
        char key[2] = {PaletteCells[i].key, 0};
        PrintText(x + 3, BarTop + 18, e.font, key);
        if (lit) {
            SetColourAndWidth(HoverColour, 2);
            DrawLine(x + 1, BarTop + 1, x + PaletteCellWidth - 1, BarTop + 1);
            DrawLine(x + PaletteCellWidth - 1, BarTop + 1, x + PaletteCellWidth - 1, LevelHeight - 1);
            DrawLine(x + PaletteCellWidth - 1, LevelHeight - 1, x + 1, LevelHeight - 1);
            DrawLine(x + 1, LevelHeight - 1, x + 1, BarTop + 1);
            SetColourAndWidth(Colour{255, 255, 255}, 1);
        }
    }
}

// A piece's numbers, for the label beside the pointer.
std::string PieceProperties(const Level& l, const PieceAt& at) {
    auto n = [](double v) { return std::to_string(long(std::lround(v))); };
    switch (at.kind) {
        case Piece::Platform: {
            const Platform& p = l.platforms[at.index];
            return "platform " + n(p.x1) + " - " + n(p.x2) + " at y " + n(p.y);
        }
        case Piece::Wall: {
            const Wall& w = l.walls[at.index];
            return "wall at x " + n(w.x) + ", y " + n(w.y1) + " - " + n(w.y2);
        }
        case Piece::Guard: {
            const Guard& g = l.guards[at.index];
            return "guard patrols x " + n(g.minX) + " - " + n(g.maxX);
        }
        case Piece::Box: return "box at " + n(l.boxes[at.index].x) + ", " + n(l.boxes[at.index].y);
        case Piece::Trampoline: {
            const Trampoline& t = l.trampolines[at.index];
            return "trampoline strength " + n(t.strength) + " (Q / E)";
        }
        case Piece::Start: return "start at " + n(l.startX) + ", " + n(l.startY);
        case Piece::Exit: return "exit at " + n(l.exitX) + ", " + n(l.exitY);
        default: return "";
    }
}

// Width is reckoned at 8 units a character, not measured. "box at 420, 610" is 15 characters, so
// 130 wide: with the pointer at x 900 it would end at 1046, so it flips to the left and starts at
// 754. Near the top, with the pointer above y 34, it drops below the pointer instead.
void DrawPropertyLabel(const Editor& e, const PieceAt& hover) {
    std::string text = PieceProperties(e.model.level(), hover);
    if (text.empty()) return;
    int width = 8 * int(text.size()) + 10;
    int x = MouseX + 16, y = MouseY - 30;
    if (x + width > 1000) x = MouseX - 16 - width;
    if (y < 4) y = MouseY + 16;
    FillTranslucent(x, y, x + width, y + 20, BarColour, 200);
    SetColour(LabelColour);
    PrintText(x + 5, y + 15, e.font, text.c_str());
}

constexpr int PanelLeft = 556, PanelRight = 996, PanelLine = 18;

// How hard the proof is to play, at the top right under the message strip:
// its score and group, its frame-exact key changes and the three-change
// shifts that win, with the fairness warning when a change must fall on one
// exact frame. It folds to a tab while the pointer is on it, so that the
// level under it can be reached.
void DrawDifficultyPanel(const Editor& e, int top) {
    const Difficulty& d = e.provedMeasure;
    std::vector<std::string> lines = DifficultyPanelLines(d);
    bool warn = d.oneFrameChanges > 0;
    int bottom = top + 8 + PanelLine * (int(lines.size()) + (warn ? 1 : 0));
    // The test uses the unfolded panel's area even while only the tab is drawn. Testing the tab
    // alone would open the panel again at once and make it flicker under a still pointer.
    if (MouseX >= PanelLeft && MouseX < PanelRight && MouseY >= top && MouseY < bottom) {
        FillTranslucent(PanelLeft, top, PanelRight, top + FoldedTab, warn ? WarningColour : PathColour, 160);
        return;
    }
    FillTranslucent(PanelLeft, top, PanelRight, bottom, BarColour, 200);
    int y = top + 16;
    for (size_t i = 0; i < lines.size(); ++i) {
        SetColour(i == 0 ? PathColour : TextColour);
        PrintText(PanelLeft + 8, y, e.font, lines[i].c_str());
        y += PanelLine;
    }
    if (warn) {
        SetColour(WarningColour);
        std::string line = "! " + std::to_string(d.oneFrameChanges) + (d.oneFrameChanges == 1 ? " change" : " changes") +
                           " on one exact frame: is it fair?";
        PrintText(PanelLeft + 8, y, e.font, line.c_str());
    }
    SetColour(Colour{255, 255, 255});
}

}  // namespace

// The result can be one line longer than the cap: five warnings with a cap of three give three and
// "and 2 more". Strip heights must therefore be worked out from this result, not from the cap.
std::vector<std::string> CappedWarnings(const std::vector<std::string>& all, size_t most) {
    if (all.size() <= most) return all;
    std::vector<std::string> shown(all.begin(), all.begin() + ptrdiff_t(most));
    shown.push_back("and " + std::to_string(all.size() - most) + " more");
    return shown;
}

// For x 750 the cell is (750 - 712) / 36 = 1, the wall. The select-only cell returns true with
// Piece::None, so the return value alone tells a hit from a miss; on a miss piece is left as it
// was. Whether the palette is folded is not looked at here.
bool PalettePieceAt(int x, int y, Piece& piece) {
    if (x < PaletteLeft || x >= 1000 || y < BarTop || y >= LevelHeight) return false;
    piece = PaletteCells[size_t((x - PaletteLeft) / PaletteCellWidth)].piece;
    return true;
}

// True means open, false folded to a tab. Bands are measured at their unfolded size, so a folded
// strip stays folded until the pointer leaves its whole band. The palette folds when the pointer
// is in the bottom band to its left, and stays when the pointer is over it; a drag folds all
// three.
StripsShown ShownStrips(const Editor& e) {
    StripsShown shown;
    bool dragging = e.pressed && e.held.kind != Piece::None;
    int y = MouseY;
    size_t warnings = CappedWarnings(e.model.Warnings()).size();
    // The same height is worked out again in DrawOverlay for the strip and for the difficulty
    // panel; the three must change together.
    int topBand = warnings ? WarningsTop + WarningLine * int(warnings) : 24;
    shown.top = y >= topBand;
    shown.bottom = y < BarTop;
    shown.palette = !dragging && !(y >= BarTop && MouseX < PaletteLeft);
    if (dragging) shown.top = shown.bottom = false;
    return shown;
}

// Later layers cover earlier ones: grid, wrap edges, patrols, trail, proof path and crosshair lie
// under the strips, and the property label comes last.
void DrawOverlay(Editor& e, const PieceAt& hover) {
    const Level& l = e.model.level();
    // One dot every five grid steps, so a grid of 10 shows dots 50 units apart. Finer grids still
    // snap but draw no dots.
    if (e.model.snap && e.model.grid >= 10) {
        SetColour(GridColour);
        for (int x = 0; x <= 1000; x += e.model.grid * 5)
            for (int y = 0; y < LevelHeight; y += e.model.grid * 5) FillRect(x, y, x + 1, y + 1);
    }
    DrawWrapEdges(l);
    SetColourAndWidth(BoundsColour, 2);
    for (int i = 0; i < l.guardCount; ++i) {
        const Guard& g = l.guards[i];
        // The patrol line is drawn at the guard's feet, with a tick at each bound reaching 10
        // above and 4 below.
        int feet = int(g.y) + GuardSprite.Below();
        DrawLine(int(g.minX), feet, int(g.maxX), feet);
        DrawLine(int(g.minX), feet - 10, int(g.minX), feet + 4);
        DrawLine(int(g.maxX), feet - 10, int(g.maxX), feet + 4);
    }
    // A line needs two points, so a trail of one draws nothing. It runs 20 units below the
    // recorded positions, as the proof's path does, so the two can be compared.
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
    // The crosshair marks the pointer, not the piece: it only shows that a press here would find
    // one.
    if (hover.kind != Piece::None) {
        SetColourAndWidth(HoverColour, 2);
        int x = MouseX, y = MouseY;
        DrawLine(x - 12, y, x + 12, y);
        DrawLine(x, y - 12, x, y + 12);
    }
    SetColourAndWidth(Colour{255, 255, 255}, 1);
    // The strips over the level are see-through, and fold to a thin tab while
    // the pointer is in their band (or a piece is dragged), so that every
    // unit of the level can be seen and pressed; the palette stays while the
    // pointer is over it.
    StripsShown shown = ShownStrips(e);
    if (shown.bottom) {
        FillTranslucent(0, BarTop, 1000, LevelHeight, BarColour, 200);
        SetColour(TextColour);
        PrintText(8, 790, e.font, e.model.StatusLine(MouseX, MouseY).c_str());
    } else {
        FillTranslucent(0, LevelHeight - FoldedTab, PaletteLeft, LevelHeight, TextColour, 160);
    }
    if (shown.palette) DrawPalette(e);
    else FillTranslucent(PaletteLeft, LevelHeight - FoldedTab, 1000, LevelHeight, HoverColour, 160);
    // The last message on a strip at the top, the warnings (three at most)
    // under it; a proof that failed says so in the warnings' colour.
    std::vector<std::string> warnings = CappedWarnings(e.model.Warnings());
    if (shown.top) {
        int bottom = warnings.empty() ? 24 : WarningsTop + WarningLine * int(warnings.size());
        FillTranslucent(0, 0, 1000, bottom, BarColour, 190);
        // Both tests match the start of the message, and lean on the wording in the proof panel's
        // code: "not proved: ..." and the fairness warning's "proved, but". Reworded there, such a
        // message would lose its colour here. A plain "proved: won in ..." keeps the text colour.
        bool refused = e.message.rfind("not proved", 0) == 0 || e.message.rfind("proved, but", 0) == 0;
        SetColour(refused ? WarningColour : TextColour);
        PrintText(8, 18, e.font, e.message.c_str());
        // The level's state at the strip's right end, over the message's
        // dark ground.
        std::string state = std::string(e.model.snap ? "grid" : "no grid") + (Proved(e) ? ", proved" : ", not proved") +
                            (e.model.Changed() ? ", changed" : "");
        // Again 8 units a character: "grid, not proved, changed" is 25, so the text starts at 792
        // and its ground at 784. It is drawn after the message, so it covers the tail of a long
        // one.
        int width = 8 * int(state.size());
        SetColour(BarColour);
        FillRect(992 - width - 8, 0, 1000, 24);
        SetColour(Proved(e) ? PathColour : TextColour);
        PrintText(992 - width, 18, e.font, state.c_str());
        SetColour(WarningColour);
        int y = WarningsTop + 14;
        for (const std::string& w : warnings) {
            PrintText(8, y, e.font, ("! " + w).c_str());
            y += WarningLine;
        }
    } else {
        FillTranslucent(0, 0, 1000, FoldedTab, warnings.empty() ? TextColour : WarningColour, 160);
    }
    // Needs a measure with at least one win in it, and waits while a search is running. The panel
    // sits 6 below the top strip's unfolded height, at 30 with no warnings and 72 with two, so it
    // does not jump when the strip folds.
    if (Proved(e) && e.provedMeasure.wins && !e.proof) {
        int top = (warnings.empty() ? 24 : WarningsTop + WarningLine * int(warnings.size())) + 6;
        DrawDifficultyPanel(e, top);
    }
    // Left out while a piece is dragged, so that the label does not hide where it is going.
    if (hover.kind != Piece::None && !(e.pressed && e.held.kind != Piece::None)) DrawPropertyLabel(e, hover);
    SetColour(Colour{255, 255, 255});
}
