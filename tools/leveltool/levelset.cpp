#include "tools/leveltool/levelset.h"

#include <cstdio>

namespace {

constexpr int ScreenWidth = 1000;
constexpr int ScreenHeight = 800;
constexpr int LedgeThickness = 8;
constexpr int WallThickness = 5;

struct Rect {
    double left, top, right, bottom;
};

bool OnScreen(const Rect& r) { return r.left >= 0 && r.top >= 0 && r.right <= ScreenWidth && r.bottom <= ScreenHeight; }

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
    static const char* groups[] = {"Easy", "Medium", "Hard"};
    for (int n = 1; n <= 24; ++n)
        folders.push_back({"ZB_V.R.N/level" + std::to_string(n), "ZB_V.R.N", n, groups[(n - 1) / 8]});
    return folders;
}

std::vector<std::string> LayoutProblems(const Level& l) {
    std::vector<std::string> p;
    Need(p, OnScreen({l.startX - 25.0, l.startY - 30.0, l.startX + 35.0, l.startY + 50.0}), "player start off screen", -1);
    Need(p, OnScreen({l.exitX - 50.0, l.exitY - 50.0, l.exitX + 50.0, l.exitY + 50.0}), "exit off screen", -1);
    for (int i = 0; i < l.platformCount; ++i) {
        const Platform& o = l.platforms[i];
        Need(p, o.x1 < o.x2 && OnScreen({double(o.x1), double(o.y), double(o.x2), double(o.y + LedgeThickness)}),
             "platform off screen or reversed:", i);
    }
    for (int i = 0; i < l.trampolineCount; ++i) {
        const Trampoline& o = l.trampolines[i];
        Need(p, o.x1 < o.x2 && OnScreen({double(o.x1), double(o.y), double(o.x2), double(o.y + LedgeThickness)}),
             "trampoline off screen or reversed:", i);
        Need(p, o.strength > 0, "trampoline without strength:", i);
    }
    for (int i = 0; i < l.wallCount; ++i) {
        const Wall& o = l.walls[i];
        Need(p, o.y1 < o.y2 && OnScreen({double(o.x), double(o.y1), double(o.x + WallThickness), double(o.y2)}),
             "wall off screen or reversed:", i);
    }
    for (int i = 0; i < l.guardCount; ++i) {
        const Guard& o = l.guards[i];
        Need(p, o.minX + 16 <= o.maxX && o.minX + 8 <= o.x && o.x <= o.maxX - 8, "guard outside its patrol:", i);
        Need(p, OnScreen({o.minX - 22.0, o.y - 30.0, o.maxX + 22.0, o.y + 50.0}), "guard patrol off screen:", i);
    }
    for (int i = 0; i < l.boxCount; ++i) {
        const Box& o = l.boxes[i];
        Need(p, OnScreen({o.x - 15.0, o.y - 30.0, o.x + 45.0, o.y + 20.0}), "box off screen:", i);
    }
    return p;
}

std::string ObjectKinds(const Level& l) {
    std::string kinds;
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
    if (l.wrapX) kinds += kinds.empty() ? "wrap x" : ", wrap x";
    if (l.wrapY) kinds += kinds.empty() ? "wrap y" : ", wrap y";
    return kinds;
}
