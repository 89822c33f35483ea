#include "proof/reach.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "proof/inputs.h"
#include "proof/pacing.h"
#include "proof/replay.h"
#include "world/objects.h"
#include "world/rules.h"

namespace {

// The grid: cells Cell units square over a field wider and taller than the
// screen (the punk may walk off a side or jump above the top and come back).
constexpr int Cell = 10;
constexpr int FieldLeft = -500, FieldRight = 1500;
constexpr int FieldTop = -2500, FieldBottom = 1000;
constexpr int Columns = (FieldRight - FieldLeft) / Cell;
constexpr int Rows = (FieldBottom - FieldTop) / Cell;
constexpr int Unreached = Rows + 1;

// Room to spare on every rise: a jump is taken as this much higher than
// measured, and then this many units more.
constexpr double RiseScale = 1.25;
constexpr double RiseExtra = 20;

// Feet up to this far above a ledge take its push (the objects' action zone).
constexpr double PushZone = 30;
// A wall stops the punk where its point's height plus this crosses the wall.
constexpr double WallHeightBelowPoint = 100.0 / 3;

const FramePacing MeasuredPacings[] = {
    {PacingHeadless, 0, StoredGhostClockStartMs}, {PacingFixed, 30, 0}, {PacingFixed, 40, 0},
    {PacingFixed, 50, 0}, {PacingFixed, 60, 0}};

int ColumnOf(double x) { return int(std::floor((x - FieldLeft) / Cell)); }
int RowOf(double y) { return int(std::floor((y - FieldTop) / Cell)); }
double RowTop(int row) { return FieldTop + double(row) * Cell; }
double ColumnLeft(int column) { return FieldLeft + double(column) * Cell; }

// The highest rise from standing on one ledge across the screen at 700, the
// keys held from the start: a platform (strength < 0) or a trampoline.
double MeasureRise(int strength) {
    double best = 0;
    auto level = std::make_unique<Level>();
    for (const FramePacing& pacing : MeasuredPacings) {
        FrameTiming timing;
        PlanFrames(pacing, 400, timing);
        for (uint8_t keys : {uint8_t(KeyUp), uint8_t(KeyUp | KeyRight), uint8_t(KeyNone)}) {
            InitLevel(*level);
            if (strength < 0) level->platforms[level->platformCount++] = Platform{-5000, 6000, 700};
            else level->trampolines[level->trampolineCount++] = Trampoline{700, -5000, 6000, strength};
            level->startX = 500;
            level->startY = 650;
            level->playerX = 500;
            level->playerY = 650;
            level->exitX = level->exitY = -100000;
            level->boxCount = 1;  // a box far off: the level is never won
            level->boxes[0] = Box{-100000, -100000, false, 0};
            for (size_t f = 0; f < timing.frameTime.size(); ++f) {
                SimulateFrame(*level, timing.frameTime[f], keys);
                best = std::max(best, 650 - level->playerY);
            }
        }
    }
    return best;
}

// The punk rises from a take-off to its height and then falls until the next
// take-off: a cell is reached rising (under a ceiling row it can still climb
// to) or falling (only down and sideways from there).
struct Field {
    std::vector<int> rising = std::vector<int>(size_t(Columns) * Rows, Unreached);  // the best ceiling row
    std::vector<uint8_t> falling = std::vector<uint8_t>(size_t(Columns) * Rows, 0);
    // Where a ledge's push can start a rise (feet in its push zone or settle
    // band over it), the ceiling that rise reaches; a platform's push adds
    // to a rise under way (boost), a trampoline's sets it.
    std::vector<int> launch = std::vector<int>(size_t(Columns) * Rows, Unreached);
    std::vector<uint8_t> boost = std::vector<uint8_t>(size_t(Columns) * Rows, 0);
    std::vector<uint8_t> wallLeft = std::vector<uint8_t>(size_t(Columns) * Rows, 0);  // no way to the left
    std::vector<uint8_t> floor = std::vector<uint8_t>(size_t(Columns) * Rows, 0);     // no way down
    // Where a ledge puts the point back on its top, still: a rise starts
    // there afresh, whatever came in.
    std::vector<int> settle = std::vector<int>(size_t(Columns) * Rows, Unreached);
};

size_t At(int column, int row) { return size_t(row) * Columns + size_t(column); }

// The cells a ledge carries the point in, with the ceiling a take-off from it
// reaches.
void MarkLedge(const Level& level, Field& field, int x1, int x2, int y, double rise, bool pushes) {
    int ceiling = std::max(0, RowOf(y - FeetBelowPoint - rise * RiseScale - RiseExtra));
    int left = std::max(0, ColumnOf(std::min(x1, x2))), right = std::min(Columns - 1, ColumnOf(std::max(x1, x2)));
    int top = std::max(0, RowOf(y - FeetBelowPoint - PushZone - 1)), bottom = std::min(Rows - 1, RowOf(y - FeetBelowPoint + SettleBand));
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            field.launch[At(c, r)] = std::min(field.launch[At(c, r)], ceiling);
            if (pushes) field.boost[At(c, r)] = 1;
        }
    // Only columns wholly over the ledge are sure to meet it.
    int inLeft = std::max(0, ColumnOf(std::min(x1, x2) + Cell - 1)), inRight = std::min(Columns - 1, ColumnOf(std::max(x1, x2) + 1) - 1);
    for (int c = inLeft; c <= inRight; ++c) {
        // Feet falling onto the line land on it: no way down from the row
        // whose feet span it.
        int row = RowOf(y - FeetBelowPoint);
        if (row >= 0 && row < Rows) field.floor[At(c, row)] = 1;
        // Rows whose every point has its feet on or up to SettleBand below
        // the line are put back on top.
        for (int r = std::max(0, RowOf(y - FeetBelowPoint) + 1); r < Rows && RowTop(r) + Cell + FeetBelowPoint <= y + SettleBand; ++r)
            field.settle[At(c, r)] = std::min(field.settle[At(c, r)], ceiling);
        if (RowTop(RowOf(y - FeetBelowPoint)) == y - FeetBelowPoint) {
            int r = RowOf(y - FeetBelowPoint);
            if (r >= 0 && r < Rows) field.settle[At(c, r)] = std::min(field.settle[At(c, r)], ceiling);
        }
    }
}

