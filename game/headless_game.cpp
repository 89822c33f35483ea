// Runs the real program entry on the headless platform:
//   headless_game --dir <game folder> [--script <file>] [--max-frames N]
//                 [--real-clock] [--present-step <ms>] [--idle]
//                 [--intro cool|fast|manual] [--sound-log <file> | --mixer-audio]
//                 [--level <level folder>] [--as <program>] [--import <file>]
//                 [--from-editor]
// --import <file>: takes a shared level into My levels as "zorblat --import"
// does, with no window, and ends.
// --as <program>: enters the game folder as the program at that path would,
// in place of --dir: an installed game's <prefix>/share/zorblat for
// <prefix>/bin/zorblat, whose player's files go to the user's save folder.
// --from-editor: as the editor starts the game, no intro question (and no click).
// --idle runs a bare frame loop instead of the game, for testing the platform.
// --intro cool|fast|manual: unless manual, the script is preceded by a click on
// the intro's "Cool Fire" (the default) or "Fast Loading" button, so scripts
// written for the menus start as soon as the main menu shows.
// --sound-log <file>: the null sound device writes "<frame> <what> <sound>"
// lines there. --mixer-audio plays through SDL_mixer instead, on the device
// SDL_AUDIODRIVER names (the tests use SDL's "disk" driver).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/entry.h"
#include "proof/level_share.h"
#include "platform/headless.h"
#include "platform/headless_args.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    HarnessArgs args;
    HeadlessOptions& options = args.options;
    std::string program;
    bool idle = false;
    bool fromEditor = false;
    std::string intro = "cool";
    std::string import;
    bool importing = false;
    bool known = ReadHarnessArgs(argc, argv, args, [&](const std::string& a, const FlagValue& next) {
        if (a == "--real-clock") options.virtualClock = false;
        else if (a == "--idle") idle = true;
        else if (a == "--intro") intro = next();
        else if (a == "--present-step") options.presentStepMs = std::atof(next());
        else if (a == "--sound-log") options.soundLog = next();
        else if (a == "--as") program = next();
        else if (a == "--mixer-audio") options.mixerAudio = true;
        else if (a == "--import") {
            std::error_code ec;
            // From where the harness was started, before it enters the game folder.
            import = std::filesystem::absolute(next(), ec).string();
            importing = true;
        }
        else if (a == "--from-editor") fromEditor = true;
        else return false;
        return true;
    });
    if (!known) return 2;
    std::string text;
    if (!idle && intro != "manual" && !fromEditor) {
        // Wait for the button's face, unlit, away from its label; then press and release.
        bool fast = intro == "fast";
        text = fast ? "0 waitpixel 610 555 150 150 150\n+1 mouse 750 580\n"
                    : "0 waitpixel 110 555 150 150 150\n+1 mouse 250 580\n";
        text += "+1 lbutton down\n+1 lbutton up\n";
    }
    if (!LoadHarnessScript(args.script, text)) return 2;
    if (!EnterHarnessFolder(args)) return 2;  // after making --level absolute
    if (!program.empty()) {
        std::error_code ec;
        if (!EnterGameFolderOf(std::filesystem::absolute(program, ec).string())) {
            std::fprintf(stderr, "cannot enter the game folder of %s\n", program.c_str());
            return 2;
        }
    }
    if (importing) return ImportCommand(import);
    UseHeadlessPlatform(options);
    if (idle) {
        StartWindowThread("", 1000, 800);
        for (;;) {
            PresentFrame();
            SleepMs(10);
        }
    }
    return GameMain(args.level.empty() ? nullptr : args.level.c_str(), fromEditor);
}
