// Quick hands and the player's own keys: taps shorter than a frame through
// the real program entry, the controls kept in the preferences (damaged
// lines included), and a rebinding session that wins level 1 with its jump
// on W and keeps it after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/controls_setup.h"
#include "menus/info_screens.h"
#include "platform/controls.h"
#include "platform/preferences.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

// Scancodes, by the keys' positions.
enum : int { ScanW = 26, ScanR = 21, ScanUp = 82, ScanEscape = 41, ScanLeftShift = 225, ScanLeftGui = 227 };
// Pad buttons.
enum : int { PadA = 0, PadB = 1, PadX = 2, PadBack = 4 };

const std::string AboutShown = "+0 waitpixel 784 744 150 150 150\n";  // its "Controls"
const std::string SetupShown = "+0 waitpixel 254 184 150 150 150\n";  // the first key's button

Controls Parsed(const std::string& text) {
    Preferences p;
    ParsePreferences(text, p);
    return p.controls;
}

TEST(ControlsFile, DamagedLinesFallBackToTheirDefaults) {
    const Controls& d = DefaultControls();
    struct Case {
        const char* text;
        int jump, restart;  // keys
        int padJump, padMute;
    } cases[] = {
        {"key jump W\n", ScanW, ScanR, PadA, PadBack},
        {"key jump left shift\r\n", ScanLeftShift, ScanR, PadA, PadBack},  // names without regard to case
        {"key jump Nonsense\nkey jump\nkey leap W\nkey\n", ScanUp, ScanR, PadA, PadBack},
        {"key jump Escape\nkey jump Left GUI\n", ScanUp, ScanR, PadA, PadBack},  // Escape cancels; the system's
        {"key jump R\n", ScanUp, ScanR, PadA, PadBack},  // R is restart's: jump keeps its own
        {"key jump R\nkey restart Up\n", ScanR, ScanUp, PadA, PadBack},  // swapped by hand
        {"pad jump X\npad mute DPUP\n", ScanUp, ScanR, PadX, PadBack},  // the d-pad steers
        {"pad mute A\n", ScanUp, ScanR, PadA, PadBack},  // A is jump's
    };
    for (const Case& c : cases) {
        Controls got = Parsed(std::string("music 40\n") + c.text);
        EXPECT_EQ(got.keys[int(Act::Jump)], c.jump) << c.text;
        EXPECT_EQ(got.keys[int(Act::Restart)], c.restart) << c.text;
        EXPECT_EQ(got.pad[int(PadAct::Jump)], c.padJump) << c.text;
        EXPECT_EQ(got.pad[int(PadAct::Mute)], c.padMute) << c.text;
        for (int a : {int(Act::Left), int(Act::Right), int(Act::Menus), int(Act::Mute), int(Act::Fullscreen)})
            EXPECT_EQ(got.keys[a], d.keys[a]) << c.text;
    }
    // A player who never rebinds keeps the file as it was; one who did gets
    // the changed lines back as they were read.
    Preferences p;
    EXPECT_EQ(FormatPreferences(p), "fullscreen 0\nmusic 80\neffects 100\nmute 0\n");
    BindKey(p.controls, Act::Jump, ScanW);
    BindPadButton(p.controls, PadAct::Back, PadX);
    EXPECT_EQ(FormatControls(p.controls), "key jump W\npad back X\n");
    EXPECT_EQ(Parsed(FormatPreferences(p)).keys[int(Act::Jump)], ScanW);
}

TEST(ControlsFile, RebindingSwapsCancelsAndRestores) {
    Controls c = DefaultControls();
    RebindState s;
    WaitForKey(s, Act::Restart);
    EXPECT_TRUE(TakeKey(s, c, ScanUp));
    EXPECT_EQ(c.keys[int(Act::Restart)], ScanUp);
    EXPECT_EQ(c.keys[int(Act::Jump)], ScanR) << "jump had Up: it takes restart's old key";
    EXPECT_EQ(s.message, "restart now takes Up, which jump had: jump now takes R");
    EXPECT_EQ(s.keyWaiting, -1);

    WaitForKey(s, Act::Jump);
    EXPECT_FALSE(TakeKey(s, c, ScanLeftGui)) << "a key of the system";
    EXPECT_EQ(s.keyWaiting, int(Act::Jump)) << "still waiting";
    EXPECT_FALSE(TakeKey(s, c, ScanEscape));
    EXPECT_EQ(s.message, "Nothing changed");
    EXPECT_EQ(c.keys[int(Act::Jump)], ScanR);

    WaitForPadButton(s, PadAct::Mute);
    EXPECT_TRUE(TakePadButton(s, c, PadB));
    EXPECT_EQ(c.pad[int(PadAct::Back)], PadBack) << "back had B: it takes BACK";
    RestoreDefaults(s, c);
    EXPECT_EQ(FormatControls(c), "");
}

