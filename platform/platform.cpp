// Both backends of the platform layer: the real SDL window and the headless
// offscreen one with its virtual clock and input script.
#include "platform/platform.h"
#include "platform/headless.h"

#include <SDL.h>
#include <GL/gl.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "render/image_io.h"

unsigned char KeyTable[256];
int MouseX = 0;
int MouseY = 0;

namespace {

enum class EventKind { Key, Mouse, Button, Capture, Probe, Close, WaitPixel, WaitRegion, Log, Copy, Memory };

struct ScriptEvent {
    long n;         // frame number, or frames after the previous event when relative
    bool relative;  // "+N"
    bool inMs;      // "+Nms": N milliseconds of game time after the previous event
    EventKind kind;
    int a = 0, b = 0;
    int rgb[3] = {0, 0, 0};
    int tolerance = 0;
    int x2 = 0, y2 = 0;  // the far corner of a region
    int line = 0;
    std::string text;
    std::string file;  // where a copy goes
};

bool IsInput(EventKind k) {
    return k == EventKind::Key || k == EventKind::Mouse || k == EventKind::Button || k == EventKind::Close;
}

struct PlatformState {
    bool headless = false;
    HeadlessOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool leftButton = false;
    long frames = 0;
    double virtualMs = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::vector<ScriptEvent> script;  // run in file order
    size_t next = 0;                  // the first event not yet done
    long anchor = 0;                  // the frame at which the previous event was done
    double anchorMs = 0;              // and the game time then
    std::function<void(long)> hook;
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

int VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
    switch (key) {
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_RETURN: return 0x0D;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
        default: return -1;
    }
}

// Window events of the real backend; closing the window ends the game.
void PumpEvents() {
    PlatformState& s = State();
    if (s.headless || !s.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                std::exit(0);
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) std::exit(0);
                if (e.window.event == SDL_WINDOWEVENT_MAXIMIZED) SDL_RestoreWindow(s.window);
                if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_SetWindowSize(s.window, 1000, 800);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Alt combinations are system keys and are not recorded.
                if (e.key.keysym.mod & KMOD_ALT) break;
                int vk = VirtualKeyOf(e.key.keysym.sym);
                if (vk >= 0) KeyTable[vk] = e.type == SDL_KEYDOWN ? 1 : 0;
                break;
            }
            case SDL_MOUSEMOTION:
                MouseX = e.motion.x & 0xffff;
                MouseY = e.motion.y & 0xffff;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) s.leftButton = e.type == SDL_MOUSEBUTTONDOWN;
                break;
            default:
                break;
        }
    }
}

long TargetFrame(const ScriptEvent& e) {
    return e.relative ? State().anchor + e.n : e.n;
}

// An event is due by its frame, or by game time for "+Nms" events.
bool Due(const ScriptEvent& e, long frame) {
    PlatformState& s = State();
    if (e.inMs) return double(GameClockMs()) >= s.anchorMs + double(e.n);
    return TargetFrame(e) <= frame;
}

void MarkDone(long frame) {
    PlatformState& s = State();
    s.anchor = std::max(frame, s.anchor);
    s.anchorMs = double(GameClockMs());
    ++s.next;
}

// Input events due before frame `frame` is drawn.
void ApplyInput(long frame) {
    PlatformState& s = State();
    while (s.next < s.script.size()) {
        const ScriptEvent& e = s.script[s.next];
        if (!IsInput(e.kind) || !Due(e, frame)) break;
        MarkDone(e.inMs ? frame : TargetFrame(e));
        switch (e.kind) {
            case EventKind::Key: KeyTable[e.a & 0xff] = e.b ? 1 : 0; break;
            case EventKind::Mouse: MouseX = e.a; MouseY = e.b; break;
            case EventKind::Button: s.leftButton = e.a != 0; break;
            case EventKind::Close: std::fflush(stdout); std::exit(0);
            default: break;
        }
    }
}

// True when some pixel of the region (drawing coordinates) has the colour.
bool RegionHolds(const ScriptEvent& e) {
    int x1 = std::clamp(std::min(e.a, e.x2), 0, 999), x2 = std::clamp(std::max(e.a, e.x2), 0, 999);
    int y1 = std::clamp(std::min(e.b, e.y2), 0, 799), y2 = std::clamp(std::max(e.b, e.y2), 0, 799);
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    glReadPixels(x1, 799 - y2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 0; i < px.size(); i += 4) {
        bool match = true;
        for (int c = 0; c < 3; ++c) match = match && std::abs(int(px[i + size_t(c)]) - e.rgb[c]) <= e.tolerance;
        if (match) return true;
    }
    return false;
}

