// Other programs and this one: for the tests and tools that start the game
// (or the harness) and watch it end.
#pragma once
#include <string>
#include <vector>

// The running process's id.
long CurrentProcessId();

// Runs a program (arguments as given, no shell between) with standard input
// empty and its output and errors written to the two files ("" for none).
// Returns its exit code, 128 + the signal number when a signal ended it, or -1
// when it could not be started.
int RunProgram(const std::vector<std::string>& arguments, const std::string& outFile, const std::string& errFile);

// The path of a program named so in this program's own folder ("zorblat"
// beside the editor), with this program's ending (".exe" on Windows); "" when
// this program's path is unknown.
std::string ProgramBeside(const std::string& name);
