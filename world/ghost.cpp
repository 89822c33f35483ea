/*
 * Records a run as time-stamped positions, stores it as text, and replays it as a figure drawn
 * beside the player. RecordRunSample builds the list that RunBeatsGhost compares and
 * WriteGhostFile saves. For replay, LoadGhost must come first; then PrepareGhostTextures treats
 * the images once, and AdvanceGhost and DrawGhost share ghost.current, the index of the sample on
 * show.
 */
#include "world/ghost.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/platform.h"
#include "render/draw.h"
#include "world/number_reader.h"
#include "world/rules.h"

namespace {

constexpr double LongestGhostTime = 10000000.0;
constexpr int GhostCoordinateLimit = 1000000000;
constexpr size_t LongestGhostFile = 64u << 20;
constexpr Colour GhostKey = {255, 0, 0};

// A whole number, held within the limit when it is past it.
bool ReadCoordinate(NumberReader& reader, int& value) {
    int result = ReadWhole(reader, GhostCoordinateLimit, value);
    return result == NumberOk || result == NumberOutOfRange;
}

bool ReadSample(NumberReader& reader, GhostFrame& frame) {
    double time = 0;
    // An out-of-range time ends the reading, unlike a coordinate, which is held to its limit and
    // accepted.
    if (ReadReal(reader, LongestGhostTime, time) != NumberOk) return false;
    if (!ReadCoordinate(reader, frame.x) || !ReadCoordinate(reader, frame.y) || !ReadCoordinate(reader, frame.vx))
        return false;
    frame.time = float(time);
    return true;
}

}  // namespace

bool ParseGhostText(const char* text, size_t size, std::vector<GhostFrame>& samples) {
    samples.clear();
    NumberReader reader = MakeNumberReader(text, size);
    GhostFrame frame{};
    while (ReadSample(reader, frame)) samples.push_back(frame);
    return AtEnd(reader);
}

void LoadGhostSamples(const char* path, std::vector<GhostFrame>& samples) {
    samples.clear();
    std::vector<char> text;
    if (ReadGameText(path, LongestGhostFile, text)) ParseGhostText(text.data(), text.size(), samples);
    // The list is therefore never empty on return, and the placeholder's time of 1000000 seconds
    // lets RunBeatsGhost accept any run that ends sooner.
    if (samples.empty()) samples.push_back(PlaceholderGhostFrame);
}

std::string FormatGhostSamples(const std::vector<GhostFrame>& samples) {
    std::string text;
    char line[128];
    for (const GhostFrame& s : samples) {
        // The longest line fits: 47 characters for the largest float, 11 for each integer and 5
        // separators make 85.
        std::snprintf(line, sizeof line, "%f %d %d %d \n", s.time, s.x, s.y, s.vx);
        text += line;
    }
    return text;
}

bool WriteGhostFile(const char* path, const std::vector<GhostFrame>& samples) {
    return WriteGameFileAtomically(path, FormatGhostSamples(samples));
}

bool RunBeatsGhost(const std::vector<GhostFrame>& stored, const std::vector<GhostFrame>& run) {
    if (run.empty()) return false;
    if (stored.empty()) return true;
    // A tie keeps the stored ghost.
    return stored.back().time > run.back().time;
}

int TruncateToInt(double value) {
    // NaN is the one value unequal to itself. It and the two limits are handled before the cast,
    // because converting a double that int cannot hold is undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return int(value);
}

bool RecordRunSample(std::vector<GhostFrame>& run, long frameCounter, float time, double x, double y, double vx) {
    GhostFrame sample{time, TruncateToInt(x), TruncateToInt(y), TruncateToInt(vx)};
    // Positions are compared after truncation, so going from x 10.2 to 10.9 adds nothing, and
    // neither does a change of vx alone. An empty run counts as not moved, so a recording can only
    // begin at frame 0.
    bool moved = !run.empty() && (sample.x != run.back().x || sample.y != run.back().y);
    if (frameCounter != 0 && !moved) return false;
    run.push_back(sample);
    return true;
}

void LoadGhost(Ghost& ghost, const char* path, double startTime) {
    LoadGhostSamples(path, ghost.samples);
    ghost.startTime = startTime;
    ghost.current = 0;
    // The old images go before their pointers are overwritten, so each pointer must be null or a
    // live texture on entry.
    FreeTexture(ghost.textureRight);
    FreeTexture(ghost.textureLeft);
    FreeTexture(ghost.textureStanding);
    ghost.textureRight = LoadBitmap("Data\\Images\\ghost_r.bmp");
    ghost.textureLeft = LoadBitmap("Data\\Images\\ghost_l.bmp");
    ghost.textureStanding = LoadBitmap("Data\\Images\\ghost_s.bmp");
}

void PrepareGhostTextures(Ghost& ghost, int alpha) {
    for (Texture* t : {ghost.textureRight, ghost.textureStanding, ghost.textureLeft}) {
        if (!t) continue;
        SetTextureAlpha(t, alpha);
        KeyOutColour(t, GhostKey, KeyEqual);
    }
}

void AdvanceGhostTo(Ghost& ghost, float t) {
    int count = int(ghost.samples.size());
    if (ghost.current < 0 || ghost.current >= count) return;
    // The index only moves forward, and a moment equal to the current sample's time stays put.
    // With samples at 0, 1 and 2 seconds and current at 0, t = 1 selects the second and t = 1.5
    // the third.
    if (!(t > ghost.samples[size_t(ghost.current)].time)) return;
    for (int i = ghost.current + 1; i < count; ++i)
        if (!(ghost.samples[size_t(i)].time < t)) {
            ghost.current = i;
            return;
        }
    ghost.current = count - 1;
}

// The subtraction is done in double and only the small difference is narrowed, which keeps
// precision when the clock is large.
void AdvanceGhost(Ghost& ghost) { AdvanceGhostTo(ghost, float(GameClockMs() / 1000.0 - ghost.startTime)); }

void DrawGhost(const Ghost& ghost) {
    if (ghost.current < 0 || size_t(ghost.current) >= ghost.samples.size()) return;
    const GhostFrame& s = ghost.samples[size_t(ghost.current)];
    // vx was truncated when recorded, so a speed of 0.9 is stored as 0 and shows the standing
    // image.
    Texture* t = s.vx > 0 ? ghost.textureRight : s.vx == 0 ? ghost.textureStanding : ghost.textureLeft;
    if (t) DrawTexture(t, double(s.x) - PunkSprite.left, double(s.y) - PunkSprite.above, PunkSprite.width, PunkSprite.height);
}

void FreeGhostTextures(Ghost& ghost) {
    FreeTexture(ghost.textureRight);
    FreeTexture(ghost.textureLeft);
    FreeTexture(ghost.textureStanding);
    // Cleared pointers keep a later LoadGhost from freeing the same textures twice, and with no
    // samples DrawGhost returns at once.
    ghost.textureRight = ghost.textureLeft = ghost.textureStanding = nullptr;
    ghost.samples.clear();
}
