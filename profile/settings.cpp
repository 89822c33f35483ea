/*
 * Turns the player's profile into the text of its settings file and back, and keeps the punk's
 * three sprites in step with its colours. The file is a bare run of numbers without labels, so
 * ParseSettingsText and FormatSettingsText must keep the same order. LoadSettings parses and then
 * composes the sprites, which hands the record three new textures and frees its old ones. The
 * chosen level, pack and ghost source are not stored.
 */
#include "profile/settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "profile/level_slot.h"
#include "render/punk.h"

namespace {

const char* const SettingsPath = "Data\\settings.save";

// Whitespace-separated decimal numbers read the way scanf's "%d" reads them:
// once a number cannot be read, neither can any after it.
struct NumberReader {
    const char* at;
    const char* end;
    bool stuck;
    int count;
};

// Returns false and leaves value alone once a number cannot be read. In "12 x 5" the 12 is read,
// the x sets stuck, and the 5 is never reached, so it cannot slip into the wrong field.
bool ReadNumber(NumberReader& in, int& value) {
    if (in.stuck) return false;
    while (in.at < in.end && std::isspace((unsigned char)*in.at)) ++in.at;
    const char* p = in.at;
    bool negative = false;
    if (p < in.end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == in.end || !std::isdigit((unsigned char)*p)) {
        in.stuck = true;
        return false;
    }
    long long magnitude = 0;
    // A negative number may reach 2147483648, one more than a positive one. Digits past the limit
    // are still consumed, so 99999999999 gives 2147483647 and the next read starts after it.
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    for (; p < in.end && std::isdigit((unsigned char)*p); ++p)
        if (magnitude < limit) magnitude = std::min(limit, magnitude * 10 + (*p - '0'));
    in.at = p;
    value = int(negative ? -magnitude : magnitude);
    ++in.count;
    return true;
}

// Options and flags are 0 before their read, so a missing number leaves 0.
int ReadOrZero(NumberReader& in) {
    int value = 0;
    ReadNumber(in, value);
    return value;
}

bool InRange(int value, int count) { return value >= 1 && value <= count; }

bool DecodeFlag(int number, int pack, int level, GhostFileTest ghostExists) {
    // The ghost test runs only for an odd positive number, so levels stored as not passed cost no
    // file lookup.
    return number > 0 && number % 2 == 1 && ghostExists(pack, level);
}

// A passed flag is hidden as a random odd number from 1 to 999, a flag not
// passed as a random even number from 0 to 1000.
int EncodeFlag(bool passed) {
    int r = std::rand() % 1000;
    bool odd = r % 2 == 1;
    // Adding 1 flips the parity and stays in range: a draw of 999 for a level not passed becomes
    // 1000, a draw of 4 for a passed one becomes 5.
    return odd == passed ? r : r + 1;
}

// A colour component as the file holds it: truncated toward zero.
int WholeComponent(float value) {
    // Only NaN differs from itself. NaN and values outside the int range are settled before the
    // cast, which is undefined for them.
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return int(value);
}

void Append(std::string& out, int value, const char* after) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    out += buffer;
    out += after;
}

// Six numbers a line, each followed by a blank.
void AppendRows(std::string& out, const int* values, int count) {
    for (int i = 0; i < count; ++i) Append(out, values[i], (i % 6 == 5 || i == count - 1) ? " \n" : " ");
}

