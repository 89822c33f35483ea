// What the editor's screen keeps while it runs: the level being edited, the
// tool, the proof at work, the test play's trail and the game started from it.
// Shared by the files of the editor's screen; nothing outside editor/ uses it.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/model.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/pacing.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "render/texture.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/skin.h"

// The presses of a frame: a key that went down since the frame before, even
// if it is up again already.
struct KeyEdges {
    long before[256] = {};
    bool Pressed(int key) const { return KeyPresses(key) != before[key & 0xff]; }
    void Next() {
        for (int k = 0; k < 256; ++k) before[k] = KeyPresses(k);
    }
};

// The solver at work on a copy of the level, on a thread of its own; once it
// wins, the same thread measures how hard the win is to play.
struct Proof {
    std::unique_ptr<Level> level;
    std::string text;  // the level text it proves
    SolveResult result;
    Difficulty measure;  // of the kept win, when it found one
    std::atomic<bool> kind{false};       // looking for the kindest route from the solver's win
    std::atomic<bool> measuring{false};
    std::atomic<long> explored{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    long startedMs = 0;
    SolveLimits limits;
    std::thread worker;
};

inline const FramePacing ProofPacing{PacingHeadless, 0, StoredGhostClockStartMs};

struct Editor {
    std::string folder;
    EditorModel model;
    Settings settings;
    Skin skin{};
    int font = 0;
    Piece tool = Piece::Platform;
    PieceAt held;
    int fromX = 0, fromY = 0;
    bool pressed = false;
    std::vector<GhostFrame> trail;
    std::string message;
    std::string reachRefused;          // the level text the quick look refused last
    std::unique_ptr<Proof> proof;      // while the solver works
    InputSequence proved;              // the winning keys of the last proof
    std::string provedText;            // the level text they win
    std::vector<PlayerPoint> provedPath;
    Difficulty provedMeasure;          // how hard the proof is to play (wins false: not measured)
    Texture* fireFrames[FireFrameCount] = {};  // made once, at the first test play
    bool help = false;
    // The game started by "Play in game", watched by a thread of its own.
    std::thread game;
    std::atomic<bool> gameRunning{false};
    std::atomic<int> gameCode{0};
    bool gameReported = true;
};

// True when the last proof wins the level as it is now.
bool Proved(const Editor& e);
