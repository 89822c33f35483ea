// The Linux side of the operating-system seam.
#include "platform/os.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

long CurrentProcessId() { return long(getpid()); }

// Returns the child's exit code, 128 plus the signal number when a signal ended it (signal 9 gives
// 137), or -1 when there is nothing to run or fork or the wait fails. The call blocks until the
// child ends. execv does no PATH search, so the first argument has to be a path.
int RunProgram(const std::vector<std::string>& arguments, const std::string& outFile, const std::string& errFile) {
    if (arguments.empty()) return -1;
    std::vector<char*> argv;
    // These pointers borrow the strings in arguments, which stay alive and unchanged until execv
    // has copied them.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outFile.empty() ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.empty() ? "/dev/null" : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and stdio buffers the child inherited from the game. The
        // caller sees 127 both for this and for a failed execv, as it would for a program that
        // itself returns 127.
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A signal arriving during the wait is no failure, so EINTR waits again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Signal 0 delivers nothing and only checks the id; EPERM means the process exists but belongs to
// another user.
bool ProcessRuns(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

int64_t MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FILE* OpenHostFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool ReplaceHostFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void HostFilesChanged() {}

bool FolderTakesNewFiles(const std::string& folder) {
    // The process id in the name keeps two running copies from removing each other's probe.
    std::string probe = folder + "/.zorblat-write-test" + std::to_string(getpid());
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    std::remove(probe.c_str());
    return true;
}

std::string ExecutablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string UserSaveFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is taken as unset, as desktop tools do.
    if (data && data[0] == '/') return std::string(data) + "/zorblat";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/zorblat";
    return std::string();
}

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // statm counts pages: with 4096-byte pages, 2500 resident ones give 10000 kB. An unreadable
    // file gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const char* HeadlessVideoDriver() { return "offscreen"; }

std::string SystemFontMatch(const char* face) {
    static bool ready = false;
    if (!ready) {
        // A failed start leaves ready false, so the next call tries again.
        if (!FcInit()) return std::string();
        ready = true;
    }
    FcPattern* pattern = FcNameParse((const FcChar8*)face);
    if (!pattern) return std::string();
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // file points into match, so the path is copied before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

std::string LastResortFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

bool SystemHasThreads() { return true; }

void PauseFor(int64_t ns) {
    if (ns <= 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

void LetSystemShow() {}
