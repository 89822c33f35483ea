/*
 * Holds one level and turns placing, dragging, resizing and deleting into changes of it, with
 * undo. The history is a list of whole level texts and an index to the current one, so undo and
 * redo parse a neighbouring text back into the level instead of reversing an edit. An edit changes
 * the level first and then calls Record, which adds a step only when the text differs. A drag is
 * the exception: it works from a copy taken at its first move and is recorded once, when EndDrag
 * is called. Hit finds the piece and grip that the later calls act on, and Warnings and the status
 * line are worked out afresh from the level.
 */
#include "editor/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "world/objects.h"
#include "world/rules.h"

namespace {

bool Near(int a, int b) { return std::abs(a - b) <= GripReach; }
bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}
// Whether (x, y) is on a piece drawn at (px, py).
bool OnSprite(int x, int y, int px, int py, const SpriteBox& s) {
    // The sprite's extents are measured from the piece's own point, which need not be its middle,
    // so each side has its own distance.
    return Inside(x, y, px - s.left, py - s.above, px + s.Right(), py + s.Below());
}
bool OnScreen(double x, double y) { return x >= 0 && x <= LevelWidth && y >= 0 && y <= LevelHeight; }

// Indexes count from 0 but the maker reads from 1: index 0 of the platforms is "platform 1".
std::string Numbered(Piece kind, int index) { return std::string(PieceName(kind)) + " " + std::to_string(index + 1); }

// A ledge (platform or trampoline) from x1 to x2 at y, drawn 8 thick.
PieceAt HitLedge(Piece kind, int index, int x1, int x2, int y, int px, int py) {
    // The ends may have been dragged past each other, so min and max find the true left and right.
    // The grip margin lies outside the ledge on all sides.
    if (!Inside(px, py, std::min(x1, x2) - GripReach, y - GripReach, std::max(x1, x2) + GripReach, y + LedgeThickness + GripReach))
        return {};
    // The first end is asked first, so on a ledge too short to tell the ends apart it is the one
    // taken. The ends mean x1 and x2, not left and right.
    Grip grip = Near(px, x1) ? Grip::FirstEnd : Near(px, x2) ? Grip::SecondEnd : Grip::Body;
    return {kind, index, grip};
}

// How far above a platform's top (or on it) a press puts a piece on it.
constexpr int SitReach = 12;

// Where a piece placed with its point at (x, y) stands: on the top of the
// platform the press is on or just above (the nearest), so that it is not
// drawn half inside it; else where it was placed.
int SittingY(const Level& l, const SpriteBox& sprite, int x, int y) {
    int best = -1;
    for (int i = 0; i < l.platformCount; ++i) {
        const Platform& p = l.platforms[i];
        if (x < std::min(p.x1, p.x2) || x > std::max(p.x1, p.x2)) continue;
        // For a platform at y 400, points from 388 to 408 count as on it.
        if (y < p.y - SitReach || y > p.y + LedgeThickness) continue;
        // The strict comparison keeps the lower index when two platforms are equally near.
        if (best < 0 || std::abs(p.y - y) < std::abs(l.platforms[best].y - y)) best = i;
    }
    // The sprite's lowest edge is Below() under its point, so subtracting that puts the edge
    // exactly on the platform's top.
    return best < 0 ? y : l.platforms[best].y - sprite.Below();
}

}  // namespace

const char* PieceName(Piece kind) {
    switch (kind) {
        case Piece::Platform: return "platform";
        case Piece::Wall: return "wall";
        case Piece::Guard: return "guard";
        case Piece::Box: return "box";
        case Piece::Trampoline: return "trampoline";
        case Piece::Start: return "start";
        case Piece::Exit: return "exit";
        default: return "nothing";
    }
}

// The level has to exist before NewLevel runs, as that writes through level_. NewLevel also gives
// the history its first text, which Record and EndDrag rely on.
EditorModel::EditorModel() : level_(std::make_unique<Level>()) { NewLevel(); }

namespace {

void MakeEmptyLevel(Level& level) {
    InitLevel(level);
    level.startX = 60;
    level.startY = 700;
    level.exitX = 940;
    level.exitY = 710;
}

}  // namespace

// Starts the history again, so nothing before this can be undone; NewLevelAsEdit is the form that
// keeps it. The saved text is cleared rather than set to the new level's text.
void EditorModel::NewLevel() {
    MakeEmptyLevel(*level_);
    history_.assign(1, Text());
    at_ = 0;
    savedText_.clear();
}

