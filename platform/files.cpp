// Game paths, and the files the game reads and saves, on every system: the
// mapping of the game's own paths, the folder saves go to and the atomic save.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "platform/host_path.h"
#include "platform/names.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(HostPath(path), ec);
}

bool IsRelative(const std::string& gamePath) {
    return !gamePath.empty() && !HostPath(gamePath).has_root_path() && gamePath[0] != '/' && gamePath[0] != '\\';
}

// The game path mapped under root ("" for the working directory): each
// existing component matched without regard to case.
std::string MapUnder(const std::string& root, const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/'))
        if (!part.empty() && part != ".") parts.push_back(part);
    std::string result = !root.empty() ? root : (!path.empty() && path[0] == '/') ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string base = result.empty() ? "." : result;
        std::string chosen = parts[i];
        if (matching && parts[i] != "..") {
            if (!Exists(base + "/" + parts[i])) {
                bool found = false;
                std::error_code ec;
                for (fs::directory_iterator it(HostPath(base), ec), endIt; !ec && it != endIt; it.increment(ec)) {
                    std::string name = HostString(it->path().filename());
                    if (SameNoCase(name, parts[i])) {
                        chosen = name;
                        found = true;
                        break;
                    }
                }
                if (!found) matching = false;
            }
        }
        if (!result.empty() && result.back() != '/' && result.back() != '\\') result += '/';
        result += chosen;
    }
    return result.empty() ? "." : result;
}

// The game folder of an installed game (<prefix>/share/zorblat, entered from
// <prefix>/bin): its files belong to the system, so the player's files always
// go to the user's save folder, even where the folder could be written (a game
// run by root, or installed under a folder the player owns).
std::string& InstalledFolder() {
    static std::string folder;
    return folder;
}

// Where the player's files go for the game folder that is the working
// directory. Decided once a folder, and said on standard error where it is
// not the game folder itself.
struct Saving {
    bool enabled = true;  // false: nothing is written (what the folder holds is still read)
    std::string folder;   // "" for the game folder itself, else the user's save folder
};

Saving DecideSaving(const std::string& here) {
    std::error_code ec;
    bool installed = !InstalledFolder().empty() && here == InstalledFolder();
    if (!installed) {
        std::string data = MapUnder("", "Data");
        std::string probe = fs::is_directory(HostPath(data), ec) ? data : ".";
        if (FolderTakesNewFiles(probe)) return Saving{};
    }
    Saving saving;
    saving.folder = UserSaveFolder();
    // A first start makes the save folder; one that cannot be made or written
    // leaves the game playing on without saving anything.
    bool usable = !saving.folder.empty();
    if (usable) {
        fs::create_directories(HostPath(saving.folder), ec);
        usable = fs::is_directory(HostPath(saving.folder), ec) && FolderTakesNewFiles(saving.folder);
    }
    std::string named = saving.folder.empty() ? "(none: no home folder is set)" : saving.folder;
    if (!usable) {
        std::fprintf(stderr, "%sthe save folder %s cannot be made or written: playing on without saving\n",
                     installed ? "" : "the game folder cannot be written, and ", named.c_str());
        saving.enabled = false;
    } else if (!installed) {
        std::fprintf(stderr, "the game folder cannot be written: saving under %s\n", named.c_str());
    }
    return saving;
}

const Saving& CurrentSaving() {
    static std::map<std::string, Saving> decided;
    std::error_code ec;
    std::string here = HostString(fs::current_path(ec));
    auto found = decided.find(here);
    if (found == decided.end()) found = decided.emplace(here, DecideSaving(here)).first;
    return found->second;
}

// Where a game file is written: under the save folder for relative paths when
// the game folder is not the place, else the game folder; "" when nothing
// may be saved.
std::string SaveTarget(const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    if (!IsRelative(path)) return MapGamePath(gamePath);
    const Saving& saving = CurrentSaving();
    if (!saving.enabled) return std::string();
    return saving.folder.empty() ? MapGamePath(gamePath) : MapUnder(saving.folder, gamePath);
}

