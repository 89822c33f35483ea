// The web page's side of the operating-system seam (emscripten): one thread,
// no other programs, the game folder packed into the page's data at /game
// and the player's files in the browser's storage at /save.
#include "platform/os.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <emscripten.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set by a pause; a present after none gives the browser its turn itself.
bool pausedSinceShown = false;

// The page's virtual clock (index.html?clock=virtual, for runs driven by
// frames): time moves only when the game pauses or presents, a present
// taking Module.zorblatPresentMs (1 unless set), as in the headless runs, so
// a stored solution plays out as it does there.
bool VirtualClock() {
    static const bool on = EM_ASM_INT({ return Module.zorblatVirtualClock ? 1 : 0; }) != 0;
    return on;
}
int64_t virtualNs = 0;

}  // namespace

long CurrentProcessId() { return long(getpid()); }

// There are no other programs to run in a page.
int RunProgram(const std::vector<std::string>&, const std::string&, const std::string&) { return -1; }

// The page is the only process there is.
bool ProcessRuns(long pid) { return pid == CurrentProcessId(); }

int64_t MonotonicNanoseconds() {
    if (VirtualClock()) return virtualNs;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FILE* OpenHostFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

// The page writes the save folder through to the browser's storage
// (index.html says once when that fails).
void HostFilesChanged() {
    EM_ASM({
        if (Module.zorblatStore) Module.zorblatStore();
    });
}

// Every save ends in this rename.
bool ReplaceHostFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    HostFilesChanged();
    return true;
}

bool FolderTakesNewFiles(const std::string& folder) {
    std::string probe = folder + "/.zorblat-write-test" + std::to_string(getpid());
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    std::remove(probe.c_str());
    return true;
}

// The page's data package puts the game folder at /game; the program is
// taken to live there, as on the desktop, beside Data/ and the fonts.
std::string ExecutablePath() { return "/game/zorblat"; }

// The page makes the game folder read-only and mounts the browser's storage
// at /save before the game starts, so the game saves there.
std::string UserSaveFolder() { return "/save"; }

long ResidentKb() { return long(EM_ASM_DOUBLE({ return HEAP8.length; }) / 1024); }

const char* HeadlessVideoDriver() { return nullptr; }

// The page has no font mapper and no system faces: the game's two faces come
// from its own folder.
std::string SystemFontMatch(const char*) { return std::string(); }
std::string LastResortFontFile() { return std::string(); }

bool SystemHasThreads() { return false; }

// The game's loops block; a pause hands the browser its turn (asyncify) so
// that it draws, plays and takes in events meanwhile.
void PauseFor(int64_t ns) {
    pausedSinceShown = true;
    if (VirtualClock()) {
        virtualNs += ns > 0 ? ns : 0;
        emscripten_sleep(0);
        return;
    }
    emscripten_sleep(unsigned(ns <= 0 ? 0 : (ns + 999999) / 1000000));
}

// A level the page was given (a code pasted on it, or its link's
// "#level=" part) is written to a file and handed to the game as a dropped
// file: the menus take it in after the same proof check as any other.
void TakePageLevel() {
    int bytes = EM_ASM_INT({
        var given = Module.zorblatLevelText;
        return typeof given === 'string' ? lengthBytesUTF8(given) : 0;
    });
    if (bytes <= 0) return;
    std::string text(size_t(bytes) + 1, '\0');
    EM_ASM({
        stringToUTF8(Module.zorblatLevelText, $0, $1);
        Module.zorblatLevelText = '';
    }, text.data(), bytes + 1);
    text.resize(size_t(bytes));
    static int given = 0;
    std::string path = "/tmp/level from the page " + std::to_string(++given) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        FileDropped(path);
    }
}

void LetSystemShow() {
    TakePageLevel();
    // The page counts the pictures shown, for whoever drives it by frames,
    // and hands it each one's number (its input for the next frame goes in
    // before the game takes in events).
    EM_ASM({
        Module.zorblatFrames = (Module.zorblatFrames || 0) + 1;
        if (Module.zorblatOnFrame) Module.zorblatOnFrame(Module.zorblatFrames);
    });
    if (VirtualClock()) virtualNs += int64_t(EM_ASM_DOUBLE({ return Module.zorblatPresentMs || 1; }) * 1e6);
    // A driver may hold the game on the picture just shown (to take it).
    while (EM_ASM_INT({
        Module.zorblatHolding = !!Module.zorblatHold;
        return Module.zorblatHold ? 1 : 0;
    }))
        emscripten_sleep(20);
    if (!pausedSinceShown) emscripten_sleep(0);
    pausedSinceShown = false;
}
