// The level being edited: its pieces, what the mouse is over, the edits
// (place, drag, resize, delete, strength, wrap), grid snap, undo and redo,
// and the live checks of what the game would refuse or what cannot work.
// Touches no GL; the editor's screen draws it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "world/level.h"

enum class Piece { Platform, Wall, Guard, Box, Trampoline, Start, Exit, None };

// What a drag takes hold of: the whole piece, or one of its two ends (a
// platform's or a trampoline's x1 and x2, a wall's y1 and y2, a guard's patrol
// bounds).
enum class Grip { Body, FirstEnd, SecondEnd };

struct PieceAt {
    Piece kind = Piece::None;
    int index = 0;  // within its table; 0 for the start and the exit
    Grip grip = Grip::Body;
};

// Sizes a new piece gets.
enum : int {
    NewPlatformLength = 150,
    NewWallHeight = 100,
    NewGuardReach = 100,  // patrol bounds this far either side
    NewTrampolineLength = 80,
    NewTrampolineStrength = 400,
    GripReach = 8,  // how near an end a press takes the end
};

class EditorModel {
public:
    EditorModel();

    // An empty level: no pieces, the start at the bottom left, the exit at
    // the bottom right, no wrap. Clears the undo history.
    void NewLevel();
    // Takes a level's text (as its level file holds it); false with the reader's
    // complaint when it is not whole, the level then as far as it was read.
    bool Load(const std::string& text, std::string& problems);
    // The same two as edits: one undo step each, the history kept and the
    // level not marked saved ('U' brings back the level before).
    void NewLevelAsEdit();
    void LoadAsEdit(const std::string& text);
    std::string Text() const;  // the level as its level file would hold it

    const Level& level() const { return *level_; }
    // A copy of the level as the game loads it for an attempt: the player at
    // the start, still, no box burning.
    std::unique_ptr<Level> AtStart() const;

    // Grid snap: positions round to the grid when on.
    bool snap = true;
    int grid = 10;
    int Snap(int v) const;

    // The piece (and the grip) under a point, topmost first: the start, the
    // exit, boxes, guards, trampolines, walls, platforms.
    PieceAt Hit(int x, int y) const;

    // Each edit is one step for undo. Place is false when the kind's table
    // holds 100 already. A box, guard, start or exit pressed onto a platform
    // (on its top or a few units above it) sits on its top.
    bool Place(Piece kind, int x, int y);
    // Drags what was hit to (x, y): the body moves by the pointer's travel
    // from (fromX, fromY); an end follows the pointer.
    void Drag(const PieceAt& what, int fromX, int fromY, int x, int y);
    // Ends a drag: one undo step for the whole drag, if it changed anything.
    void EndDrag();
    void Delete(const PieceAt& what);
    void ChangeStrength(const PieceAt& what, int by);
    void ToggleWrapX();
    void ToggleWrapY();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < history_.size(); }
    // True when the level differs from the one last marked saved.
    bool Changed() const { return Text() != savedText_; }
    void MarkSaved() { savedText_ = Text(); }

    // What the game would refuse or what cannot work, one line each.
    std::vector<std::string> Warnings() const;
    // "platforms 3/100  walls 0/100 ... x 420 y 610": each kind's count against
    // its limit, and the pointer in game units.
    std::string StatusLine(int pointerX, int pointerY) const;

private:
    void Record();  // pushes the level as a new undo step, dropping the redo side
    template <typename Ledge>
    void DragLedge(Ledge& ledge, Grip grip, int x, int dx, int dy) const;
    void Restore(const std::string& text);

    std::unique_ptr<Level> level_;
    std::unique_ptr<Level> dragBase_;  // the level as a drag found it
    std::vector<std::string> history_;  // level texts; history_[at_] is the current one
    size_t at_ = 0;
    std::string savedText_;
};

// Its name in the status line and the warnings.
const char* PieceName(Piece kind);