// The pid in a name "<prefix><pid>" as WriteGameFileAtomically makes it
// (decimal, no sign, no leading zero); 0 for every other name.
long TemporaryPid(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t first = prefix.size();
    if (name.size() - first > 10 || name[first] == '0') return 0;
    long long pid = 0;
    for (size_t i = first; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid <= INT_MAX ? long(pid) : 0;
}

// Removes "<file>.tmp<pid>" beside the file for every pid that is not a
// running process: the half-made saves of games killed while saving. Only
// regular files and links named exactly so go (a link, not what it points
// to); this process's own and a live process's temporaries stay.
void RemoveStaleTemporaries(const fs::path& target) {
    if (target.filename().empty()) return;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = HostString(target.filename()) + ".tmp";
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = TemporaryPid(HostString(it->path().filename()), prefix);
        if (pid == 0 || pid == CurrentProcessId() || ProcessRuns(pid)) continue;
        std::error_code statusError;
        fs::file_status status = it->symlink_status(statusError);
        if (!statusError && (fs::is_regular_file(status) || fs::is_symlink(status))) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) {
        std::error_code removeError;
        fs::remove(path, removeError);
    }
}

}  // namespace

std::string MapGamePath(const char* gamePath) { return MapUnder("", gamePath); }

std::string PlayerFilesFolder() {
    const Saving& saving = CurrentSaving();
    if (!saving.enabled) return std::string();
    if (!saving.folder.empty()) return saving.folder;
    std::error_code ec;
    return HostString(fs::current_path(ec));
}

std::string FindGameFile(const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    if (IsRelative(path)) {
        std::string folder = CurrentSaving().folder;
        if (!folder.empty()) {
            std::string saved = MapUnder(folder, gamePath);
            if (Exists(saved)) return saved;
        }
    }
    return MapGamePath(gamePath);
}

bool GameFileExists(const char* gamePath) { return Exists(FindGameFile(gamePath)); }

FILE* OpenGameFile(const char* gamePath, const char* mode) {
    std::string m = mode ? mode : "";
    bool writes = m.find_first_of("wa+") != std::string::npos;
    return OpenHostFile(writes ? SaveTarget(gamePath) : FindGameFile(gamePath), mode);
}

bool WriteGameFileAtomically(const char* gamePath, const std::string& contents) {
    std::string target = SaveTarget(gamePath);
    if (target.empty()) return false;  // said once, when the save folder was looked for
    fs::path targetPath = HostPath(target);
    // The save folder is made as it is needed; the game folder's own tree is
    // never added to.
    std::error_code ec;
    if (IsRelative(gamePath ? gamePath : "") && !CurrentSaving().folder.empty())
        fs::create_directories(targetPath.parent_path(), ec);
    RemoveStaleTemporaries(targetPath);
    std::string temporary = target + ".tmp" + std::to_string(CurrentProcessId());
    // Text mode, as the game's files were always written: CR LF line ends on
    // Windows, LF on Linux; the readers take either.
    FILE* f = OpenHostFile(temporary, "w");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
        ok = (std::fflush(f) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) ok = ReplaceHostFile(temporary, target);
    if (!ok) {
        std::error_code removeError;
        fs::remove(HostPath(temporary), removeError);
        std::fprintf(stderr, "could not write %s: the old file is kept\n", target.c_str());
    }
    return ok;
}

void SavedFilesChanged() { HostFilesChanged(); }

std::string ProgramBeside(const std::string& name) {
    fs::path exe = HostPath(ExecutablePath());
    if (exe.empty()) return "";
    fs::path program = exe.parent_path() / HostPath(name);
    program += exe.extension();
    return HostString(program);
}

bool EnterGameFolderOf(const std::string& exePath) {
    std::error_code ec;
    fs::path folder = HostPath(exePath).parent_path();
    if (folder.empty()) return false;
    // A build or an unpacked game keeps Data/ beside the executable; an
    // installed one keeps it in <prefix>/share/zorblat, for <prefix>/bin.
    fs::path installed = folder / ".." / "share" / "zorblat";
    if (!fs::is_directory(folder / "Data", ec) && fs::is_directory(installed / "Data", ec)) {
        fs::current_path(installed, ec);
        if (ec) return false;
        InstalledFolder() = HostString(fs::current_path(ec));
        return true;
    }
    fs::current_path(folder, ec);
    return !ec;
}

void EnterProgramFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = HostPath(ExecutablePath());
    if (exe.empty() && argv0) exe = fs::absolute(HostPath(argv0), ec);
    if (!exe.empty()) EnterGameFolderOf(HostString(exe));
}
