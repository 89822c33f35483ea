#include "editor/proof_panel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "proof/difficulty.h"
#include "proof/kind_route.h"
#include "proof/reach.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "render/draw.h"
#include "render/text.h"
#include "world/objects.h"

namespace {

const Colour BarColour{16, 12, 28};
const Colour TextColour{230, 230, 240};

}  // namespace

namespace {

SolveLimits Limits;  // the limits of the editor's searches

// "Right", "Left and Up", "no key".
std::string HeldName(int keys) {
    std::string name;
    auto add = [&](int key, const char* word) {
        if (!(keys & key)) return;
        if (!name.empty()) name += " and ";
        name += word;
    };
    add(KeyLeft, "Left");
    add(KeyRight, "Right");
    add(KeyUp, "Up");
    return name.empty() ? "no key" : name;
}

// The proof's measure on standard output, for the maker's log and the tests.
void SayMeasure(const Difficulty& d) {
    std::printf("proof measure score %.1f group %s key-changes %d frame-exact %d three-shift %.3f\n", d.score,
                DifficultyGroup(d.score), d.keyChanges, d.oneFrameChanges, d.threeShift);
    std::fflush(stdout);
}

void Say(Editor& e, const std::string& message) {
    e.message = message;
    std::printf("proof %s\n", message.c_str());
    std::fflush(stdout);
}

}  // namespace

void SetProofLimits(const SolveLimits& limits) { Limits = limits; }

std::string FairnessWarning(int frameExact) {
    return "proved, but " + std::to_string(frameExact) + (frameExact == 1 ? " key change" : " key changes") +
           " must fall on one exact frame: is it fair?";
}

std::vector<std::string> DifficultyPanelLines(const Difficulty& d) {
    char score[96], exact[96], three[96];
    std::snprintf(score, sizeof score, "Score %.1f: %s by the campaign's bands", d.score, DifficultyGroup(d.score));
    std::snprintf(exact, sizeof exact, "Frame-exact key changes: %d of %d", d.oneFrameChanges, d.keyChanges);
    std::snprintf(three, sizeof three, "Shifted routes (3 changes) that win: %.0f %%", 100 * d.threeShift);
    return {"How hard the proof is to play", score, exact, three};
}

void MeasureStoredProof(Editor& e) { e.provedMeasure = MeasureDifficulty(*e.model.AtStart(), ProofPacing, e.proved); }

