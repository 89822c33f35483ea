/*
 * Reads a level from its text file, writes it back, and sets up an attempt at it with its ghost.
 * Text goes through LevelParser, which supplies a usable number for each read and counts the
 * problems, so a damaged file still yields a level. LoadLevel runs the whole sequence: settings,
 * objects, start time, then ghost. InitLevel has to run before the first LoadLevel, which releases
 * whatever level.ghost points to.
 */
#include "world/level.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/platform.h"
#include "profile/level_folder.h"
#include "world/ghost.h"
#include "world/number_reader.h"
#include "world/rules.h"

namespace {

constexpr int CoordinateLimit = 1000000000;
constexpr int CountLimit = 1000000000;
constexpr size_t LongestLevelFile = 4u << 20;

// What was wrong with a level file, told once after reading.
struct LevelProblems {
    int missing = 0;
    int malformed = 0;
    int outOfRange = 0;
    std::string first;
};

// Wraps the number reader so that callers can assign each value straight to a field: failures are
// tallied in problems instead of stopping the parse.
struct LevelParser {
    NumberReader reader;
    LevelProblems problems;

    void Note(int result, const char* what, int index) {
        if (result == NumberOk) return;
        if (result == NumberMissing) ++problems.missing;
        if (result == NumberMalformed) ++problems.malformed;
        if (result == NumberOutOfRange) ++problems.outOfRange;
        // Only the first problem is described, since one lost number can upset those after it. The
        // index counts from 0 but is reported from 1, so guard 0 reads as "guard 1 is missing"; a
        // negative index leaves the number out.
        if (problems.first.empty()) {
            // Indexed by the reader's result code, so the order of these words must follow the
            // values of those constants.
            static const char* kinds[] = {"", "missing", "malformed", "out of range"};
            char line[160];
            if (index >= 0)
                std::snprintf(line, sizeof line, "%s %d is %s", what, index + 1, kinds[result]);
            else
                std::snprintf(line, sizeof line, "%s is %s", what, kinds[result]);
            problems.first = line;
        }
    }

    int Whole(const char* what, int index = -1) {
        int value = 0;
        Note(ReadWhole(reader, CoordinateLimit, value), what, index);
        return value;
    }

    float Real(const char* what, int index) {
        double value = 0;
        Note(ReadReal(reader, CoordinateLimit, value), what, index);
        return float(value);
    }

    // A count held to 0..100; returns the count the file declares (at least 0)
    // so that entries past the table can be skipped.
    int Count(const char* what, int& stored) {
        int declared = 0;
        int result = ReadWhole(reader, CountLimit, declared);
        Note(result, what, -1);
        if (declared < 0 || declared > MaxLevelObjects) Note(NumberOutOfRange, what, -1);
        if (declared < 0) declared = 0;
        // For a declared 130, stored becomes 100 and 130 is returned, which tells Skip to pass
        // over 30 entries. A negative count becomes 0 in both.
        stored = declared > MaxLevelObjects ? MaxLevelObjects : declared;
        return declared;
    }

    // Reads and drops the numbers of entries past the table.
    void Skip(int declared, int numbersEach) {
        // The end test stops a short file that declares a huge count from spinning through up to a
        // billion entries. Results are ignored because Count has already noted the excess.
        for (int i = MaxLevelObjects; i < declared && !AtEnd(reader); ++i)
            for (int n = 0; n < numbersEach; ++n) {
                double ignored;
                ReadReal(reader, CoordinateLimit, ignored);
            }
    }
};

// Meant for a parse that noted at least one problem; otherwise the text would end with an empty
// "first: ".
std::string Describe(const LevelProblems& p) {
    std::string text;
    char part[96];
    if (p.missing) std::snprintf(part, sizeof part, "%d number(s) missing; ", p.missing), text += part;
    if (p.malformed) std::snprintf(part, sizeof part, "%d malformed number(s); ", p.malformed), text += part;
    if (p.outOfRange) std::snprintf(part, sizeof part, "%d number(s) out of range; ", p.outOfRange), text += part;
    return text + "first: " + p.first;
}

// Keeps the writer inside the fixed tables even if a count in the level has gone out of range.
int HeldCount(int count) { return count < 0 ? 0 : count > MaxLevelObjects ? MaxLevelObjects : count; }

// One line of whole numbers, a space between them.
void AppendLine(std::string& out, std::initializer_list<int> numbers) {
    const char* separator = "";
    for (int n : numbers) {
        out += separator;
        out += std::to_string(n);
        separator = " ";
    }
    out += '\n';
}

// A guard's number as the reader takes it back to the same float: a whole
// value plainly ("600"), any other with the fewest digits that do.
std::string RealText(float value) {
    char text[64];
    // Whole values need their own branch because the loop below would give 600 as "6e+02".
    if (std::isfinite(value) && value == std::trunc(value)) {
        std::snprintf(text, sizeof text, "%.0f", double(value));
        return text;
    }
    // Each try is read back and compared as a float. For 2.5, one digit gives "2", which differs,
    // and two digits give "2.5", which ends the loop. NaN equals nothing, so it runs through all
    // the tries and keeps the last text.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (float(std::strtod(text, nullptr)) == value) break;
    }
    return text;
}

}  // namespace

