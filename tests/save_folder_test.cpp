// An installed game, whose folder cannot be written, keeps the player's files
// under $XDG_DATA_HOME/zorblat/ in the game folder's layout, reads them from
// there the next time, and leaves its own folder as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/process.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

// The player the read-only runs play as, when the tests run as root (for whom
// no folder is read-only): nobody, nogroup.
const std::string Nobody = "65534";

// Makes a folder and everything in it read-only, or writable again.
void SetWritable(const std::string& folder, bool writable) {
    auto set = [&](const fs::path& path) {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove, ec);
    };
    set(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) set(entry.path());
}

// The game run in `dir`, made read-only for the run with the other folders
// given: an unprivileged player (this user, or nobody when the tests run as
// root) cannot write there. No mount or namespace is needed, so this works in
// a chroot or a container too. writableForPlayer are folders the player must be
// able to write (a save folder); the script lives in scratch. exitCode is 90
// when the machine cannot run a program as nobody.
RunResult RunReadOnly(const std::string& dir, const std::string& scratch, const std::string& script,
                      const std::vector<std::string>& alsoReadOnly = {},
                      const std::vector<std::string>& writableForPlayer = {}) {
    WriteText(scratch + "/input.script", script);
    std::vector<std::string> arguments;
    if (geteuid() == 0) {
        arguments = {"/usr/bin/setpriv", "--reuid=" + Nobody, "--regid=" + Nobody, "--clear-groups", "--"};
        for (const std::string& folder : writableForPlayer)
            fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    }
    SetWritable(dir, false);
    for (const std::string& folder : alsoReadOnly) SetWritable(folder, false);
    for (const std::string& a : {std::string(HeadlessGame), std::string("--dir"), dir, std::string("--script"),
                                 scratch + "/input.script", std::string("--max-frames"), std::string("20000")})
        arguments.push_back(a);
    // A sanitized build reads its suppression files as the player too, who may
    // not reach the clone they lie in: the run gets copies in scratch.
    std::vector<std::pair<std::string, std::string>> sanitizerOptions;
    for (const char* name : {"LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        std::string options = value ? value : "";
        size_t at = options.find("suppressions=");
        if (geteuid() != 0 || at == std::string::npos) continue;
        at += std::string("suppressions=").size();
        size_t end = options.find(':', at);
        size_t length = end == std::string::npos ? std::string::npos : end - at;
        std::string copy = scratch + "/" + name + ".supp";
        std::error_code ec;
        fs::copy_file(options.substr(at, length), copy, fs::copy_options::overwrite_existing, ec);
        sanitizerOptions.emplace_back(name, options);
        setenv(name, options.replace(at, length, copy).c_str(), 1);
    }
    RunResult result;
    result.exitCode = RunProgram(arguments, scratch + "/out", scratch + "/err");
    for (const auto& [name, options] : sanitizerOptions) setenv(name.c_str(), options.c_str(), 1);
    SetWritable(dir, true);
    for (const std::string& folder : alsoReadOnly) SetWritable(folder, true);
    result.out = ReadText(scratch + "/out");
    result.err = ReadText(scratch + "/err");
    // setpriv itself failing (no right to change the user) leaves no game output.
    if (geteuid() == 0 && result.exitCode != 0 && result.out.empty() && result.err.find("setpriv") != std::string::npos)
        result.exitCode = 90;
    return result;
}

// From the main menu to the options, one click there (which saves the
// profile at once), back, and "Exit".
std::string OptionsClick(int x, int y) {
    return soak::MainMenuShown + Click(500, 250) + soak::OptionsShown + Click(x, y) + "+2 log clicked\n" +
           Click(70, 765) + soak::MainMenuShown + "+1 mouse 500 650\n+0 lbutton down\n";
}

std::vector<long> Numbers(const std::string& text) {
    std::vector<long> numbers;
    const char* p = text.c_str();
    char* end = nullptr;
    for (long n = std::strtol(p, &end, 10); end != p; n = std::strtol(p, &end, 10)) {
        numbers.push_back(n);
        p = end;
    }
    return numbers;
}

}  // namespace