// Captures, probes, logs and waits that look at frame `frame` before it is shown.
void ApplyOutput(long frame) {
    PlatformState& s = State();
    while (s.next < s.script.size()) {
        const ScriptEvent& e = s.script[s.next];
        if (IsInput(e.kind) || !Due(e, frame)) break;
        if (e.kind == EventKind::WaitPixel) {
            unsigned char rgb[3];
            ReadBackPixel(e.a, e.b, rgb);
            bool match = true;
            for (int i = 0; i < 3; ++i) match = match && std::abs(int(rgb[i]) - e.rgb[i]) <= e.tolerance;
            if (!match) break;
        } else if (e.kind == EventKind::WaitRegion) {
            if (!RegionHolds(e)) break;
        } else if (e.kind == EventKind::Capture) {
            if (!CaptureBackBuffer(e.text)) std::fprintf(stderr, "capture failed: %s\n", e.text.c_str());
        } else if (e.kind == EventKind::Probe) {
            unsigned char rgb[3];
            ReadBackPixel(e.a, e.b, rgb);
            std::printf("probe %ld %d %d %d %d %d\n", frame, e.a, e.b, rgb[0], rgb[1], rgb[2]);
        } else if (e.kind == EventKind::Log) {
            std::printf("log %ld %s\n", frame, e.text.c_str());
        } else if (e.kind == EventKind::Memory) {
            std::printf("memory %ld %ld 0x%x\n", frame, ResidentKb(), unsigned(glGetError()));
        } else if (e.kind == EventKind::Copy) {
            std::error_code ec;
            std::filesystem::copy_file(MapGamePath(e.text.c_str()), e.file, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) std::fprintf(stderr, "copy of %s failed\n", e.text.c_str());
        }
        std::fflush(stdout);
        MarkDone(frame);
    }
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

int ParseKeyName(const std::string& name) {
    static const struct { const char* name; int vk; } names[] = {
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"SPACE", VK_SPACE}};
    for (const auto& n : names)
        if (SameNoCase(name, n.name)) return n.vk;
    if (name.size() == 1 && std::isalnum((unsigned char)name[0])) return std::toupper((unsigned char)name[0]);
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        long v = std::strtol(name.c_str() + 2, &end, 16);
        if (*end == 0 && v >= 0 && v < 256) return int(v);
    }
    return -1;
}

}  // namespace

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void UseHeadlessPlatform(const HeadlessOptions& options) {
    PlatformState& s = State();
    s.headless = true;
    s.options = options;
}

bool IsHeadless() { return State().headless; }

