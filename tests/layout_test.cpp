// The shape of the source tree: each folder includes only itself and the
// folders below it (so the rules and the proof never reach into the menus,
// the application, the editor or the tools), and a level folder's files are
// named in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/build_paths.h"

namespace fs = std::filesystem;

namespace {

// Lowest first.
const std::vector<std::string> Floors = {"platform", "render", "profile", "world", "proof",
                                         "menus",    "game",   "editor",  "tools"};

struct SourceFile {
    std::string path;  // from the source folder
    std::string text;
};

// Read once for every test of this file.
const std::vector<SourceFile>& Sources() {
    static std::vector<SourceFile> files;
    if (!files.empty()) return files;
    for (const std::string& floor : Floors)
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SourceDir) / floor)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({fs::relative(entry.path(), SourceDir).generic_string(),
                             std::string(std::istreambuf_iterator<char>(in), {})});
        }
    return files;
}

int FloorOf(const std::string& folder) {
    auto at = std::find(Floors.begin(), Floors.end(), folder);
    return at == Floors.end() ? -1 : int(at - Floors.begin());
}

}  // namespace

TEST(Layout, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
    const std::vector<SourceFile>& files = Sources();
    ASSERT_GT(files.size(), 100u);
    for (const SourceFile& f : files) {
        int own = FloorOf(f.path.substr(0, f.path.find('/')));
        size_t at = 0;
        while ((at = f.text.find("#include \"", at)) != std::string::npos) {
            at += 10;
            std::string included = f.text.substr(at, f.text.find('"', at) - at);
            size_t slash = included.find('/');
            if (slash == std::string::npos) continue;
            int floor = FloorOf(included.substr(0, slash));
            EXPECT_LE(floor, own) << f.path << " includes " << included;
        }
    }
}

TEST(Layout, ALevelFoldersFilesAreNamedInOneSourceFile) {
    const std::vector<SourceFile>& files = Sources();
    // The name as a word of its own: "ghost.pg" is not found in "wghost.pg".
    auto names = [](const std::string& text, const std::string& name) {
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            if (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) return true;
        return false;
    };
    for (const char* name : {"level.txt", "solution.txt", "solution30.txt", "solution40.txt", "solution60.txt",
                             "wghost.pg", "ghost.pg", "draft.txt"}) {
        std::vector<std::string> naming;
        for (const SourceFile& f : files)
            if (names(f.text, name)) naming.push_back(f.path);
        EXPECT_EQ(naming, std::vector<std::string>{"profile/level_folder.h"}) << name;
    }
}