// The "About" lines are the old ones with the default keys, and follow the controls.
TEST(ControlsFile, AboutLinesShowTheBoundKeys) {
    ControlLines lines;
    FormatControlLines(DefaultControls(), lines);
    EXPECT_STREQ(lines.keys[0], "left, right, up - movement");
    EXPECT_STREQ(lines.keys[1], "z/r - main menu/restart");
    EXPECT_STREQ(lines.keys[2], "m - sound off/on");
    EXPECT_STREQ(lines.pad[0], "pad: stick or d-pad, A");
    Controls c = DefaultControls();
    BindKey(c, Act::Jump, ScanW);
    BindPadButton(c, PadAct::Restart, PadX);
    FormatControlLines(c, lines);
    EXPECT_STREQ(lines.keys[0], "left, right, w - movement");
    EXPECT_STREQ(lines.pad[1], "pad: B / X");
}

// A press let go before the frame that should see it, through the real
// entry: on a menu button, on the pad's A over one, on Up in a level, and
// on the intro's "Cool Fire" before its first picture.
TEST(QuickHands, ATapShorterThanAFrameCounts) {
    std::string toLevel = soak::MainMenuShown + soak::ToFirstLevel();
    struct Case {
        const char* name;
        std::string script;
        std::string args;
        std::string heard;  // in the sound log, when not empty
    } cases[] = {
        {"menu button", soak::MainMenuShown + "+1 mouse 500 450\n+1 lbutton down\n+0 lbutton up\n" + AboutShown, "",
         ""},
        {"pad A", soak::MainMenuShown + "+1 pad attach\n+1 mouse 500 450\n+1 pad button A down\n+0 pad button A up\n" +
                      AboutShown,
         "", ""},
        {"Up in a level", toLevel + "+20 key UP down\n+0 key UP up\n+20 log tapped\n", "--sound-log ", "play jump"},
        {"before the first picture", "0 mouse 250 580\n0 lbutton down\n0 lbutton up\n" + soak::MainMenuShown,
         "--intro manual", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = CopyGameFolder("quick-hands");
        std::string log = dir + "/sound.log";
        std::string args = c.args == "--sound-log " ? c.args + log : c.args;
        RunResult r = RunHeadlessGame(dir, c.script + "+1 log there\n+1 close\n", 6000, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("log "), std::string::npos) << r.out;
        if (!c.heard.empty()) {
            std::string heard = ReadText(log);
            EXPECT_NE(heard.find(c.heard), std::string::npos) << heard;
        }
        fs::remove_all(dir);
    }
}

// Level 1 won from its stored solution with jump on the key of W.
std::string Level1WithW() {
    std::string s = Level1WinScript();
    for (size_t at; (at = s.find(" key UP ")) != std::string::npos;) s.replace(at, 8, " key W ");
    return s + "+1 log won\n+30 key Z down\n+1 key Z up\n" + soak::PackMenuShown + "+1 close\n";
}

// Restart on Up (a swap), "Defaults", then jump on W: level 1 is won with W,
// and again after the game starts anew. Screenshots of the screen waiting for
// a key and after the swap go to the build's "screens" folder.
TEST(Rebinding, JumpOnWWinsLevelOneAndHoldsAfterARestart) {
    std::string dir = CopyGameFolder("rebinding");
    fs::path shots = fs::path(GameDir).parent_path() / "screens";
    fs::create_directories(shots);
    std::string swap = (shots / "controls_swap.png").string(), waiting = (shots / "controls_waiting.png").string();
    std::string s = soak::MainMenuShown + Click(500, 450) + AboutShown + Click(880, 765) + SetupShown;
    s += Click(375, 415) + "+2 key UP down\n+1 key UP up\n+2 capture " + swap + "\n";  // restart: Up
    s += Click(880, 765);                                                                 // "Defaults"
    s += Click(375, 345) + "+2 capture " + waiting + "\n+1 key W down\n+1 key W up\n";  // jump: W
    s += "+2 copy Data\\preferences.txt " + dir + "/kept.txt\n";
    s += Click(70, 765) + AboutShown + "+2 capture " + (shots / "about.png").string() + "\n" + Click(70, 765);
    RunResult first = RunHeadlessGame(dir, s + Level1WithW(), 20000);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find(" won\n"), std::string::npos) << first.out;
    EXPECT_EQ(ReadText(dir + "/kept.txt"), "fullscreen 0\nmusic 80\neffects 100\nmute 0\nkey jump W\n");
    EXPECT_TRUE(fs::file_size(swap) > 0 && fs::file_size(waiting) > 0);

    RunResult again = RunHeadlessGame(dir, Level1WithW(), 20000);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find(" won\n"), std::string::npos) << "the binding held: " << again.out;
    fs::remove_all(dir);
}

// Damaged "key" lines in the preferences, through the real entry: each of
// those actions keeps its default, so level 1 is won from its stored solution
// with the arrows, and the file's good lines still hold.
TEST(Rebinding, DamagedKeyLinesLeaveTheDefaults) {
    std::string dir = CopyGameFolder("damaged-keys");
    WriteText(dir + "/Data/preferences.txt",
              "key jump\nkey jump Escape\nkey jump R\nkey left Nowhere\nkey right Right Right\nkey\n"
              "key menus Q\n");
    std::string s = Level1WinScript() + "+1 log won\n+30 key Q down\n+1 key Q up\n" + soak::PackMenuShown + "+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 20000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" won\n"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
