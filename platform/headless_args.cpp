// What headless_game and headless_editor share before they start: the common
// flags, the input script from its file, and the move into the game folder.
#include "platform/headless_args.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The whole file appended to text; false when it cannot be read.
bool AppendFile(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<char> buffer(65536);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) text.append(buffer.data(), n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart. After
    // an error, what was read before it stays in text.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

bool ReadHarnessArgs(int argc, char** argv, HarnessArgs& args, const OwnFlag& ownFlag) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on as well, so the value is not read as the next flag; an own flag that takes a
        // value must call this to get it.
        FlagValue next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--dir") args.dir = next();
        else if (a == "--script") args.script = next();
        else if (a == "--level") args.level = next();
        else if (a == "--max-frames") args.options.maxFrames = std::atol(next());
        else if (!ownFlag || !ownFlag(a, next)) {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

// The file's contents follow directly on the given text, so that text should end in a newline.
// With nothing in either, a script loaded earlier stays in place.
bool LoadHarnessScript(const std::string& scriptFile, std::string text) {
    if (!scriptFile.empty() && !AppendFile(scriptFile, text)) {
        std::fprintf(stderr, "cannot read script %s\n", scriptFile.c_str());
        return false;
    }
    if (text.empty()) return true;
    std::string error;
    if (!LoadInputScript(text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

bool EnterHarnessFolder(HarnessArgs& args) {
    std::error_code ec;
    // Resolved before current_path moves the whole process: any relative path opened later, a
    // script file's included, starts from the new folder.
    if (!args.level.empty()) args.level = std::filesystem::absolute(args.level, ec).string();
    if (args.dir.empty()) return true;
    std::filesystem::current_path(args.dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot enter %s\n", args.dir.c_str());
        return false;
    }
    return true;
}