// The level keeps what the parser took from the text even when this returns false. The history and
// the saved text hold the level as formatted again, not the text passed in, because later
// comparisons are with Text() and a difference in layout alone would look like an edit.
bool EditorModel::Load(const std::string& text, std::string& problems) {
    InitLevel(*level_);
    bool whole = ParseLevelText(*level_, text.data(), text.size(), problems);
    history_.assign(1, Text());
    at_ = 0;
    savedText_ = history_[0];
    return whole;
}

// Keeps the history, so the level before it comes back with one undo. On a level that is already
// empty Record adds no step.
void EditorModel::NewLevelAsEdit() {
    MakeEmptyLevel(*level_);
    Record();
}

// Restore leaves the history alone, so the Record after it makes the loaded text one undo step.
// Parse problems are not reported here, unlike in Load.
void EditorModel::LoadAsEdit(const std::string& text) {
    Restore(text);
    Record();
}

std::string EditorModel::Text() const { return FormatLevelText(*level_); }

// A copy with the play state set back to the beginning: the player at the start, at rest and
// standing, no box burning, no events pending. Playing it leaves the edited level as it is.
std::unique_ptr<Level> EditorModel::AtStart() const {
    auto start = std::make_unique<Level>(*level_);
    start->playerX = start->startX;
    start->playerY = start->startY;
    start->playerVX = start->playerVY = 0;
    start->burningBoxes = 0;
    start->events = ObjectEvents{};
    start->standing = true;
    for (int i = 0; i < start->boxCount; ++i) start->boxes[i].burning = false;
    return start;
}

int EditorModel::Snap(int v) const {
    if (!snap || grid <= 1) return v;
    // Rounds to the nearest grid line, halves away from zero: with a grid of 10, 14 gives 10, 15
    // gives 20 and -15 gives -20.
    return int(std::lround(double(v) / grid)) * grid;
}

// The order of the tests decides what a press takes where pieces overlap: start, exit, boxes,
// guards, trampolines, walls, then platforms. Within a table the search runs backwards, so the
// piece added last is found first.
PieceAt EditorModel::Hit(int x, int y) const {
    const Level& l = *level_;
    if (OnSprite(x, y, l.startX, l.startY, PunkSprite)) return {Piece::Start, 0, Grip::Body};
    if (OnSprite(x, y, l.exitX, l.exitY, ExitSprite)) return {Piece::Exit, 0, Grip::Body};
    for (int i = l.boxCount - 1; i >= 0; --i)
        if (OnSprite(x, y, l.boxes[i].x, l.boxes[i].y, BoxSprite)) return {Piece::Box, i, Grip::Body};
    for (int i = l.guardCount - 1; i >= 0; --i) {
        const Guard& g = l.guards[i];
        // The Inside test below checks one axis only: y goes in the place of x, and the zeros make
        // the other axis pass. The bounds can then be gripped at the guard's height however far
        // they are from its body.
        int gy = int(g.y);
        // The patrol bounds are marked at the guard's feet.
        if (Inside(y, 0, gy - GuardSprite.above, 0, gy + GuardSprite.Below(), 0)) {
            // The bounds come before the body, so a bound that lies over the guard itself can
            // still be taken.
            if (Near(x, int(g.minX))) return {Piece::Guard, i, Grip::FirstEnd};
            if (Near(x, int(g.maxX))) return {Piece::Guard, i, Grip::SecondEnd};
        }
        if (OnSprite(x, y, int(g.x), gy, GuardSprite)) return {Piece::Guard, i, Grip::Body};
    }
    for (int i = l.trampolineCount - 1; i >= 0; --i) {
        const Trampoline& t = l.trampolines[i];
        PieceAt at = HitLedge(Piece::Trampoline, i, t.x1, t.x2, t.y, x, y);
        if (at.kind != Piece::None) return at;
    }
    for (int i = l.wallCount - 1; i >= 0; --i) {
        const Wall& w = l.walls[i];
        if (!Inside(x, y, w.x - GripReach, std::min(w.y1, w.y2) - GripReach, w.x + WallThickness + GripReach,
                    std::max(w.y1, w.y2) + GripReach))
            continue;
        Grip grip = Near(y, w.y1) ? Grip::FirstEnd : Near(y, w.y2) ? Grip::SecondEnd : Grip::Body;
        return {Piece::Wall, i, grip};
    }
    for (int i = l.platformCount - 1; i >= 0; --i) {
        const Platform& p = l.platforms[i];
        PieceAt at = HitLedge(Piece::Platform, i, p.x1, p.x2, p.y, x, y);
        if (at.kind != Piece::None) return at;
    }
    return {};
}

