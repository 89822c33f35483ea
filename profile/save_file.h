// Saving a player's file whole: through the platform's temporary file and
// rename, clearing what saves killed half-way left beside it.
#pragma once
#include <string>

// Removes the temporaries of earlier saves of this file, then writes it
// through a temporary file and a rename. False, with a message on standard
// error, when the file could not be written; the old file is kept.
bool SaveGameFile(const char* gamePath, const std::string& contents);

// Removes "<file>.tmp<pid>" beside the file for every pid that is not a
// running process: the half-made saves of games killed while saving. Only
// regular files and links named exactly so are removed (a link, not what it
// points to); this process's own and a live process's temporaries are kept.
// Returns how many were removed.
int RemoveStaleTemporaries(const char* gamePath);
