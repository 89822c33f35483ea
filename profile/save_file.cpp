/*
 * Saves a player's file through WriteGameFileAtomically after clearing temporaries that dead
 * processes left beside it. RemoveStaleTemporaries scans the target's folder, takes the process id
 * from each matching name and drops the file when no such process runs. A failure there does not
 * stop the save.
 */
#include "profile/save_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The pid in a name "<prefix><pid>" as the saver writes it (decimal, no sign,
// no leading zero); 0 for every other name.
long TemporaryPid(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t first = prefix.size();
    if (name.size() - first > 10 || name[first] == '0') return 0;
    long pid = 0;
    for (size_t i = first; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid <= INT_MAX ? pid : 0;
}

// Signal 0 sends nothing and only tests for the process; EPERM means it runs under another user. A
// pid of 0 would mean the caller's own process group, so TemporaryPid's 0 is sorted out before.
bool ProcessRuns(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTemporaries(const char* gamePath) {
    fs::path target = MapGamePath(gamePath);
    if (target.filename().empty()) return 0;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = target.filename().string() + ".tmp";

    // Names are gathered first, as removing entries during the walk leaves it unspecified what the
    // iterator still finds.
    std::vector<std::string> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        long pid = TemporaryPid(name, prefix);
        if (pid == 0 || pid == long(getpid()) || ProcessRuns(pid)) continue;
        std::error_code statusError;
        fs::file_status status = it->symlink_status(statusError);
        if (!statusError && (fs::is_regular_file(status) || fs::is_symlink(status))) stale.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        std::error_code removeError;
        if (fs::remove(folder / name, removeError)) ++removed;
    }
    return removed;
}

bool SaveGameFile(const char* gamePath, const std::string& contents) {
    RemoveStaleTemporaries(gamePath);
    return WriteGameFileAtomically(gamePath, contents);
}