// False means nothing was placed and the history is unchanged: the table is full, or the kind is
// none that can be placed. The start and the exit are moved, not added, so they have no limit.
bool EditorModel::Place(Piece kind, int x, int y) {
    Level& l = *level_;
    x = Snap(x);
    // Snapped before SittingY, so the reach to a platform is measured from the snapped point, and
    // a piece that sits on a platform keeps the exact height even off the grid. With a grid of 10,
    // a press at 386 becomes 390 and reaches a platform at 400.
    y = Snap(y);
    switch (kind) {
        case Piece::Platform:
            if (l.platformCount >= MaxLevelObjects) return false;
            l.platforms[l.platformCount++] = Platform{x, x + NewPlatformLength, y};
            break;
        case Piece::Wall:
            if (l.wallCount >= MaxLevelObjects) return false;
            l.walls[l.wallCount++] = Wall{x, y, y + NewWallHeight};
            break;
        case Piece::Guard:
            if (l.guardCount >= MaxLevelObjects) return false;
            y = SittingY(l, GuardSprite, x, y);
            l.guards[l.guardCount++] =
                Guard{float(x), float(y), GuardStartSpeed, float(x - NewGuardReach), float(x + NewGuardReach)};
            break;
        case Piece::Box:
            if (l.boxCount >= MaxLevelObjects) return false;
            y = SittingY(l, BoxSprite, x, y);
            l.boxes[l.boxCount++] = Box{x, y, false, 0};
            break;
        case Piece::Trampoline:
            if (l.trampolineCount >= MaxLevelObjects) return false;
            // The height comes first here, while in Platform it comes last.
            l.trampolines[l.trampolineCount++] = Trampoline{y, x, x + NewTrampolineLength, NewTrampolineStrength};
            break;
        case Piece::Start:
            l.startX = x;
            l.startY = SittingY(l, PunkSprite, x, y);
            break;
        case Piece::Exit:
            l.exitX = x;
            l.exitY = SittingY(l, ExitSprite, x, y);
            break;
        default:
            return false;
    }
    Record();
    return true;
}

// A platform or a trampoline: an end follows the pointer, the body moves by
// the pointer's travel and keeps its length.
template <typename Ledge>
void EditorModel::DragLedge(Ledge& ledge, Grip grip, int x, int dx, int dy) const {
    // An end is free to pass the other one; Warnings then reports the ledge as having no length.
    if (grip == Grip::FirstEnd) ledge.x1 = Snap(x);
    else if (grip == Grip::SecondEnd) ledge.x2 = Snap(x);
    else {
        // Only x1 is snapped and x2 follows from the length. Snapping both could stretch the
        // ledge: with a grid of 10, one from 3 to 98 would become 0 to 100 instead of 0 to 95.
        int length = ledge.x2 - ledge.x1;
        ledge.x1 = Snap(ledge.x1 + dx);
        ledge.x2 = ledge.x1 + length;
        ledge.y = Snap(ledge.y + dy);
    }
}

