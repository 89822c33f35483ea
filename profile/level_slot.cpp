/*
 * Turns a pack and level number into folder paths and into that level's entries in Settings. The
 * entry functions go through InPack before indexing, while the path functions build a string from
 * whatever slot they get.
 */
#include "profile/level_slot.h"

namespace {

// Any pack other than OldPack gets the second folder, so an unknown pack is not caught here.
const char* PackFolder(int pack) { return pack == OldPack ? "ZB1" : "ZB_V.R.N"; }

// Level 3 of OldPack gives "ZB1\level3".
std::string PackLevel(LevelSlot slot) {
    return std::string(PackFolder(slot.pack)) + "\\level" + std::to_string(slot.number);
}

}  // namespace

LevelSlot ChosenLevel(const Settings& settings) { return LevelSlot{settings.currentPack, settings.currentLevel}; }

// Numbers start at 1 and include the pack's last level. This check keeps number - 1 from going
// below index 0 in the functions below.
bool InPack(LevelSlot slot) {
    if (slot.pack == OldPack) return slot.number >= 1 && slot.number <= OldPackLevels;
    if (slot.pack == NewPack) return slot.number >= 1 && slot.number <= NewPackLevels;
    return false;
}

// The ghosts are named with the game folder's own "Data", the folder as the
// level loop always got it.
std::string PackLevelFolder(LevelSlot slot) { return "data\\levels\\" + PackLevel(slot); }
std::string WorldGhostFile(LevelSlot slot) { return WorldGhostIn("Data\\levels\\" + PackLevel(slot)); }
std::string OwnGhostFile(LevelSlot slot) { return OwnGhostIn("Data\\levels\\" + PackLevel(slot)); }

// Points into s itself, so a write through it changes the settings and it must not outlive s.
// Callers must test for null, the answer for a slot outside both packs.
bool* PassedFlag(Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return nullptr;
    return slot.pack == NewPack ? &s.newPackPassed[slot.number - 1] : &s.oldPackPassed[slot.number - 1];
}

int* WinCounter(Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return nullptr;
    return slot.pack == NewPack ? &s.newPackWins[slot.number - 1] : &s.oldPackWins[slot.number - 1];
}

int* LossCounter(Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return nullptr;
    return slot.pack == NewPack ? &s.newPackLosses[slot.number - 1] : &s.oldPackLosses[slot.number - 1];
}

// Reads a const Settings by value, so a slot outside the packs simply counts as not passed.
bool LevelPassed(const Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return false;
    return slot.pack == NewPack ? s.newPackPassed[slot.number - 1] : s.oldPackPassed[slot.number - 1];
}

int LevelWins(const Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return 0;
    return slot.pack == NewPack ? s.newPackWins[slot.number - 1] : s.oldPackWins[slot.number - 1];
}

int LevelLosses(const Settings& s, LevelSlot slot) {
    if (!InPack(slot)) return 0;
    return slot.pack == NewPack ? s.newPackLosses[slot.number - 1] : s.oldPackLosses[slot.number - 1];
}