bool ReadSettingsFile(std::string& text) {
    FILE* f = OpenGameFile(SettingsPath, "rb");
    if (!f) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    // After a read error the text is refused as a whole, so LoadSettings does not parse half a
    // file.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

void SetStartValues(Settings& settings) {
    settings = Settings{};
    settings.lightingMode = 1;
    settings.skin = 1;
    settings.ghostShown = true;
    settings.ghostTransparency = 100;
    settings.ghostSource = 1;
}

void SetStartSettings(Settings& settings) {
    SetStartValues(settings);
    settings.punkRight = LoadBitmap("Data\\Images\\Punk\\Vexdal_(r).bmp");
    settings.punkLeft = LoadBitmap("Data\\Images\\Punk\\Vexdal_ (l).bmp");
    settings.punkStanding = LoadBitmap("Data\\Images\\Punk\\Vexdal_ stop.bmp");
}

bool PlayerGhostExists(int pack, int level) { return GameFileExists(OwnGhostFile(LevelSlot{pack, level}).c_str()); }

int ParseSettingsText(const std::string& text, Settings& settings, GhostFileTest ghostExists) {
    if (!ghostExists) ghostExists = PlayerGhostExists;
    NumberReader in{text.data(), text.data() + text.size(), false, 0};

    settings.lightingMode = ReadOrZero(in);
    settings.skin = ReadOrZero(in);
    // Out of range, whether damaged or missing, a choice falls back to its
    // start value, so no screen ever indexes past its boxes or images. A skin
    // of 3 stays 3 even before the new pack is passed.
    if (!InRange(settings.lightingMode, LightingModeCount)) settings.lightingMode = 1;
    if (!InRange(settings.skin, SkinCount)) settings.skin = 1;

    // Masking to 8 bits wraps rather than clamps: 300 becomes 44 and -1 becomes 255.
    for (Colour* colour : {&settings.hairColour, &settings.clothesColour, &settings.shoesColour})
        for (float* component : {&colour->red, &colour->green, &colour->blue})
            *component = float(ReadOrZero(in) & 0xff);

    settings.ghostShown = ReadOrZero(in) == 1;
    settings.ghostTransparency = (unsigned char)(ReadOrZero(in) & 0xff);

    for (int n = 1; n <= OldPackLevels; ++n)
        settings.oldPackPassed[n - 1] = DecodeFlag(ReadOrZero(in), 1, n, ghostExists);
    for (int n = 1; n <= NewPackLevels; ++n)
        settings.newPackPassed[n - 1] = DecodeFlag(ReadOrZero(in), 2, n, ghostExists);

    // Read straight into the fields, not through ReadOrZero, so that a file cut short leaves the
    // remaining counters as they were.
    for (int& counter : settings.oldPackWins) ReadNumber(in, counter);
    for (int& counter : settings.oldPackLosses) ReadNumber(in, counter);
    for (int& counter : settings.newPackWins) ReadNumber(in, counter);
    for (int& counter : settings.newPackLosses) ReadNumber(in, counter);
    // A full file gives 103: 2 choices, 9 colour components, 2 ghost options, 30 flags and 60
    // counters. Numbers after these are not looked at.
    return in.count;
}

std::string FormatSettingsText(const Settings& settings) {
    std::string out;
    out.reserve(512);
    Append(out, settings.lightingMode, " ");
    Append(out, settings.skin, "\n\n");
    const Colour* colours[] = {&settings.hairColour, &settings.clothesColour, &settings.shoesColour};
    for (int i = 0; i < 3; ++i) {
        Append(out, WholeComponent(colours[i]->red), " ");
        Append(out, WholeComponent(colours[i]->green), " ");
        Append(out, WholeComponent(colours[i]->blue), i == 2 ? "\n\n" : "\n");
    }
    Append(out, settings.ghostShown ? 1 : 0, " ");
    Append(out, settings.ghostTransparency, "\n\n");

    int flags[OldPackLevels];
    // Each save draws new random numbers, so the same record can give different text from one save
    // to the next.
    for (int n = 0; n < OldPackLevels; ++n) flags[n] = EncodeFlag(settings.oldPackPassed[n]);
    AppendRows(out, flags, OldPackLevels);
    int newFlags[NewPackLevels];
    for (int n = 0; n < NewPackLevels; ++n) newFlags[n] = EncodeFlag(settings.newPackPassed[n]);
    AppendRows(out, newFlags, NewPackLevels);
    out += "\n";

    AppendRows(out, settings.oldPackWins, OldPackLevels);
    AppendRows(out, settings.oldPackLosses, OldPackLevels);
    out += "\n";
    AppendRows(out, settings.newPackWins, NewPackLevels);
    out += "\n";
    AppendRows(out, settings.newPackLosses, NewPackLevels);
    return out;
}

// The sprite fields must be set before this call, since composing ends by freeing what they hold.
void LoadSettings(Settings& settings) {
    std::string text;
    if (ReadSettingsFile(text)) ParseSettingsText(text, settings, PlayerGhostExists);
    BuildPunkSprites(settings);
}

void FreePunkSprites(Settings& settings) { ReplacePunkSprites(settings, nullptr, nullptr, nullptr); }

bool SaveSettings(const Settings& settings) {
    return WriteGameFileAtomically(SettingsPath, FormatSettingsText(settings));
}

bool AllNewPackPassed(const Settings& settings) {
    for (bool passed : settings.newPackPassed)
        if (!passed) return false;
    return true;
}

void CountOne(int& counter) {
    if (counter < INT_MAX) ++counter;
}

void ReplacePunkSprites(Settings& settings, Texture* left, Texture* standing, Texture* right) {
    // Looking back through the list keeps one texture from being freed twice: with left and right
    // the same, the third entry finds its match at j = 0 and is skipped. The new textures must not
    // be among the old ones, which are gone by the time the new are stored.
    Texture* old[] = {settings.punkLeft, settings.punkStanding, settings.punkRight};
    for (int i = 0; i < 3; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j) seen = seen || old[j] == old[i];
        if (!seen) FreeTexture(old[i]);
    }
    settings.punkLeft = left;
    settings.punkStanding = standing;
    settings.punkRight = right;
}

void BuildPunkSprites(Settings& settings) {
    const Colour hair = settings.hairColour, clothes = settings.clothesColour, shoes = settings.shoesColour;
    PunkLayers right = LoadPunkLayers(PunkPoseRight);
    TintPunkLayers(right, hair, clothes, shoes);
    PresentFrame();
    PunkLayers left = LoadPunkLayers(PunkPoseLeft);
    TintPunkLayers(left, hair, clothes, shoes);
    PunkLayers standing = LoadPunkLayers(PunkPoseStanding);
    TintPunkLayers(standing, hair, clothes, shoes);

    // All three sprites are composed before the old ones are freed, and the layers are released
    // only afterwards because composing works from them.
    ReplacePunkSprites(settings, ComposePunkSprite(left), ComposePunkSprite(standing), ComposePunkSprite(right));

    FreePunkLayers(left);
    FreePunkLayers(standing);
    FreePunkLayers(right);
}
