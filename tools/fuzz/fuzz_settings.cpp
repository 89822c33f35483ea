// Any bytes as "settings.save": the lighting mode and skin always land in
// their tables, and what the writer makes of the record reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "profile/settings.h"

namespace {

// Odd levels have their own ghost file, even ones do not.
bool OddLevelsHaveGhosts(int pack, int level) { return level % 2 == 1; }

bool SameProfile(const Settings& a, const Settings& b) {
    // The colours and the level tables are compared byte by byte, so values that are equal under
    // == but stored differently still count as a change.
    return a.lightingMode == b.lightingMode && a.skin == b.skin && a.ghostShown == b.ghostShown &&
           a.ghostTransparency == b.ghostTransparency &&
           std::memcmp(&a.hairColour, &b.hairColour, sizeof(Colour)) == 0 &&
           std::memcmp(&a.clothesColour, &b.clothesColour, sizeof(Colour)) == 0 &&
           std::memcmp(&a.shoesColour, &b.shoesColour, sizeof(Colour)) == 0 &&
           std::memcmp(a.newPackPassed, b.newPackPassed, sizeof a.newPackPassed) == 0 &&
           std::memcmp(a.oldPackPassed, b.oldPackPassed, sizeof a.oldPackPassed) == 0 &&
           std::memcmp(a.oldPackWins, b.oldPackWins, sizeof a.oldPackWins) == 0 &&
           std::memcmp(a.oldPackLosses, b.oldPackLosses, sizeof a.oldPackLosses) == 0 &&
           std::memcmp(a.newPackWins, b.newPackWins, sizeof a.newPackWins) == 0 &&
           std::memcmp(a.newPackLosses, b.newPackLosses, sizeof a.newPackLosses) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    // Start values go in first, so a field that short or damaged text leaves alone still holds
    // something defined.
    SetStartValues(settings);
    int read = ParseSettingsText(std::string(reinterpret_cast<const char*>(data), size), settings,
                                 OddLevelsHaveGhosts);
    // A partial read is accepted here, from nothing up to the full set of numbers.
    if (read < 0 || read > SettingsFileNumbers) __builtin_trap();
    // Modes and skins count from 1, so the table's count is itself a valid value and 0 is not.
    if (settings.lightingMode < 1 || settings.lightingMode > LightingModeCount) __builtin_trap();
    if (settings.skin < 1 || settings.skin > SkinCount) __builtin_trap();
    // The result is ignored; the call just runs the check over whatever flags the bytes produced.
    AllNewPackPassed(settings);

    std::string saved = FormatSettingsText(settings);
    Settings again;
    SetStartValues(again);
    // Unlike the raw bytes, the writer's own text must read whole. The same ghost rule is passed
    // as before, so both reads treat the levels alike.
    if (ParseSettingsText(saved, again, OddLevelsHaveGhosts) != SettingsFileNumbers) __builtin_trap();
    if (!SameProfile(settings, again)) __builtin_trap();
    return 0;
}
