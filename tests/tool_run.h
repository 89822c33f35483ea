// Runs a tool of the Linux build with the arguments (shell words): its exit
// code, and its standard output and error together.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/test_support.h"

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

inline ToolRun RunTool(const std::string& name, const std::string& arguments) {
    ToolRun run;
    std::string command = "'" + ToolPath(name) + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