void Prepare(const Level& level, Field& field) {
    double jump = HighestJump();
    for (int i = 0; i < level.platformCount; ++i) {
        const Platform& p = level.platforms[i];
        // Ledges whose push zones meet push together in one frame: each
        // takes a share of the rise, so the speed adds and the height grows
        // as its square.
        int together = 0;
        for (int j = 0; j < level.platformCount; ++j) {
            const Platform& q = level.platforms[j];
            bool overlap = std::max(std::min(p.x1, p.x2), std::min(q.x1, q.x2)) <= std::min(std::max(p.x1, p.x2), std::max(q.x1, q.x2));
            if (overlap && std::abs(q.y - p.y) <= PushZone + SettleBand) ++together;
        }
        MarkLedge(level, field, p.x1, p.x2, p.y, jump * together * together, true);
    }
    for (int i = 0; i < level.trampolineCount; ++i) {
        const Trampoline& t = level.trampolines[i];
        MarkLedge(level, field, t.x1, t.x2, t.y, std::max(jump, HighestBounce(t.strength)), false);
    }
    // A wall stops the point crossing its line only where the whole cell's
    // height band meets the wall; the crossing is put at the cell border
    // nearest the wall.
    for (int i = 0; i < level.wallCount; ++i) {
        const Wall& w = level.walls[i];
        int column = int(std::lround((w.x - FieldLeft) / double(Cell)));  // the border left of this column
        if (column <= 0 || column >= Columns) continue;
        double y1 = std::min(w.y1, w.y2), y2 = std::max(w.y1, w.y2);
        for (int r = 0; r < Rows; ++r) {
            double band = RowTop(r) + WallHeightBelowPoint;
            if (band >= y1 && band + Cell <= y2) field.wallLeft[At(column, r)] = 1;
        }
    }
}

// A seed: a cell, and the ceiling it is reached rising under (Unreached:
// falling).
struct Seed {
    size_t at;
    int ceiling;
};

