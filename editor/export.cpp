#include "editor/export.h"

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "platform/process.h"
#include "profile/level_bundle.h"
#include "profile/own_levels.h"

namespace fs = std::filesystem;

namespace {

fs::path HostPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string HostString(const fs::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The bytes as they are (the file's line ends stay LF on every system),
// through "<file>.tmp<pid>" and a rename.
bool WriteWholeFile(const std::string& file, const std::string& bytes, std::string& why) {
    fs::path target = HostPath(file);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        why = file + " is a folder";
        return false;
    }
    fs::path part = target;
    part += ".tmp" + std::to_string(CurrentProcessId());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            why = "cannot write " + file;
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, target, ec);
    if (ec) {
        why = "cannot write " + file + ": " + ec.message();
        std::error_code cleanup;
        fs::remove(part, cleanup);
        return false;
    }
    return true;
}

}  // namespace

std::string SharedLevelsFolder() {
    std::string root = PlayerFilesFolder();
    if (root.empty()) return root;
    return HostString(HostPath(root) / "levels" / "shared");
}

bool ExportLevelFile(const std::string& folder, const std::string& file, std::string& said, std::string& why) {
    std::error_code ec;
    if (fs::is_regular_file(HostPath(folder), ec)) {
        why = folder + " is a file; give a level folder";
        return false;
    }
    LevelBundle bundle;
    if (!BundleFromFolder(folder, bundle, why)) return false;
    if (!WriteWholeFile(file, FormatBundle(bundle), why)) return false;
    said = "wrote " + file + ": \"" + bundle.name + "\"" + (bundle.author.empty() ? "" : " by " + bundle.author);
    return true;
}

std::string ExportToShared(const std::string& folder, bool proved, bool saved) {
    if (!proved) return "export: prove the level first ('P'), then save it ('S')";
    if (!saved) return "export: save the level first ('S')";
    std::string shared = SharedLevelsFolder();
    if (shared.empty()) return "export: nothing can be saved on this system";
    LevelBundle bundle;
    std::string why;
    if (!BundleFromFolder(folder, bundle, why)) return "export: " + why;
    std::error_code ec;
    fs::create_directories(HostPath(shared), ec);
    std::string file = HostString(HostPath(shared) / HostPath(bundle.name + ".zlevel"));
    if (!WriteWholeFile(file, FormatBundle(bundle), why)) return "export: " + why;
    if (!WriteClipboard(BundleCode(bundle))) return "exported " + file + " (the clipboard could not take its code)";
    return "exported " + file + "; its code is on the clipboard";
}
