#include "editor/proof_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "render/draw.h"
#include "render/text.h"
#include "world/objects.h"

namespace {

const Colour BarColour{16, 12, 28};
const Colour TextColour{230, 230, 240};

}  // namespace

void StartProof(Editor& e) {
    e.proof = std::make_unique<Proof>();
    Proof& p = *e.proof;
    p.level = e.model.AtStart();
    p.text = e.model.Text();
    p.startedMs = GameClockMs();
    p.worker = std::thread([&p] {
        SolveLimits limits;
        limits.progress = &p.explored;
        limits.cancel = &p.cancel;
        SolveLevel(*p.level, ProofPacing, limits, p.result);
        p.done = true;
    });
    e.message = "proving...";
}

void FinishProof(Editor& e) {
    Proof& p = *e.proof;
    p.worker.join();
    e.proved.clear();
    e.provedPath.clear();
    if (p.result.solved) {
        RunReport run;
        PlayInputs(*p.level, ProofPacing, p.result.inputs, 0, run);
        if (run.outcome == ObjectsWin) {
            e.proved = p.result.inputs;
            e.provedText = p.text;
            e.provedPath = run.path;
            e.message = "proved: won in " + std::to_string(run.frames) + " frames (" +
                        std::to_string(p.result.statesExplored) + " states)";
        } else {
            e.message = "not proved: the answer did not replay to a win";
        }
    } else {
        e.message = p.result.cancelled ? "not proved: cancelled" : "not proved: no win found";
    }
    e.proof.reset();
}

// The solver's panel: what it has done, and a bar that fills toward the
// search's limits (states on a log scale from a thousand, or its time).
void DrawProofBar(const Editor& e) {
    const Proof& p = *e.proof;
    SolveLimits limits;
    long explored = p.explored.load();
    double seconds = (GameClockMs() - p.startedMs) / 1000.0;
    double byStates = explored > 1000 ? std::log(explored / 1000.0) / std::log(limits.maxStates / 1000.0) : 0;
    double share = std::clamp(std::max(byStates, seconds / limits.maxSeconds), 0.0, 1.0);
    SetColour(BarColour);
    FillRect(250, 340, 750, 460);
    SetColour(TextColour);
    PrintText(270, 370, e.font, "Proving that the level can be won...");
    std::string line = std::to_string(explored) + " states explored, " + std::to_string(long(seconds)) + " s";
    PrintText(270, 395, e.font, line.c_str());
    PrintText(600, 445, e.font, "'C' cancels");
    SetColour(Colour{50, 40, 70});
    FillRect(270, 410, 730, 428);
    SetColour(Colour{230, 150, 60});
    FillRect(270, 410, 270 + std::max(2, int(460 * share + 0.5)), 428);
    SetColour(Colour{255, 255, 255});
}