// The from point is where the press began, not the pointer's last place, and the index must be
// that of a piece in the level as it stood then, since it is not checked here.
void EditorModel::Drag(const PieceAt& what, int fromX, int fromY, int x, int y) {
    // Each move starts again from the level as it was at the first one. Adding small steps to an
    // already snapped piece would lose them: with a grid of 10, a piece at 100 moved 3 at a time
    // would stay at 100, while from the base a travel of 6 takes it to 110.
    if (!dragBase_) dragBase_ = std::make_unique<Level>(*level_);
    *level_ = *dragBase_;
    Level& l = *level_;
    int dx = x - fromX, dy = y - fromY;
    int i = what.index;
    switch (what.kind) {
        case Piece::Platform:
            DragLedge(l.platforms[i], what.grip, x, dx, dy);
            break;
        case Piece::Trampoline:
            DragLedge(l.trampolines[i], what.grip, x, dx, dy);
            break;
        case Piece::Wall: {
            Wall& w = l.walls[i];
            if (what.grip == Grip::FirstEnd) w.y1 = Snap(y);
            else if (what.grip == Grip::SecondEnd) w.y2 = Snap(y);
            else {
                int height = w.y2 - w.y1;
                w.x = Snap(w.x + dx);
                w.y1 = Snap(w.y1 + dy);
                w.y2 = w.y1 + height;
            }
            break;
        }
        case Piece::Guard: {
            Guard& g = l.guards[i];
            if (what.grip == Grip::FirstEnd) g.minX = float(Snap(x));
            else if (what.grip == Grip::SecondEnd) g.maxX = float(Snap(x));
            else {
                // The bounds shift by the distance the guard really moved after snapping, so the
                // patrol keeps its width. With a grid of 10, a guard at 205 between 105 and 305
                // dragged by 12 goes to 220, and its bounds to 120 and 320.
                float moved = float(Snap(int(g.x) + dx)) - g.x;
                g.x += moved;
                g.minX += moved;
                g.maxX += moved;
                g.y = float(Snap(int(g.y) + dy));
            }
            break;
        }
        case Piece::Box:
            l.boxes[i].x = Snap(l.boxes[i].x + dx);
            l.boxes[i].y = Snap(l.boxes[i].y + dy);
            break;
        case Piece::Start:
            l.startX = Snap(l.startX + dx);
            l.startY = Snap(l.startY + dy);
            break;
        case Piece::Exit:
            l.exitX = Snap(l.exitX + dx);
            l.exitY = Snap(l.exitY + dy);
            break;
        default:
            break;
    }
}

// Makes the whole drag one undo step, or none when the level ends as it began. Without a drag
// under way it does nothing. The base must be dropped here, or the next drag would start from an
// outdated level.
void EditorModel::EndDrag() {
    if (!dragBase_) return;
    dragBase_.reset();
    if (Text() != history_[at_]) Record();
}

template <typename T>
static void RemoveAt(T* table, int& count, int index) {
    if (index < 0 || index >= count) return;
    // The later pieces move down one place and keep their order, so an index held for one of them
    // from before no longer names the same piece.
    for (int i = index; i + 1 < count; ++i) table[i] = table[i + 1];
    --count;
}

void EditorModel::Delete(const PieceAt& what) {
    Level& l = *level_;
    switch (what.kind) {
        case Piece::Platform: RemoveAt(l.platforms, l.platformCount, what.index); break;
        case Piece::Wall: RemoveAt(l.walls, l.wallCount, what.index); break;
        case Piece::Guard: RemoveAt(l.guards, l.guardCount, what.index); break;
        case Piece::Box: RemoveAt(l.boxes, l.boxCount, what.index); break;
        case Piece::Trampoline: RemoveAt(l.trampolines, l.trampolineCount, what.index); break;
        default: return;  // the start and the exit stay
    }
    Record();
}

void EditorModel::ChangeStrength(const PieceAt& what, int by) {
    if (what.kind != Piece::Trampoline || what.index < 0 || what.index >= level_->trampolineCount) return;
    int& strength = level_->trampolines[what.index].strength;
    // Strength stops at 0: 30 weakened by 50 gives 0, and weakening it again changes no text, so
    // Record adds no step.
    strength = std::max(0, strength + by);
    Record();
}

void EditorModel::ToggleWrapX() {
    level_->wrapX = !level_->wrapX;
    Record();
}

void EditorModel::ToggleWrapY() {
    level_->wrapY = !level_->wrapY;
    Record();
}

void EditorModel::Record() {
    std::string text = Text();
    // Returning before the resize matters: an edit that changes nothing keeps the steps that can
    // still be redone.
    if (text == history_[at_]) return;
    // A new edit after undo drops the undone texts. With five texts and at_ at 2, three are kept,
    // the new one is added and at_ becomes 3.
    history_.resize(at_ + 1);
    history_.push_back(text);
    at_ = history_.size() - 1;
}

// Changes only the level, not the history or at_, so the callers set those themselves.
void EditorModel::Restore(const std::string& text) {
    std::string problems;
    InitLevel(*level_);
    ParseLevelText(*level_, text.data(), text.size(), problems);
}

bool EditorModel::Undo() {
    if (!CanUndo()) return false;
    // The texts after at_ stay in the history for Redo until Record drops them.
    Restore(history_[--at_]);
    return true;
}

bool EditorModel::Redo() {
    if (!CanRedo()) return false;
    Restore(history_[++at_]);
    return true;
}

