// The Windows side of the operating-system seam.
#include "platform/os.h"
#include "platform/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The first call only measures and the second fills a buffer of exactly that size. The length is
// passed explicitly, so no terminating zero is counted into the result. Empty text returns early
// because the conversion call treats a length of 0 as an error; a failed conversion also gives an
// empty string.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

long CurrentProcessId() { return long(GetCurrentProcessId()); }

namespace {

// One argument quoted so that the C runtime's command-line parser gives it
// back as it was.
std::wstring Quoted(const std::wstring& argument) {
    // An empty argument must still be quoted, or it would vanish from the command line and shift
    // those after it.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special to the parser only in front of a quote, so a run is held back
        // until the next character is known. Before a quote it is doubled, plus one to escape the
        // quote: one backslash and a quote become three backslashes and a quote.
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// The TRUE in the attributes lets a child process inherit the handle. Failure gives
// INVALID_HANDLE_VALUE, not null.
HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const std::string& outFile, const std::string& errFile) {
    if (arguments.empty()) return -1;
    std::wstring commandLine;
    // Quoted never returns an empty string, so the line is empty only before the first argument
    // and the separator stays right.
    for (const std::string& a : arguments) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(a));
    HANDLE in = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = InheritableFile(outFile.empty() ? "NUL" : outFile, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = InheritableFile(errFile.empty() ? "NUL" : errFile, GENERIC_WRITE, CREATE_ALWAYS);
    int result = -1;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        // With no application name given, the system takes the program from the first argument.
        // The call may write into the command line, hence the mutable buffer, and the TRUE passes
        // on the three handles.
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &process)) {
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code)) result = int(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    // Reached on failure too, so whichever files did open are closed.
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return result;
}

bool ProcessRuns(long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Being refused access proves that the process exists; other errors count as not running.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

int64_t MonotonicNanoseconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the remainder are scaled apart, because ticks times 1000000000 would
    // overflow 64 bits after about 922 seconds at 10 MHz. At that rate 25000005 ticks give 2
    // seconds and a rest of 5000005, so 2500000500 ns.
    int64_t seconds = now.QuadPart / frequency.QuadPart;
    int64_t rest = now.QuadPart % frequency.QuadPart;
    return seconds * 1000000000 + rest * 1000000000 / frequency.QuadPart;
}

FILE* OpenHostFile(const std::string& path, const char* mode) {
    return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

bool ReplaceHostFile(const std::string& from, const std::string& to) {
    // Without the replace flag the move would fail whenever the target already exists.
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void HostFilesChanged() {}

bool FolderTakesNewFiles(const std::string& folder) {
    std::wstring probe = Wide(folder + "\\.zorblat-write-test" + std::to_string(GetCurrentProcessId()));
    // CREATE_NEW never touches an existing file, and the probe disappears when its handle is
    // closed.
    HANDLE f = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return std::string();
        // A path that fits returns its length without the terminator, so less than the buffer's
        // size. A count equal to the size means it was cut off, and the buffer doubles: 260, then
        // 520.
        if (n < buffer.size()) {
            buffer.resize(n);
            return Utf8(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string UserSaveFolder() {
    PWSTR folder = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)))
        result = Utf8(folder) + "\\zorblat";
    // The buffer has to be released whether or not the call succeeded; a null pointer is ignored.
    CoTaskMemFree(folder);
    return result;
}

long ResidentKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return long(counters.WorkingSetSize / 1024);
}

// Windows has no offscreen driver in SDL that makes a GL context (it needs
// EGL), so the headless runs there use a real window.
const char* HeadlessVideoDriver() { return nullptr; }

// There is no font mapper to ask: the game's faces come from its own folder.
std::string SystemFontMatch(const char*) { return std::string(); }

std::string LastResortFontFile() {
    wchar_t folder[MAX_PATH];
    UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, with the folder not filled in.
    if (n == 0 || n >= MAX_PATH) return std::string();
    return Utf8(std::wstring(folder, n)) + "\\Fonts\\arial.ttf";
}

bool SystemHasThreads() { return true; }

// Zero or less gives up only the rest of the time slice, which the window's Sleep uses for waits
// of 0 ms.
void PauseFor(int64_t ns) {
    if (ns <= 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

void LetSystemShow() {}
