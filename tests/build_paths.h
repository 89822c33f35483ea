// Where this build keeps the game folder, its harnesses, its tools and the
// sources. The build writes them into one small generated source, so that no
// other test or benchmark source holds a path: those compile the same in
// every clone and come out of the shared compile cache.
#pragma once

extern const char* const GameDir;         // the built game folder (holds Data)
extern const char* const HeadlessGame;    // the game on the headless platform
extern const char* const HeadlessEditor;  // the editor on the headless platform
extern const char* const SourceDir;       // the project's sources
extern const char* const ToolsBinDir;     // where the built tools are
