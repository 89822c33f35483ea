// The Debian package: built from this build, installed into a fresh root with
// dpkg, and played there by a player who is not root and whose home is a
// scratch folder. The profile and the own ghost land in that home; the
// install tree stays as dpkg left it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string Nobody = "65534";  // the player: nobody, nogroup

std::string BuildDir() { return fs::path(GameDir).parent_path().string(); }

bool HaveCommand(const std::string& name) {
    return CommandOutput("command -v " + name + " 2>/dev/null").find(name) != std::string::npos;
}

// Everything dpkg put under the root, one line a path: its type, mode, size,
// modification time and contents (or link target).
std::map<std::string, std::string> TreeState(const std::string& root) {
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/usr")) {
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) != 0) continue;
        std::ostringstream line;
        line << std::oct << st.st_mode << std::dec << " " << st.st_uid << ":" << st.st_gid << " " << st.st_size << " "
             << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << " ";
        if (S_ISLNK(st.st_mode)) line << fs::read_symlink(entry.path()).string();
        else if (S_ISREG(st.st_mode)) line << std::hash<std::string>{}(ReadText(entry.path().string()));
        state[entry.path().string()] = line.str();
    }
    return state;
}

// A program run as the player with only the environment given.
RunResult RunAsPlayer(const std::string& scratch, std::vector<std::string> command,
                      const std::vector<std::string>& environment) {
    std::vector<std::string> arguments = {"/usr/bin/setpriv", "--reuid=" + Nobody, "--regid=" + Nobody,
                                          "--clear-groups", "/usr/bin/env", "-i"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    // The sanitized suite's settings (scripts/sanitize.sh) go along, their
    // suppression files copied where the player can read them.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string options = value;
        size_t at = options.find("suppressions=");
        if (at != std::string::npos) {
            size_t from = at + 13, to = options.find(':', from);
            std::string copy = scratch + "/" + name + ".supp";
            std::error_code ec;
            fs::copy_file(options.substr(from, to - from), copy, fs::copy_options::overwrite_existing, ec);
            options.replace(from, to == std::string::npos ? std::string::npos : to - from, copy);
        }
        arguments.push_back(std::string(name) + "=" + options);
    }
    arguments.insert(arguments.end(), command.begin(), command.end());
    RunResult result;
    result.exitCode = RunProgram(arguments, scratch + "/out", scratch + "/err");
    result.out = ReadText(scratch + "/out");
    result.err = ReadText(scratch + "/err");
    return result;
}

std::vector<long> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long> numbers;
    for (long n; in >> n;) numbers.push_back(n);
    return numbers;
}

}  // namespace

