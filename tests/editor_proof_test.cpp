// The editor's proofs, through its real entry: a level that one held key set
// wins is refused, a level that clearly cannot be won is refused at once, and
// a search that ends without a win says whether no win exists or it stopped
// at its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.h"
#include "tests/build_paths.h"
#include "tests/editor_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using editor_script::Key;

// The editor on the level text with the script; its standard output.
std::string EditLevel(const std::string& tag, const std::string& levelText, const std::string& script,
                      const std::string& flags = "") {
    std::string dir = CopyGameFolder(tag);
    fs::create_directories(dir + "/lv");
    WriteText(dir + "/lv/level.txt", levelText);
    WriteText(dir + "/editor.script", script);
    std::vector<std::string> args = {HeadlessEditor, "--dir", dir, "--level", dir + "/lv", "--script",
                                     dir + "/editor.script", "--max-frames", "200000"};
    if (!flags.empty()) {
        args.push_back(flags.substr(0, flags.find(' ')));
        args.push_back(flags.substr(flags.find(' ') + 1));
    }
    int code = RunProgram(args, dir + "/editor.out", dir + "/editor.err");
    std::string out = ReadText(dir + "/editor.out");
    EXPECT_EQ(code, 0) << ReadText(dir + "/editor.err") << out;
    fs::remove_all(dir);
    return out;
}

// Waits for a proof that ended without a win: its message is drawn in the
// warnings' colour on the top strip; then quits.
const std::string WaitForRefusal = "+0 waitregion 0 0 700 24 255 110 90 0\n+1 key 0x1B down\n";

// A floor across the screen, the exit at its right end: holding Right wins.
const char* const HoldRightLevel = "0 0\n100 710\n1\n0\n0\n0\n0\n0 1000 760\n800 710\n";
// The same, the exit behind a wall from the top of the screen to the floor.
const char* const WalledOffLevel = "0 0\n100 710\n1\n1\n0\n0\n0\n0 1000 760\n700 0 800\n800 710\n";
// A floor all the way round (the level wraps across), the exit hanging a
// little higher than the highest jump reaches.
const char* const TooHighLevel = "1 0\n100 710\n1\n0\n0\n0\n0\n0 1000 760\n500 540\n";

}  // namespace

TEST(EditorProof, RefusesALevelThatHoldingAKeyWins) {
    std::string out = EditLevel("proof-held", HoldRightLevel, "+1 mouse 500 400\n" + Key("P") + WaitForRefusal);
    EXPECT_NE(out.find("proof not proved: holding Right wins; a level must ask more than that"), std::string::npos)
        << out;
}

// Walled off, the quick look refuses the level at once; 'P' again searches
// all the same, and the search (its limit made small) says it stopped there.
TEST(EditorProof, RefusesAWalledOffLevelAtOnceAndSaysWhereASearchStopped) {
    std::string out = EditLevel("proof-walled", WalledOffLevel,
                                "+1 mouse 500 400\n" + Key("P") + "+0 waitregion 0 0 700 24 255 110 90 0\n" + Key("P") +
                                    WaitForRefusal,
                                "--proof-states 30000");
    EXPECT_NE(out.find("proof not proved: the exit cannot be reached from the start (found in "), std::string::npos)
        << out;
    EXPECT_NE(out.find("proof not proved: no win found: the search stopped at its limit of 30000 states"),
              std::string::npos)
        << out;
}

TEST(EditorProof, SaysWhenNoWinExists) {
    std::string out = EditLevel("proof-none", TooHighLevel, "+1 mouse 500 400\n" + Key("P") + WaitForRefusal);
    EXPECT_NE(out.find("proof not proved: no win exists at 50 fps: every reachable state was tried"),
              std::string::npos)
        << out;
}