TEST(SaveFolder, ReadOnlyGameFolderSavesUnderXdgDataHome) {
    std::string dir = CopyGameFolder("readonly-game", {.noProfile = true});
    std::string data = MakeScratchDir("xdg-data"), scratch = MakeScratchDir("readonly-run");
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.c_str(), 1), 0);

    // "Darkness" in the first game, skin 2 in the second: the second profile
    // holds both only if the second game read the first one's.
    RunResult first = RunReadOnly(dir, scratch, OptionsClick(62, 362), {}, {data});
    if (first.exitCode == 90) GTEST_SKIP() << "this machine cannot run the game as an unprivileged player: " << first.err;
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("the game folder cannot be written: saving under " + data + "/zorblat"),
              std::string::npos)
        << first.err;
    std::string saved = data + "/zorblat/Data/settings.save";
    std::vector<long> afterFirst = Numbers(ReadText(saved));
    ASSERT_EQ(afterFirst.size(), 103u);
    EXPECT_EQ(afterFirst[0], 3) << "darkness";

    RunResult second = RunReadOnly(dir, scratch, OptionsClick(582, 262), {}, {data});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::vector<long> afterSecond = Numbers(ReadText(saved));
    ASSERT_EQ(afterSecond.size(), 103u);
    EXPECT_EQ(afterSecond[0], 3) << "darkness, read back from the save folder";
    EXPECT_EQ(afterSecond[1], 2) << "skin 2";

    EXPECT_FALSE(fs::exists(dir + "/Data/settings.save")) << "nothing written into the game folder";
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir);
    fs::remove_all(data);
    fs::remove_all(scratch);
}

// A game folder that cannot be written and a home in which no save folder can
// be made: the game says so once, wins level 1 and plays on, and nothing is
// written anywhere.
TEST(SaveFolder, UnwritableHomePlaysOnWithoutSaving) {
    std::string dir = CopyGameFolder("readonly-nosave", {.noProfile = true, .noPlayerGhosts = true});
    std::string home = MakeScratchDir("unwritable-home"), scratch = MakeScratchDir("nosave-run");
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");

    std::string script = Level1WinScript() + "+30 key Z down\n+1 key Z up\n" + soak::PackMenuShown + "+1 close\n";
    RunResult run = RunReadOnly(dir, scratch, script, {home});
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    if (run.exitCode == 90) GTEST_SKIP() << "this machine cannot run the game as an unprivileged player: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string said = "the game folder cannot be written, and the save folder " + home +
                             "/.local/share/zorblat cannot be made or written: playing on without saving";
    size_t at = run.err.find(said);
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << "said once: " << run.err;
    EXPECT_EQ(run.err.find("could not write"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(home));
    EXPECT_FALSE(fs::exists(dir + "/Data/settings.save"));
    EXPECT_FALSE(fs::exists(dir + "/Data/levels/ZB_V.R.N/level1/ghost.pg"));
    fs::remove_all(dir);
    fs::remove_all(home);
    fs::remove_all(scratch);
}

// Where the game plays from, by where its program lies: Data/ beside the
// program (a build, an unzipped game) wins; else <prefix>/share/zorblat for a
// program in <prefix>/bin or <prefix>/games, under any prefix. An installed
// game's saves go to the user's save folder even when, as here (root), its own
// folder could be written.
TEST(SaveFolder, ProgramFindsItsGameFolderAndAnInstalledOneSavesOutsideIt) {
    struct Layout {
        const char* program;  // below the scratch folder
        const char* dataAt;   // the folder that holds Data/
        bool installed;
    } layouts[] = {
        {"opt/zorblat/bin/zorblat", "opt/zorblat/share/zorblat", true},
        {"usr/games/zorblat", "usr/share/zorblat", true},
        {"moved/elsewhere/bin/zorblat-editor", "moved/elsewhere/share/zorblat", true},
        {"unzipped/zorblat", "unzipped", false},
    };
    fs::path before = fs::current_path();
    std::string saves = MakeScratchDir("layout-saves");
    ASSERT_EQ(setenv("XDG_DATA_HOME", saves.c_str(), 1), 0);
    for (const Layout& layout : layouts) {
        std::string root = MakeScratchDir("layout");
        fs::create_directories(fs::path(root) / layout.program);  // stands for the program: only its place counts
        fs::create_directories(fs::path(root) / layout.dataAt / "Data");
        // A game with Data/ beside it is not taken for an installed one by a
        // share/zorblat one folder up.
        if (!layout.installed) fs::create_directories(fs::path(root) / "share/zorblat/Data");
        ASSERT_TRUE(EnterGameFolderOf(root + "/" + layout.program)) << layout.program;
        EXPECT_EQ(fs::current_path(), fs::canonical(fs::path(root) / layout.dataAt)) << layout.program;
        std::string text = std::string("from ") + layout.program + "\n";
        ASSERT_TRUE(WriteGameFileAtomically("Data\\preferences.txt", text)) << layout.program;
        std::string own = root + "/" + layout.dataAt + "/Data/preferences.txt";
        std::string user = saves + "/zorblat/Data/preferences.txt";
        if (layout.installed) {
            EXPECT_FALSE(fs::exists(own)) << layout.program;
            EXPECT_EQ(ReadText(user), text) << layout.program;
        } else {
            EXPECT_EQ(ReadText(own), text) << layout.program;
            EXPECT_NE(ReadText(user), text) << layout.program;
        }
        fs::current_path(before);
        fs::remove_all(root);
    }
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(saves);
}