// Spreads from the seeds: rising, a cell leads left and right (where no wall
// stands), up to the ceiling, and to falling; falling, left, right and down
// (where no ledge carries); both across the wrapping edges. A take-off cell
// starts a rise. The best ceilings first, so that every cell is spread from
// once with its best.
void Spread(const Level& level, Field& field, const std::vector<Seed>& seeds) {
    std::vector<std::vector<size_t>> buckets(size_t(Rows) + 1);
    std::vector<size_t> falls;
    size_t lowest = buckets.size();  // the best ceiling pushed since the last look
    // Enters cell (c, r) from `from` (a cell index, or none), rising under
    // ceiling or falling (Unreached).
    auto enter = [&](int c, int r, int ceiling, bool fromLaunch) {
        if (c < 0 || c >= Columns || r < 0 || r >= Rows) return;
        size_t at = At(c, r);
        if (field.settle[at] != Unreached) ceiling = field.settle[at];
        else if (field.launch[at] != Unreached) ceiling = std::min(ceiling, field.launch[at]);
        if (ceiling == Unreached) {
            if (field.falling[at] || field.rising[at] != Unreached) return;
            field.falling[at] = 1;
            falls.push_back(at);
            return;
        }
        ceiling = std::min(ceiling, r);
        if (ceiling >= field.rising[at]) return;
        field.rising[at] = ceiling;
        buckets[size_t(ceiling)].push_back(at);
        lowest = std::min(lowest, size_t(ceiling));
    };
    for (const Seed& seed : seeds) enter(int(seed.at % Columns), int(seed.at / Columns), seed.ceiling, false);
    int rowZero = RowOf(0), rowWrapTop = RowOf(750);
    int colWrapLeft = ColumnOf(990), colWrapRight = ColumnOf(10);
    // The ways on from a cell, rising under ceiling or falling (Unreached).
    auto leave = [&](size_t at, int ceiling) {
        int c = int(at % Columns), r = int(at / Columns);
        bool launch = field.launch[at] != Unreached;
        if (!field.wallLeft[at]) enter(c - 1, r, ceiling, launch);
        if (c + 1 < Columns && !field.wallLeft[At(c + 1, r)]) enter(c + 1, r, ceiling, launch);
        if (!field.floor[at]) enter(c, r + 1, Unreached, launch);
        if (ceiling != Unreached) {
            if (r - 1 >= ceiling) enter(c, r - 1, ceiling, launch);
            if (!field.falling[at]) {
                field.falling[at] = 1;
                falls.push_back(at);
            }
        }
        if (level.wrapX) {
            if (ColumnLeft(c) <= -1) enter(colWrapLeft, r, ceiling, false);
            if (ColumnLeft(c) + Cell >= 1001) enter(colWrapRight, r, ceiling, false);
        }
        if (level.wrapY) {
            if (RowTop(r) <= -1) enter(c, rowWrapTop, Unreached, false);
            if (RowTop(r) + Cell >= 801) enter(c, rowZero, Unreached, false);
        }
    };
    for (size_t b = std::min(lowest, buckets.size());;) {
        if (!falls.empty()) {
            size_t at = falls.back();
            falls.pop_back();
            leave(at, Unreached);
            b = std::min(b, lowest);
            lowest = buckets.size();
            continue;
        }
        if (b >= buckets.size()) break;
        if (buckets[b].empty()) {
            ++b;
            continue;
        }
        size_t at = buckets[b].back();
        buckets[b].pop_back();
        if (field.rising[at] != int(b)) continue;
        lowest = buckets.size();
        leave(at, int(b));
        b = std::min(b, lowest);
    }
}

// The cells whose points meet the area [left, right] x [top, bottom].
std::vector<size_t> CellsIn(double left, double top, double right, double bottom) {
    std::vector<size_t> cells;
    int c1 = std::max(0, ColumnOf(left)), c2 = std::min(Columns - 1, ColumnOf(right));
    int r1 = std::max(0, RowOf(top)), r2 = std::min(Rows - 1, RowOf(bottom));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) cells.push_back(At(c, r));
    return cells;
}

std::vector<size_t> ExitCells(const Level& l) {
    return CellsIn(l.exitX - ExitReachSide, l.exitY - ExitReachAbove, l.exitX + ExitReachSide, l.exitY + ExitReachBelow);
}
std::vector<size_t> BoxCells(const Box& b) {
    return CellsIn(b.x - BoxTouchLeft, b.y - BoxTouchAbove, b.x + BoxTouchRight, b.y + BoxTouchBelow);
}

bool Reached(const Field& field, size_t at) { return field.falling[at] || field.rising[at] != Unreached; }

bool AnyReached(const Field& field, const std::vector<size_t>& cells) {
    for (size_t at : cells)
        if (Reached(field, at)) return true;
    return false;
}

}  // namespace

double HighestJump() {
    static const double rise = MeasureRise(-1);
    return rise;
}

double HighestBounce(int strength) {
    static std::mutex lock;
    static std::map<int, double> known;
    std::lock_guard<std::mutex> hold(lock);
    auto found = known.find(strength);
    if (found != known.end()) return found->second;
    return known[strength] = MeasureRise(std::max(0, strength));
}

ReachVerdict CheckReach(const Level& level) {
    ReachVerdict verdict;
    Field field;
    Prepare(level, field);
    int startColumn = ColumnOf(level.startX), startRow = RowOf(level.startY);
    if (startColumn < 0 || startColumn >= Columns || startRow < 0 || startRow >= Rows) return verdict;
    Spread(level, field, {{At(startColumn, startRow), Unreached}});
    for (int i = 0; i < level.boxCount; ++i)
        if (!AnyReached(field, BoxCells(level.boxes[i]))) {
            verdict.impossible = true;
            verdict.why = "box " + std::to_string(i + 1) + " can never be touched";
            return verdict;
        }
    if (!AnyReached(field, ExitCells(level))) {
        verdict.impossible = true;
        verdict.why = "the exit cannot be reached from the start";
        return verdict;
    }
    // Every box burns on the way: the exit must still be reached from where
    // the punk touched it.
    for (int i = 0; i < level.boxCount; ++i) {
        std::vector<Seed> seeds;
        for (size_t at : BoxCells(level.boxes[i]))
            if (Reached(field, at)) seeds.push_back({at, field.rising[at]});
        Field after;
        after.launch = field.launch;
        after.boost = field.boost;
        after.wallLeft = field.wallLeft;
        after.floor = field.floor;
        after.settle = field.settle;
        Spread(level, after, seeds);
        if (!AnyReached(after, ExitCells(level))) {
            verdict.impossible = true;
            verdict.why = "the exit cannot be reached after touching box " + std::to_string(i + 1);
            return verdict;
        }
    }
    return verdict;
}
