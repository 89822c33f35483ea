// What differs between the operating systems, for the rest of platform/ only.
// The build picks one file: os_posix.cpp on Linux, os_windows.cpp on Windows,
// os_web.cpp for the web page (emscripten).
// Paths are UTF-8 strings on both.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/process.h"

// Whether a process with that id runs now (CurrentProcessId is in process.h).
bool ProcessRuns(long pid);

// Nanoseconds of a monotonic clock, counted from an arbitrary start.
int64_t MonotonicNanoseconds();

// fopen of a UTF-8 path.
FILE* OpenHostFile(const std::string& path, const char* mode);
// Renames a file over another, replacing it in one step.
bool ReplaceHostFile(const std::string& from, const std::string& to);
// Said after the player's files or folders were made, renamed or removed in
// place, not by ReplaceHostFile (a level's folder moved into My levels):
// where the saves are kept apart from the file system (the web page's
// storage), they are written through. Nothing to do on the desktop.
void HostFilesChanged();
// True when a new file can be made in the folder (by making and removing one).
bool FolderTakesNewFiles(const std::string& folder);

// The full path of the running executable; empty when it cannot be told.
std::string ExecutablePath();
// The folder for the player's files when the game's own folder cannot be
// written: "$XDG_DATA_HOME/zorblat" (default "~/.local/share/zorblat") on
// Linux, "%APPDATA%\zorblat" on Windows. Empty when there is none.
std::string UserSaveFolder();

// The SDL video driver the headless backend asks for: the offscreen one where
// it works, or nullptr for the system's own window.
const char* HeadlessVideoDriver();

// The font file of a face name from the system's font mapper; empty for none.
std::string SystemFontMatch(const char* face);
// A face that every installation has, for when nothing else is found.
std::string LastResortFontFile();

// False where the program has one thread only (the web page): work meant for
// a thread of its own is then done on the game's thread (see side_work.h).
bool SystemHasThreads();
// Waits that long (0: lets other work run) while the game's loop blocks.
void PauseFor(int64_t ns);
// Called after each present: where the system shows a picture only once the
// program gives it a turn (the web page), it gives one, unless a pause
// since the last present already did.
void LetSystemShow();
