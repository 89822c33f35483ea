// The game from the couch: a virtual pad clicks through the menus with its
// stick and A, and wins level 1 with the stored solution turned into pad
// input; a pad pulled out mid-level lets go of what it held and the game goes
// on. All through the real entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;

const std::string ResultScreenShown = "+0 waitregion 100 260 900 440 143 73 73 0\n";

// Level 1's stored solution as script lines, from the level screen's "Play".
std::string SolutionKeys() {
    return CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                         "/levels/ZB_V.R.N/level1' --first-frame 0 --after '+0 lbutton down'");
}

// The keys of a solution on the pad: the d-pad steers, A jumps, X burns.
// The press on "Play" is A's too.
std::string OnThePad(const std::string& keys) {
    std::istringstream lines(keys);
    std::string line, out;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string when, command, name, state;
        in >> when >> command;
        if (command == "lbutton") {
            out += when + " pad button A down\n";
            continue;
        }
        if (command != "key" || !(in >> name >> state)) {
            out += line + "\n";
            continue;
        }
        const char* button = name == "RIGHT" ? "DPRIGHT" : name == "LEFT" ? "DPLEFT" : name == "UP" ? "A"
                             : name == "DOWN" ? "DPDOWN" : name == "SPACE" ? "X" : nullptr;
        out += button ? when + " pad button " + button + " " + state + "\n" : line + "\n";
    }
    return out;
}

// Moves the pointer with the stick, across and then up or down, until it is
// within 8 units of (x, y); `at` is where it is now and becomes (x, y).
std::string StickTo(int x, int y, int at[2]) {
    std::string s;
    const int tilt = 20000;
    if (std::abs(x - at[0]) > 8) {
        s += "+0 pad axis LEFTX " + std::to_string(x > at[0] ? tilt : -tilt) + "\n";
        s += "+0 waitpointer " + std::to_string(x - 8) + " 0 " + std::to_string(x + 8) + " 799\n";
        s += "+0 pad axis LEFTX 0\n";
    }
    if (std::abs(y - at[1]) > 8) {
        s += "+0 pad axis LEFTY " + std::to_string(y > at[1] ? tilt : -tilt) + "\n";
        s += "+0 waitpointer 0 " + std::to_string(y - 8) + " 999 " + std::to_string(y + 8) + "\n";
        s += "+0 pad axis LEFTY 0\n";
    }
    at[0] = x;
    at[1] = y;
    return s;
}

std::string PadClick() { return "+1 pad button A down\n+50ms pad button A up\n"; }

const std::string ExitFromPackMenu =
    soak::PackMenuShown + Click(70, 765) + soak::MainMenuShown + "+1 mouse 500 650\n+0 lbutton down\n";

}  // namespace

TEST(Gamepad, ClicksThroughTheMenusAndWinsLevelOne) {
    std::string dir = CopyGameFolder("pad-win", {.noProfile = true, .noPlayerGhosts = true});
    // The harness leaves the pointer on the intro's "Cool Fire", at (250, 580).
    int at[2] = {250, 580};
    std::string s = "0 pad attach\n" + soak::MainMenuShown;
    s += StickTo(500, 150, at) + PadClick() + soak::PackMenuShown + "+1 log pack menu\n";  // "Play"
    s += StickTo(500, 250, at) + PadClick() + soak::ListShown + "+1 log list\n";           // "Easy"
    s += StickTo(500, 50, at) + PadClick() + soak::LevelScreenShown + "+1 log level screen\n";  // level 1
    s += StickTo(880, 765, at) + OnThePad(SolutionKeys());
    s += ResultScreenShown + "+1 log won\n+0 copy Data\\settings.save " + dir + "/won.save\n";
    s += "+1 pad button B down\n+1 pad button B up\n" + ExitFromPackMenu;  // B: 'Z'
    RunResult r = RunHeadlessGame(dir, s, 20000);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(r.err.find("no virtual pad"), std::string::npos) << r.err;
    for (const char* step : {"pack menu", "list", "level screen", "won"})
        EXPECT_NE(r.out.find(step), std::string::npos) << step << "\n" << r.out;
    EXPECT_TRUE(fs::exists(dir + "/Data/levels/ZB_V.R.N/level1/ghost.pg")) << "the pad's run is stored";
    fs::remove_all(dir);
}

// What the pad holds, frame by frame: the d-pad and the stick steer on their
// own (letting go of one keeps the other's), A clicks and jumps, X does
// nothing, and a pad pulled out lets go of everything.
TEST(Gamepad, HoldsKeysBySourceAndLetsGoWhenPulledOut) {
    EnsureHeadlessGl();
    std::string error;
    ASSERT_TRUE(LoadInputScript("+0 pad attach\n+1 pad button DPRIGHT down\n+0 pad axis LEFTX 30000\n"
                                "+0 pad button X down\n+0 pad button A down\n+1 pad button DPRIGHT up\n"
                                "+1 pad detach\n",
                                error))
        << error;
    SetMouse(500, 400);
    struct Held {
        bool right, space, up, button;
    } seen[3];
    // The input of each frame is taken in as the frame before it is presented.
    for (Held& h : seen) {
        PresentFrame();
        h = {ActionDown(Act::Right), KeyTable[VK_SPACE] != 0, ActionDown(Act::Jump), LeftButtonDown()};
    }
    EXPECT_TRUE(seen[0].right && seen[0].up && seen[0].button) << "d-pad, stick and A";
    EXPECT_FALSE(seen[0].space) << "X is free";
    EXPECT_TRUE(seen[1].right) << "the stick still holds right when the d-pad lets go";
    EXPECT_FALSE(seen[2].right || seen[2].space || seen[2].up || seen[2].button) << "pulled out";
}

// Pulled out while it holds right: the punk stops, nothing pauses, and the
// level restarted with 'R' is won from the keyboard (a held key would spoil
// the stored solution).
TEST(Gamepad, PulledOutMidLevelLetsGoAndTheGameGoesOn) {
    std::string dir = CopyGameFolder("pad-pulled");
    std::string keys = SolutionKeys();
    std::string again = keys.substr(keys.find('\n') + 1);  // without the press on "Play"
    std::string s = soak::MainMenuShown + Click(500, 150) + soak::PackMenuShown + Click(500, 250) + soak::ListShown +
                    Click(500, 50) + soak::LevelScreenShown + Click(880, 765);
    s += "+5 pad attach\n+5 pad button DPRIGHT down\n+0 pad axis LEFTX -30000\n+20 pad detach\n+20 log pulled\n";
    s += "+0 key R down\n+40ms key R up\n" + again + ResultScreenShown + "+1 log won\n";
    s += "+1 key Z down\n+1 key Z up\n" + ExitFromPackMenu;
    RunResult r = RunHeadlessGame(dir, s, 20000);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("pulled"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("won"), std::string::npos) << r.out;
    fs::remove_all(dir);
}
