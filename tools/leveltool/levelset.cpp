/*
 * Lists the level folders, checks a level's layout and sums up its contents in a line.
 * LayoutProblems works out the rectangle each piece covers, tests it with OnScreen and lets Need
 * add a line for each test that fails. It carries on after a failure, so one call reports all the
 * problems it can find.
 */
#include "tools/leveltool/levelset.h"

#include <cstdio>

#include "world/rules.h"

namespace {


struct Rect {
    double left, top, right, bottom;
};

// The edges are inclusive: a piece that ends exactly at LevelWidth or LevelHeight passes.
bool OnScreen(const Rect& r) { return r.left >= 0 && r.top >= 0 && r.right <= LevelWidth && r.bottom <= LevelHeight; }

// Where a piece drawn at (x, y) covers.
Rect SpriteAt(double x, double y, const SpriteBox& s) {
    return {x - s.left, y - s.above, x + s.Right(), y + s.Below()};
}

// An index of -1 is for things a level has one of, and prints no number. Others are printed
// counting from 1, so index 0 reads as 1.
void Need(std::vector<std::string>& problems, bool ok, const char* what, int index) {
    if (ok) return;
    char line[96];
    if (index >= 0) std::snprintf(line, sizeof line, "%s %d", what, index + 1);
    else std::snprintf(line, sizeof line, "%s", what);
    problems.push_back(line);
}

}  // namespace

std::vector<StoredLevel> AllLevelFolders() {
    std::vector<StoredLevel> folders;
    for (int n = 1; n <= 6; ++n) folders.push_back({"ZB1/level" + std::to_string(n), "ZB1", n, "Old"});
    // Eight levels to a group: level 8 gives index 0, level 9 gives 1 and level 24 gives 2.
    static const char* groups[] = {"Easy", "Medium", "Hard"};
    for (int n = 1; n <= 24; ++n)
        folders.push_back({"ZB_V.R.N/level" + std::to_string(n), "ZB_V.R.N", n, groups[(n - 1) / 8]});
    return folders;
}

std::vector<std::string> LayoutProblems(const Level& l) {
    std::vector<std::string> p;
    Need(p, OnScreen(SpriteAt(l.startX, l.startY, PunkSprite)), "player start off screen", -1);
    Need(p, OnScreen(SpriteAt(l.exitX, l.exitY, ExitSprite)), "exit off screen", -1);
    for (int i = 0; i < l.platformCount; ++i) {
        const Platform& o = l.platforms[i];
        // A ledge of no width is reported too, as x1 must be strictly less than x2.
        Need(p, o.x1 < o.x2 && OnScreen({double(o.x1), double(o.y), double(o.x2), double(o.y + LedgeThickness)}),
             "platform off screen or reversed:", i);
    }
    for (int i = 0; i < l.trampolineCount; ++i) {
        const Trampoline& o = l.trampolines[i];
        Need(p, o.x1 < o.x2 && OnScreen({double(o.x1), double(o.y), double(o.x2), double(o.y + LedgeThickness)}),
             "trampoline off screen or reversed:", i);
        // Tested apart from the position, so one trampoline can add two lines.
        Need(p, o.strength > 0, "trampoline without strength:", i);
    }
    for (int i = 0; i < l.wallCount; ++i) {
        const Wall& o = l.walls[i];
        Need(p, o.y1 < o.y2 && OnScreen({double(o.x), double(o.y1), double(o.x + WallThickness), double(o.y2)}),
             "wall off screen or reversed:", i);
    }
    for (int i = 0; i < l.guardCount; ++i) {
        const Guard& o = l.guards[i];
        // The patrol must be at least a guard wide, with the guard starting between its turning
        // points. With a half width of 10, bounds of 100 and 120 leave only x = 110.
        Need(p, o.minX + 2 * GuardHalfWidth <= o.maxX && o.minX + GuardHalfWidth <= o.x && o.x <= o.maxX - GuardHalfWidth,
             "guard outside its patrol:", i);
        // The guard turns GuardHalfWidth inside its bounds, and is drawn about its point.
        double beyond = double(GuardSprite.left - GuardHalfWidth);
        // Only the top and bottom come from the guard's starting place; the sides come from the
        // patrol bounds. If the sprite reaches 30 left and the half width is 10, a guard with minX
        // 100 turns at 110 and is drawn from 80, which is minX less 20.
        Rect patrol = SpriteAt(o.x, o.y, GuardSprite);
        Need(p, OnScreen({o.minX - beyond, patrol.top, o.maxX + beyond, patrol.bottom}), "guard patrol off screen:", i);
    }
    for (int i = 0; i < l.boxCount; ++i) {
        const Box& o = l.boxes[i];
        Need(p, OnScreen(SpriteAt(o.x, o.y, BoxSprite)), "box off screen:", i);
    }
    return p;
}

std::string ObjectKinds(const Level& l) {
    std::string kinds;
    // Kinds with no objects are left out, and the names stay plural even for a count of one.
    auto add = [&](int count, const char* name) {
        if (count <= 0) return;
        if (!kinds.empty()) kinds += ", ";
        kinds += std::to_string(count) + " " + name;
    };
    add(l.platformCount, "platforms");
    add(l.wallCount, "walls");
    add(l.guardCount, "guards");
    add(l.boxCount, "boxes");
    add(l.trampolineCount, "trampolines");
    // The comma depends on what came before. A level with no objects and no wrapping gives an
    // empty string.
    if (l.wrapX) kinds += kinds.empty() ? "wrap x" : ", wrap x";
    if (l.wrapY) kinds += kinds.empty() ? "wrap y" : ", wrap y";
    return kinds;
}