bool LoadInputScript(const std::string& text, std::string& error) {
    PlatformState& s = State();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<ScriptEvent> events;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string when, command;
        if (!(in >> when) || when[0] == '#') continue;
        auto fail = [&](const char* why) {
            error = "script line " + std::to_string(lineNumber) + ": " + why + ": " + line;
            return false;
        };
        char* end = nullptr;
        ScriptEvent e;
        e.line = lineNumber;
        e.relative = when[0] == '+';
        e.n = std::strtol(when.c_str() + (e.relative ? 1 : 0), &end, 10);
        e.inMs = e.relative && std::strcmp(end, "ms") == 0;
        if ((*end != 0 && !e.inMs) || e.n < 0 || when == "+" || when == "+ms") return fail("bad frame number");
        if (!(in >> command)) return fail("missing command");
        std::string arg;
        if (command == "key") {
            std::string name, state;
            if (!(in >> name >> state)) return fail("key needs a name and down|up");
            e.kind = EventKind::Key;
            e.a = ParseKeyName(name);
            if (e.a < 0 || (state != "down" && state != "up")) return fail("bad key");
            e.b = state == "down";
        } else if (command == "mouse" || command == "probe") {
            e.kind = command == "mouse" ? EventKind::Mouse : EventKind::Probe;
            if (!(in >> e.a >> e.b)) return fail("needs x and y");
        } else if (command == "lbutton") {
            if (!(in >> arg) || (arg != "down" && arg != "up")) return fail("lbutton needs down|up");
            e.kind = EventKind::Button;
            e.a = arg == "down";
        } else if (command == "capture") {
            if (!(in >> e.text)) return fail("capture needs a file");
            e.kind = EventKind::Capture;
        } else if (command == "waitpixel") {
            if (!(in >> e.a >> e.b >> e.rgb[0] >> e.rgb[1] >> e.rgb[2])) return fail("waitpixel needs x y r g b");
            if (!(in >> e.tolerance)) e.tolerance = 0;
            e.kind = EventKind::WaitPixel;
        } else if (command == "waitregion") {
            if (!(in >> e.a >> e.b >> e.x2 >> e.y2 >> e.rgb[0] >> e.rgb[1] >> e.rgb[2]))
                return fail("waitregion needs x1 y1 x2 y2 r g b");
            if (!(in >> e.tolerance)) e.tolerance = 0;
            e.kind = EventKind::WaitRegion;
        } else if (command == "copy") {
            if (!(in >> e.text >> e.file)) return fail("copy needs a game file and a destination");
            e.kind = EventKind::Copy;
        } else if (command == "log") {
            std::getline(in >> std::ws, e.text);
            e.kind = EventKind::Log;
        } else if (command == "memory") {
            e.kind = EventKind::Memory;
        } else if (command == "close") {
            e.kind = EventKind::Close;
        } else {
            return fail("unknown command");
        }
        events.push_back(e);
    }
    s.script = std::move(events);
    s.next = 0;
    s.anchor = 0;
    s.anchorMs = 0;
    return true;
}

void SetPresentHook(std::function<void(long)> hook) { State().hook = std::move(hook); }
long PresentedFrames() { return State().frames; }
void SetMouse(int x, int y) { MouseX = x; MouseY = y; }
void SetLeftButton(bool down) { State().leftButton = down; }
void SetKey(int virtualKey, bool down) { KeyTable[virtualKey & 0xff] = down ? 1 : 0; }
void AdvanceVirtualClock(double ms) { State().virtualMs += ms; }

bool CaptureBackBuffer(const std::string& hostPath) {
    std::vector<unsigned char> rgb(1000 * 800 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1000, 800, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::string ext = hostPath.size() >= 4 ? hostPath.substr(hostPath.size() - 4) : "";
    if (SameNoCase(ext, ".bmp")) return WriteBmp(hostPath, 1000, 800, rgb.data());
    std::vector<unsigned char> topDown(rgb.size());
    for (int y = 0; y < 800; ++y)
        std::memcpy(&topDown[size_t(y) * 3000], &rgb[size_t(799 - y) * 3000], 3000);
    return WritePng(hostPath, 1000, 800, 3, topDown.data());
}

void ReadBackPixel(int x, int y, unsigned char rgb[3]) {
    unsigned char px[4] = {0, 0, 0, 0};
    glReadPixels(x, 799 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    rgb[0] = px[0];
    rgb[1] = px[1];
    rgb[2] = px[2];
}

void StartWindowThread(const char* title, int width, int height) {
    PlatformState& s = State();
    std::memset(KeyTable, 0, sizeof KeyTable);
    if (s.window) return;  // one window a process
    if (s.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start video: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    s.window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!s.window) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        std::fprintf(stderr, "cannot create the GL context: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetSwapInterval(0);
    SDL_RaiseWindow(s.window);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glOrtho(0, 1000, 800, 0, 1, -1);
    if (s.headless) ApplyInput(0);
    PumpEvents();
}

void PresentFrame() {
    PlatformState& s = State();
    if (s.headless) ApplyOutput(s.frames);
    // The offscreen swap leaks memory on llvmpipe when drawing is still queued.
    if (s.headless) glFinish();
    SDL_GL_SwapWindow(s.window);
    ++s.frames;
    if (s.headless) {
        if (s.options.virtualClock) s.virtualMs += s.options.presentStepMs;
        if (s.options.maxFrames > 0 && s.frames > s.options.maxFrames) {
            std::fprintf(stderr, "headless: more than %ld frames, stopping\n", s.options.maxFrames);
            if (s.next < s.script.size())
                std::fprintf(stderr, "headless: the script was still at line %d\n", s.script[s.next].line);
            std::exit(3);
        }
        ApplyInput(s.frames);
    } else {
        PumpEvents();
    }
    if (s.hook) s.hook(s.frames);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void SetWindowTitle(const char* text) {
    if (State().window) SDL_SetWindowTitle(State().window, text);
}

void CheckGlError() {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        if (IsHeadless()) std::fprintf(stderr, "GL error 0x%x\n", unsigned(error));
        std::abort();
    }
}

bool LeftButtonDown() {
    PumpEvents();
    return State().leftButton;
}

bool UpKeyDown() {
    PumpEvents();
    return KeyTable[VK_UP] != 0;
}

void FatalMessageBox(const char* text, const char* caption, const char* detail) {
    PlatformState& s = State();
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    std::fflush(stderr);
    if (!s.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, s.window);
    std::fflush(stdout);
    std::exit(0);
}

long GameClockMs() {
    PlatformState& s = State();
    if (s.headless && s.options.virtualClock) return long(s.virtualMs);
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.start).count());
}

void SleepMs(int ms) {
    PlatformState& s = State();
    if (s.headless) {
        if (s.options.virtualClock && ms > 0) s.virtualMs += ms;
        // Keys change during sleeps too, as window events would.
        ApplyInput(s.frames);
        if (s.options.virtualClock) return;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    do {
        PumpEvents();
        auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) {
            if (ms <= 0) std::this_thread::yield();
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(5)));
    } while (std::chrono::steady_clock::now() < until);
}

