#include "profile/level_slot.h"

#include <cctype>
#include <vector>

#include "game/number_reader.h"

namespace {

// A level file is a few kilobytes; this much is read to look for a number.
const size_t LevelFileLimit = 4u << 20;

const char* PackFolder(int pack) { return pack == OldPack ? "ZB1" : "ZB_V.R.N"; }

std::string PackLevel(LevelSlot slot) {
    return std::string(PackFolder(slot.pack)) + "\\level" + std::to_string(slot.number);
}

}  // namespace

LevelSlot ChosenLevel(const Settings& settings) { return LevelSlot{settings.currentPack, settings.currentLevel}; }

bool InPack(LevelSlot slot) {
    if (slot.pack == OldPack) return slot.number >= 1 && slot.number <= OldPackLevels;
    if (slot.pack == NewPack) return slot.number >= 1 && slot.number <= NewPackLevels;
    return false;
}

std::string LevelFolder(LevelSlot slot) { return "data\\levels\\" + PackLevel(slot); }
std::string WorldGhostFile(LevelSlot slot) { return "Data\\levels\\" + PackLevel(slot) + "\\wghost.pg"; }
std::string OwnGhostFile(LevelSlot slot) { return "Data\\levels\\" + PackLevel(slot) + "\\ghost.pg"; }

std::string LevelTextIn(const std::string& folder) { return folder + "\\level.txt"; }
std::string WorldGhostIn(const std::string& folder) { return folder + "\\wghost.pg"; }
std::string OwnGhostIn(const std::string& folder) { return folder + "\\ghost.pg"; }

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

bool LevelCanStart(const std::string& folder, std::string& problem) {
    std::string path = LevelTextIn(folder);
    std::vector<char> text;
    if (!ReadGameText(path.c_str(), LevelFileLimit, text)) {
        problem = "\"" + path + "\" cannot be read";
        return false;
    }
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    problem = "\"" + path + "\" holds no level";
    return false;
}
