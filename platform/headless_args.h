// The headless harnesses' shared command line, script file and game folder entry.
#pragma once
#include <functional>
#include <string>

#include "platform/headless.h"

// What every headless harness takes from its command line.
struct HarnessArgs {
    HeadlessOptions options;  // --max-frames, and whatever the harness's own flags set
    std::string dir;          // --dir: the game folder
    std::string script;       // --script: the input script file
    std::string level;        // --level: a level folder
};

// Gives the current flag's value; ends the process with code 2 when there is none.
using FlagValue = std::function<const char*()>;
// A harness's own flags: true when it knows `flag`, taking any value from `value`.
using OwnFlag = std::function<bool(const std::string& flag, const FlagValue& value)>;

// Reads --dir, --script, --level and --max-frames into args and hands any other
// flag to ownFlag. Returns false, after saying so, on a flag neither knows; the
// caller then ends with code 2.
bool ReadHarnessArgs(int argc, char** argv, HarnessArgs& args, const OwnFlag& ownFlag = {});

// Loads `text` followed by the script file (when one is named) as the input
// script. Returns false, after saying why, when the file cannot be read or a
// line is malformed.
bool LoadHarnessScript(const std::string& scriptFile, std::string text);

// Makes args.level absolute, so it still names the level from the game folder,
// then enters args.dir; each only when given. Returns false, after saying so,
// when the folder cannot be entered.
bool EnterHarnessFolder(HarnessArgs& args);
