#include "editor/export.h"

#include "platform/platform.h"
#include "proof/level_share.h"

std::string ExportToShared(const std::string& folder, bool proved, bool saved) {
    if (!proved) return "export: prove the level first ('P'), then save it ('S')";
    if (!saved) return "export: save the level first ('S')";
    std::string file, code, why;
    if (!ExportOwnLevel(folder, file, code, why)) return "export: " + why;
    if (!WriteClipboard(code)) return "exported " + file + " (the clipboard could not take its code)";
    return "exported " + file + "; its code is on the clipboard";
}

std::string ImportDroppedLevel(const std::string& path) {
    // The game's import: the level read, its proof played to a win through
    // the game's frame step, then added to My levels beside any of its name.
    return ImportSharedFile(path, NameClash::KeepBoth).message;
}
