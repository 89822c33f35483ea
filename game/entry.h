// The program entry shared by the game binary and the headless harness.
#pragma once

// Runs the game from start-up to "Exit"; returns the process exit code.
int GameMain();