std::vector<std::string> EditorModel::Warnings() const {
    const Level& l = *level_;
    std::vector<std::string> w;
    // One point stands for the whole piece: the left end of a ledge, the upper end of a wall, the
    // own point of the others. The screen's edges count as on it.
    auto offScreen = [&](Piece kind, int i, double x, double y) {
        if (!OnScreen(x, y)) w.push_back(Numbered(kind, i) + " is off the screen");
    };
    for (int i = 0; i < l.platformCount; ++i) {
        const Platform& p = l.platforms[i];
        offScreen(Piece::Platform, i, std::min(p.x1, p.x2), p.y);
        if (p.x2 <= p.x1) w.push_back(Numbered(Piece::Platform, i) + " has no length (its right end is not right of its left)");
    }
    for (int i = 0; i < l.wallCount; ++i) {
        const Wall& x = l.walls[i];
        offScreen(Piece::Wall, i, x.x, std::min(x.y1, x.y2));
        if (x.y2 <= x.y1) w.push_back(Numbered(Piece::Wall, i) + " has no height (its bottom is not below its top)");
    }
    for (int i = 0; i < l.guardCount; ++i) {
        const Guard& g = l.guards[i];
        offScreen(Piece::Guard, i, g.x, g.y);
        // In a patrol this narrow no position satisfies the next test either, so the else keeps
        // the guard to one warning.
        if (g.maxX - g.minX < 2 * GuardHalfWidth)
            w.push_back(Numbered(Piece::Guard, i) + " has no room to patrol");
        else if (g.x < g.minX + GuardHalfWidth || g.x > g.maxX - GuardHalfWidth)
            w.push_back(Numbered(Piece::Guard, i) + " stands outside its patrol bounds");
    }
    for (int i = 0; i < l.boxCount; ++i) offScreen(Piece::Box, i, l.boxes[i].x, l.boxes[i].y);
    for (int i = 0; i < l.trampolineCount; ++i) {
        const Trampoline& t = l.trampolines[i];
        offScreen(Piece::Trampoline, i, std::min(t.x1, t.x2), t.y);
        if (t.x2 <= t.x1) w.push_back(Numbered(Piece::Trampoline, i) + " has no length");
        if (t.strength <= 0) w.push_back(Numbered(Piece::Trampoline, i) + " does not bounce (strength 0)");
    }
    if (!OnScreen(l.startX, l.startY)) w.push_back("the start is off the screen");
    if (!OnScreen(l.exitX, l.exitY)) w.push_back("the exit is off the screen");
    for (int i = 0; i < l.wallCount; ++i) {
        const Wall& x = l.walls[i];
        const SpriteBox& s = PunkSprite;
        // The wall is taken as the line at its x, without its thickness, against the player's
        // sprite box at the start. Touching counts as inside.
        bool across = l.startX - s.left <= x.x && x.x <= l.startX + s.Right();
        bool along = std::min(x.y1, x.y2) <= l.startY + s.Below() && std::max(x.y1, x.y2) >= l.startY - s.above;
        if (across && along) w.push_back("the start is inside " + Numbered(Piece::Wall, i));
    }
    // Given only for a level without boxes; with a box in it, a start on the exit is not reported.
    if (ExitReaches(l.exitX, l.exitY, l.startX, l.startY) && l.boxCount == 0) w.push_back("the level is won where it starts (the start is on the exit)");
    const struct {
        Piece kind;
        int count;
    } tables[] = {{Piece::Platform, l.platformCount}, {Piece::Wall, l.wallCount}, {Piece::Guard, l.guardCount},
                  {Piece::Box, l.boxCount}, {Piece::Trampoline, l.trampolineCount}};
    // Warns as soon as a table is full, which is when Place begins to refuse that kind.
    for (const auto& t : tables)
        if (t.count >= MaxLevelObjects) w.push_back(std::string("no room for another ") + PieceName(t.kind));
    return w;
}

std::string EditorModel::StatusLine(int pointerX, int pointerY) const {
    const Level& l = *level_;
    char line[256];
    // The limits of 100 are written into the text, not taken from MaxLevelObjects, so the two have
    // to be kept in step. Wrap shows one character per axis: "X-" is the sides only, "--" is none.
    std::snprintf(line, sizeof line,
                  "platforms %d/100  walls %d/100  guards %d/100  boxes %d/100  trampolines %d/100  wrap %s%s  "
                  "x %d y %d",
                  l.platformCount, l.wallCount, l.guardCount, l.boxCount, l.trampolineCount, l.wrapX ? "X" : "-",
                  l.wrapY ? "Y" : "-", pointerX, pointerY);
    return line;
}