TEST(Package, InstalledIntoAFreshRootPlaysAndSavesInThePlayersHome) {
    if (geteuid() != 0) GTEST_SKIP() << "installing with dpkg into a root and playing as another user needs root";
    for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps", "cpack", "setpriv", "lintian",
                             "desktop-file-validate", "appstreamcli"})
        if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is missing: run scripts/setup.sh";

    // The package, as scripts/package.sh makes it.
    std::string scratch = MakeScratchDir("package");
    std::string pack = CommandOutput("cpack --config '" + BuildDir() + "/CPackConfig.cmake' -B '" + scratch +
                                     "/deb' 2>&1; echo \"exit $?\"");
    ASSERT_NE(pack.find("exit 0"), std::string::npos) << pack;
    std::string deb;
    for (const auto& entry : fs::directory_iterator(scratch + "/deb"))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << pack;

    // Its dependencies come from the binaries, and name the font packages;
    // this machine, which runs the game below, has every one.
    std::string depends = CommandOutput("dpkg-deb -f '" + deb + "' Depends");
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libfreetype6", "libfontconfig1", "libc6",
                               "libstdc++6", "fonts-kaushanscript", "fonts-lobster"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;

    // The checkers of Debian and the desktops find nothing to warn of.
    for (const std::string& check :
         {"lintian --fail-on error,warning '" + deb + "'",
          "desktop-file-validate '" + BuildDir() + "/packaging/org.zorblat.zorblat.desktop'",
          "appstreamcli validate --no-net '" + BuildDir() + "/packaging/org.zorblat.zorblat.metainfo.xml'"}) {
        std::string said = CommandOutput(check + " 2>&1; echo \"exit $?\"");
        EXPECT_NE(said.find("exit 0"), std::string::npos) << check << "\n" << said;
    }

    // dpkg installs it into an empty root of its own, whose package records
    // are this machine's records of the dependencies alone: dpkg checks the
    // Depends line, versions and all, against the Debian that runs it below.
    std::string root = scratch + "/root";
    fs::create_directories(root + "/var/lib/dpkg/info");
    fs::create_directories(root + "/var/lib/dpkg/updates");
    std::string status;
    std::istringstream each(depends);
    for (std::string clause; std::getline(each, clause, ',');) {
        std::string name = clause.substr(clause.find_first_not_of(' '));
        name = name.substr(0, name.find_first_of(" (|\n"));
        status += CommandOutput("dpkg-query -s '" + name + "' 2>/dev/null") + "\n";
    }
    WriteText(root + "/var/lib/dpkg/status", status);
    std::string install = CommandOutput("dpkg --root='" + root + "' --log=/dev/null -i '" + deb +
                                        "' 2>&1; echo \"exit $?\"");
    ASSERT_NE(install.find("exit 0"), std::string::npos) << install;
    EXPECT_NE(CommandOutput("dpkg --root='" + root + "' -s zorblat").find("Status: install ok installed"),
              std::string::npos);
    const std::string game = root + "/usr/games/zorblat";
    ASSERT_TRUE(fs::is_regular_file(game));
    ASSERT_TRUE(fs::is_directory(root + "/usr/share/zorblat/Data/Images"));
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/games/zorblat-editor"));
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/share/icons/hicolor/48x48/apps/zorblat.png"));
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/share/applications/org.zorblat.zorblat.desktop"));
    EXPECT_TRUE(fs::is_symlink(root + "/usr/share/zorblat/lobster.otf"));
    std::map<std::string, std::string> before = TreeState(root);

    // The player's home, and the harness beside it: the real entry, playing
    // from the installed game's folder as /usr/games/zorblat finds it.
    std::string home = scratch + "/home", harness = scratch + "/harness";
    fs::create_directories(home);
    fs::create_directories(harness);
    fs::copy_file(HeadlessGame, harness + "/headless_game");
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    WriteText(harness + "/win.script", Level1WinScript() + "+30 key Z down\n+1 key Z up\n" + soak::PackMenuShown +
                                           "+1 close\n");
    const std::vector<std::string> environment = {"HOME=" + home, "PATH=/usr/bin:/bin"};
    RunResult run = RunAsPlayer(scratch,
                                {harness + "/headless_game", "--as", game, "--script", harness + "/win.script",
                                 "--max-frames", "20000"},
                                environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("cannot"), std::string::npos) << run.err;

    // The profile, with level 1 won, and the own ghost beside its level's
    // name, in the player's save folder, the player's own.
    const std::string saves = home + "/.local/share/zorblat/Data";
    std::vector<long> profile = Numbers(ReadText(saves + "/settings.save"));
    ASSERT_EQ(profile.size(), 103u) << ReadText(saves + "/settings.save");
    EXPECT_EQ(profile[19] % 2, 1) << "level 1 of the new pack passed (an odd flag)";
    EXPECT_EQ(profile[55], 1) << "one win on level 1 of the new pack";
    const std::string ghost = saves + "/levels/ZB_V.R.N/level1/ghost.pg";
    ASSERT_TRUE(fs::is_regular_file(ghost));
    EXPECT_GT(fs::file_size(ghost), 0u);
    struct stat st {};
    ASSERT_EQ(stat(ghost.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);

    // The installed game itself, on SDL's own offscreen window: it starts,
    // finds its data and runs until it is stopped (a missing file would end
    // it at once with a message).
    RunResult real = RunAsPlayer(scratch, {"/usr/bin/timeout", "5", game},
                                 {"HOME=" + home, "PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(real.exitCode, 124) << "still running when stopped\n" << real.err;
    EXPECT_EQ(real.err.find("missing"), std::string::npos) << real.err;

    // Nothing in the install tree changed.
    std::map<std::string, std::string> after = TreeState(root);
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [path, state] : before) EXPECT_EQ(after[path], state) << path;
    fs::remove_all(scratch);
}