int64_t PerformanceCounter() {
    PlatformState& s = State();
    if (s.headless && s.options.virtualClock) return int64_t(s.virtualMs * 10000.0);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - s.start).count();
}

int64_t PerformanceFrequency() {
    PlatformState& s = State();
    return (s.headless && s.options.virtualClock) ? 10000000 : 1000000000;
}

int64_t CalendarTime() {
    PlatformState& s = State();
    if (s.headless && s.options.virtualClock) return s.options.calendarTime;
    return int64_t(std::time(nullptr));
}

std::string MapGamePath(const char* gamePath) {
    namespace fs = std::filesystem;
    std::string path = gamePath ? gamePath : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/'))
        if (!part.empty() && part != ".") parts.push_back(part);
    std::string result = (!path.empty() && path[0] == '/') ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string base = result.empty() ? "." : result;
        std::string chosen = parts[i];
        if (matching && parts[i] != "..") {
            std::error_code ec;
            if (!fs::exists(fs::path(base) / parts[i], ec)) {
                bool found = false;
                for (fs::directory_iterator it(base, ec), endIt; !ec && it != endIt; it.increment(ec)) {
                    std::string name = it->path().filename().string();
                    if (SameNoCase(name, parts[i])) {
                        chosen = name;
                        found = true;
                        break;
                    }
                }
                if (!found) matching = false;
            }
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += chosen;
    }
    return result.empty() ? "." : result;
}

bool GameFileExists(const char* gamePath) {
    return access(MapGamePath(gamePath).c_str(), F_OK) == 0;
}

FILE* OpenGameFile(const char* gamePath, const char* mode) {
    return std::fopen(MapGamePath(gamePath).c_str(), mode);
}

namespace {

// The pid in a name "<prefix><pid>" as WriteGameFileAtomically makes it
// (decimal, no sign, no leading zero); 0 for every other name.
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

bool ProcessRuns(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// Removes "<file>.tmp<pid>" beside the file for every pid that is not a
// running process: the half-made saves of games killed while saving. Only
// regular files and links named exactly so go (a link, not what it points
// to); this process's own and a live process's temporaries stay.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    if (target.filename().empty()) return;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = target.filename().string() + ".tmp";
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
    for (const std::string& name : stale) {
        std::error_code removeError;
        fs::remove(folder / name, removeError);
    }
}

}  // namespace

bool WriteGameFileAtomically(const char* gamePath, const std::string& contents) {
    std::string target = MapGamePath(gamePath);
    RemoveStaleTemporaries(target);
    std::string temporary = target + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(temporary.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
        ok = (std::fflush(f) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "could not write %s: the old file is kept\n", target.c_str());
    }
    return ok;
}

void EnterProgramFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    if (!exe.empty()) std::filesystem::current_path(exe.parent_path(), ec);
}