void StartProof(Editor& e) {
    std::unique_ptr<Level> level = e.model.AtStart();
    std::string text = e.model.Text();
    auto began = std::chrono::steady_clock::now();
    // A level that one held key set wins asks nothing of the player, as the
    // level tool's check says: at the pacing the proof is made at.
    int held = HeldKeysThatWin(*level, ProofRate);
    if (held >= 0) {
        Say(e, "not proved: holding " + HeldName(held) + " wins; a level must ask more than that");
        return;
    }
    // A level that clearly cannot be won is refused at once; 'P' again on
    // the same level searches all the same.
    if (e.reachRefused != text) {
        ReachVerdict reach = CheckReach(*level);
        if (reach.impossible) {
            e.reachRefused = text;
            long ms = long(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            Say(e, "not proved: " + reach.why + " (found in " + std::to_string(ms) +
                       " ms; 'P' again searches all the same)");
            return;
        }
    }
    e.proof = std::make_unique<Proof>();
    Proof& p = *e.proof;
    p.level = std::move(level);
    p.text = text;
    p.startedMs = GameClockMs();
    p.limits = Limits;
    p.worker = std::thread([&p] {
        SolveLimits limits = p.limits;
        limits.progress = &p.explored;
        limits.cancel = &p.cancel;
        SolveLevel(*p.level, ProofPacing, limits, p.result);
        // The solver's win is a machine's: tight timings, needless presses.
        // The proof kept is the kindest route found from it in a few seconds
        // (the fewest key changes on one exact frame, then the fewest key
        // changes), as the campaign's routes are.
        if (p.result.solved && !p.cancel) {
            p.kind = true;
            KindLimits kindLimits;
            kindLimits.maxSeconds = KindSeconds;
            kindLimits.cancel = &p.cancel;
            KindResult kind;
            if (FindKindRoute(*p.level, ProofPacing, {p.result.inputs}, kindLimits, kind) && kind.found)
                p.result.inputs = kind.inputs;
        }
        // How hard the win is to play: a few hundred replays of its shifted
        // timings, here so that the editor goes on drawing meanwhile.
        if (p.result.solved && !p.cancel) {
            p.measuring = true;
            p.measure = MeasureDifficulty(*p.level, ProofPacing, p.result.inputs);
        }
        p.done = true;
    });
    e.message = "proving...";
}

void FinishProof(Editor& e) {
    Proof& p = *e.proof;
    p.worker.join();
    e.proved.clear();
    e.provedPath.clear();
    e.provedMeasure = Difficulty{};
    const SolveResult& r = p.result;
    std::string work = std::to_string(r.statesExplored) + " states, " + std::to_string(long(r.seconds + 0.5)) + " s";
    if (r.solved) {
        RunReport run;
        PlayInputs(*p.level, ProofPacing, r.inputs, 0, run);
        if (run.outcome == ObjectsWin) {
            e.proved = r.inputs;
            e.provedText = p.text;
            e.provedPath = run.path;
            e.provedMeasure = p.measure;
            // Cancelled just as the win was found, it was not measured yet.
            if (!e.provedMeasure.wins) MeasureStoredProof(e);
            SayMeasure(e.provedMeasure);
            std::string won = "won in " + std::to_string(run.frames) + " frames";
            std::string states = std::to_string(r.statesExplored) + " states";
            if (e.provedMeasure.oneFrameChanges > 0)
                Say(e, FairnessWarning(e.provedMeasure.oneFrameChanges) + " (" + won + ", " + states + ")");
            else
                Say(e, "proved: " + won + " (" + states + ")");
        } else {
            Say(e, "not proved: the answer did not replay to a win");
        }
    } else if (r.cancelled) {
        Say(e, "not proved: cancelled");
    } else if (r.exhausted) {
        Say(e, "not proved: no win exists at " + std::to_string(ProofRate) +
                   " fps: every reachable state was tried (" + work + ")");
    } else {
        std::string limit = r.statesExplored >= p.limits.maxStates ? std::to_string(p.limits.maxStates) + " states"
                            : r.seconds > p.limits.maxSeconds
                                ? std::to_string(long(p.limits.maxSeconds)) + " seconds"
                                : std::to_string(p.limits.maxFrames) + " frames of play";
        Say(e, "not proved: no win found: the search stopped at its limit of " + limit + " (" + work + ")");
    }
    e.proof.reset();
}

// The solver's panel: what it has done, and a bar of the share of its limits
// used (states or seconds, whichever is further on): the search ends at them
// at the latest, most often well before.
void DrawProofBar(const Editor& e) {
    const Proof& p = *e.proof;
    long explored = p.explored.load();
    double seconds = (GameClockMs() - p.startedMs) / 1000.0;
    double byStates = double(explored) / double(std::max(1L, p.limits.maxStates));
    double byTime = seconds / std::max(1.0, p.limits.maxSeconds);
    double share = std::clamp(std::max(byStates, byTime), 0.0, 1.0);
    SetColour(BarColour);
    FillRect(250, 340, 750, 460);
    SetColour(TextColour);
    PrintText(270, 370, e.font,
              p.measuring ? "Proved; measuring how hard it is to play..."
              : p.kind    ? "Proved; looking for a kinder route to keep..."
                          : "Proving that the level can be won...");
    std::string line = std::to_string(explored) + " states explored, " + std::to_string(long(seconds)) + " s";
    PrintText(270, 395, e.font, line.c_str());
    std::string used = std::to_string(int(share * 100)) + " % of the search's limit of " +
                       (byStates >= byTime ? std::to_string(p.limits.maxStates) + " states"
                                           : std::to_string(long(p.limits.maxSeconds)) + " s");
    PrintText(270, 445, e.font, used.c_str());
    PrintText(650, 370, e.font, "'C' cancels");
    SetColour(Colour{50, 40, 70});
    FillRect(270, 410, 730, 428);
    SetColour(Colour{230, 150, 60});
    FillRect(270, 410, 270 + std::max(2, int(460 * share + 0.5)), 428);
    SetColour(Colour{255, 255, 255});
}