void InitLevel(Level& level) {
    // Zeroing the bytes relies on Level holding only plain data; a std::string or vector member
    // would be broken by it. It also drops the ghost pointer without freeing it, so a level that
    // owns a ghost needs FreeLevelGhost first.
    std::memset(&level, 0, sizeof level);
    SetStartValues(level.settings);
    for (Guard& g : level.guards) g = Guard{0, 0, float(GuardStartSpeed), 0, 0};
}

// Numbers are matched to fields purely by position, so the reads must stay in file order and a
// number left out shifts all that follow. Table entries beyond the new counts keep their old
// contents, which is why loops must stop at the counts.
bool ParseLevelText(Level& level, const char* text, size_t size, std::string& problems) {
    LevelParser p{MakeNumberReader(text, size), {}};
    level.wrapX = p.Whole("horizontal wrap flag") == 1;
    level.wrapY = p.Whole("vertical wrap flag") == 1;
    level.startX = p.Whole("start x");
    level.startY = p.Whole("start y");
    // All five counts come before the first table. Each local keeps the declared count for Skip,
    // while the level gets the count that fits its table.
    int platforms = p.Count("platform count", level.platformCount);
    int walls = p.Count("wall count", level.wallCount);
    int guards = p.Count("guard count", level.guardCount);
    int boxes = p.Count("box count", level.boxCount);
    int trampolines = p.Count("trampoline count", level.trampolineCount);

    for (int i = 0; i < level.platformCount; ++i) {
        Platform& o = level.platforms[i];
        o.x1 = p.Whole("platform", i);
        o.x2 = p.Whole("platform", i);
        o.y = p.Whole("platform", i);
    }
    // Without this, the surplus platforms of an oversized table would be read as walls.
    p.Skip(platforms, 3);
    for (int i = 0; i < level.wallCount; ++i) {
        Wall& o = level.walls[i];
        o.x = p.Whole("wall", i);
        o.y1 = p.Whole("wall", i);
        o.y2 = p.Whole("wall", i);
    }
    p.Skip(walls, 3);
    for (int i = 0; i < level.guardCount; ++i) {
        Guard& o = level.guards[i];
        o.x = p.Real("guard", i);
        o.y = p.Real("guard", i);
        o.minX = p.Real("guard", i);
        o.maxX = p.Real("guard", i);
        // Speed is not in the file, so it is reset here, or a reload would keep the value from the
        // previous attempt.
        o.speed = float(GuardStartSpeed);
    }
    p.Skip(guards, 4);
    for (int i = 0; i < level.boxCount; ++i) {
        Box& o = level.boxes[i];
        o.x = p.Whole("box", i);
        o.y = p.Whole("box", i);
        o.burning = false;
    }
    p.Skip(boxes, 2);
    // A trampoline is written x1, x2, y, strength (the record keeps y first).
    for (int i = 0; i < level.trampolineCount; ++i) {
        Trampoline& o = level.trampolines[i];
        o.x1 = p.Whole("trampoline", i);
        o.x2 = p.Whole("trampoline", i);
        o.y = p.Whole("trampoline", i);
        o.strength = p.Whole("trampoline", i);
    }
    p.Skip(trampolines, 4);
    level.exitX = p.Whole("exit x");
    level.exitY = p.Whole("exit y");

    const LevelProblems& found = p.problems;
    bool whole = found.missing == 0 && found.malformed == 0 && found.outOfRange == 0;
    problems = whole ? std::string() : Describe(found);
    return whole;
}

std::string FormatLevelText(const Level& level) {
    // The same held counts are written and used as loop bounds, so the count lines match the
    // entries that follow.
    int platforms = HeldCount(level.platformCount), walls = HeldCount(level.wallCount);
    int guards = HeldCount(level.guardCount), boxes = HeldCount(level.boxCount);
    int trampolines = HeldCount(level.trampolineCount);
    std::string out;
    AppendLine(out, {level.wrapX ? 1 : 0, level.wrapY ? 1 : 0});
    AppendLine(out, {level.startX, level.startY});
    for (int count : {platforms, walls, guards, boxes, trampolines}) AppendLine(out, {count});
    for (int i = 0; i < platforms; ++i) {
        const Platform& o = level.platforms[i];
        AppendLine(out, {o.x1, o.x2, o.y});
    }
    for (int i = 0; i < walls; ++i) {
        const Wall& o = level.walls[i];
        AppendLine(out, {o.x, o.y1, o.y2});
    }
    for (int i = 0; i < guards; ++i) {
        const Guard& o = level.guards[i];
        // The current guard position is written, so a level saved after its guards have moved
        // stores where they are now.
        out += RealText(o.x) + " " + RealText(o.y) + " " + RealText(o.minX) + " " + RealText(o.maxX) + "\n";
    }
    for (int i = 0; i < boxes; ++i) AppendLine(out, {level.boxes[i].x, level.boxes[i].y});
    for (int i = 0; i < trampolines; ++i) {
        const Trampoline& o = level.trampolines[i];
        AppendLine(out, {o.x1, o.x2, o.y, o.strength});
    }
    AppendLine(out, {level.exitX, level.exitY});
    return out;
}

bool WriteLevelFile(const char* folder, const Level& level) {
    std::string path = LevelTextIn(folder ? folder : "");
    return WriteGameFileAtomically(path.c_str(), FormatLevelText(level));
}

bool LoadLevelObjects(Level& level, const char* folder) {
    std::string path = LevelTextIn(folder ? folder : "");
    std::vector<char> text;
    bool read = ReadGameText(path.c_str(), LongestLevelFile, text);
    std::string problems;
    // Parsed even after a failed read, so that the counts, start and exit of an earlier level are
    // replaced.
    bool whole = ParseLevelText(level, text.data(), text.size(), problems);
    if (!read)
        std::fprintf(stderr, "level %s cannot be read; the level is empty\n", path.c_str());
    else if (!whole)
        std::fprintf(stderr, "level %s is damaged: %s\n", path.c_str(), problems.c_str());
    // Must follow the parse, which sets the start position.
    level.playerX = level.startX;
    level.playerY = level.startY;
    level.playerVX = 0;
    level.playerVY = 0;
    level.burningBoxes = 0;
    level.events = ObjectEvents{};
    level.standing = true;  // no landing is heard at the start
    return read && whole;
}

double LoadLevel(Level& level, const char* folder, Settings settings) {
    level.settings = settings;
    LoadLevelObjects(level, folder);
    std::string inFolder = folder ? folder : "";
    // Any ghostSource other than 1 selects the world ghost.
    std::string ghostPath = settings.ghostSource == 1 ? OwnGhostIn(inFolder) : WorldGhostIn(inFolder);
    // The clock is read before the ghost's images load: loading counts as part of the attempt.
    double startTime = GameClockMs() / 1000.0;
    // The old ghost is released before its pointer is replaced. The new one is value-initialised,
    // so its texture pointers are null when LoadGhost frees them ahead of loading.
    FreeLevelGhost(level);
    level.ghost = new Ghost{};
    LoadGhost(*level.ghost, ghostPath.c_str(), startTime);
    PrepareGhostTextures(*level.ghost, settings.ghostTransparency);
    return startTime;
}

bool LevelCanStart(const std::string& folder, std::string& problem) {
    std::string path = LevelTextIn(folder);
    std::vector<char> text;
    if (!ReadGameText(path.c_str(), LongestLevelFile, text)) {
        problem = "\"" + path + "\" cannot be read";
        return false;
    }
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    problem = "\"" + path + "\" holds no level";
    return false;
}

void FreeLevelGhost(Level& level) {
    if (!level.ghost) return;
    // The images go first: they are held by raw pointers, so deleting the Ghost alone would leak
    // them. Nulling the pointer afterwards makes a second call harmless.
    FreeGhostTextures(*level.ghost);
    delete level.ghost;
    level.ghost = nullptr;
}
