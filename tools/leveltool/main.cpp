// The level tool:
//   leveltool verify <level folder> [--pacing P] [--inputs file]
//   leveltool solve  <level folder> [--pacing P] [--max-frames N] [--max-seconds S]
//                                   [--beam W] [--first-beam W] [--cell C] [--guard-cell G]
//                                   [--threads N] [--write]
//   leveltool trace  <level folder> [--pacing P] [--inputs file]
//   leveltool windows <level folder> [--pacing P] [--inputs file]
//   leveltool tidy   <level folder> [--pacing P] [--inputs file] [--write] [--out file]
//   leveltool ease   <level folder> [--pacing P] [--inputs file] [--rounds N] [--write] [--out file]
//   leveltool port   <level folder> --pacing P [--from P] [--inputs file] [--rounds N] [--write] [--out file]
//   leveltool kind   <level folder> --pacing P [--inputs file] [--prefix file] [--max-seconds S] [--beam W]
//                                   [--cell C] [--write] [--out file]
//   leveltool ghost  <level folder> [--out file]
//   leveltool check  <levels folder or one level folder>
//   leveltool difficulty <levels folder> [--pacing P]
//   leveltool script <level folder> --first-frame N [--after "<script line>"]
//   leveltool render <level folder> <picture.png> [--game-dir D] [--skin 1|2|3]
//   leveltool sheet  <levels folder> <picture.png> [--game-dir D] [--skin 1|2|3]
// A level folder holds its level file, its solution inputs (the proof at the
// headless pacing, 50 frames a second), the proofs at the other steady rates
// and the world ghost, named in profile/level_folder.h. P is "headless" (the play loop's pacing on the
// headless platform, clock at 0 when the attempt starts), "headless@<ms>" or
// a steady rate in frames a second ("40", "50", "60").
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_write.h"
#include "profile/level_folder.h"
#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/kind_route.h"
#include "proof/pacing.h"
#include "proof/port.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "render/image_io.h"
#include "tools/leveltool/levelset.h"
#include "tools/leveltool/render.h"
#include "world/ghost.h"
#include "world/objects.h"

namespace {

// Clock starts at which every stored solution must also win: an attempt
// begins whenever the menus let it, and the pause the loop measures moves
// with the clock's rounding.
constexpr long RobustClockStarts[] = {0, 1, 7, 20, 333, 1000, 4567, 10000, 65432, 250000, 1000003};
constexpr double SafeStartSeconds = 1.0;
constexpr int CheckedRates[] = {30, 40, 50, 60};
// Steady rates with a proof of their own beside the headless pacing's.
constexpr int ProvedRates[] = {30, 40, 60};

// The solution file proved at a pacing: the headless pacing's proof at the
// headless pacing and at 50 fps, the rate's own at any other steady rate.
std::string SolutionFileFor(const FramePacing& pacing) {
    return pacing.kind == PacingFixed ? SolutionFileName(pacing.fps) : LevelFileName(LevelFile::Solution);
}

// A file of a level folder given on the command line, as a path of the file system.
std::string FileIn(const std::string& folder, LevelFile file) { return LevelFolder{folder}.HostFile(file); }
std::string FileIn(const std::string& folder, const std::string& name) { return LevelFolder{folder}.HostNamed(name); }

struct Options {
    std::vector<std::string> words;
    FramePacing pacing{PacingHeadless, 0, StoredGhostClockStartMs};
    FramePacing from{PacingHeadless, 0, StoredGhostClockStartMs};  // port's source rate
    std::string inputs, out, anchor, prefix, gameDir = GAME_DIR;
    SolveLimits limits;
    bool write = false;
    std::vector<std::string> given;  // the options named on the command line
    long firstFrame = -1;
    int rounds = 40;
    int skin = 0;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        o.given.push_back(a);
        if (a == "--pacing" && hasValue) {
            if (!ParsePacing(argv[++i], o.pacing)) {
                std::fprintf(stderr, "unknown pacing %s\n", argv[i]);
                return false;
            }
        } else if (a == "--from" && hasValue) {
            if (!ParsePacing(argv[++i], o.from)) {
                std::fprintf(stderr, "unknown pacing %s\n", argv[i]);
                return false;
            }
        } else if (a == "--inputs" && hasValue) o.inputs = argv[++i];
        else if (a == "--out" && hasValue) o.out = argv[++i];
        else if (a == "--prefix" && hasValue) o.prefix = argv[++i];
        else if (a == "--game-dir" && hasValue) o.gameDir = argv[++i];
        else if (a == "--max-frames" && hasValue) o.limits.maxFrames = std::atol(argv[++i]);
        else if (a == "--max-seconds" && hasValue) o.limits.maxSeconds = std::atof(argv[++i]);
        else if (a == "--max-states" && hasValue) o.limits.maxStates = std::atol(argv[++i]);
        else if (a == "--beam" && hasValue) o.limits.beamWidth = std::atol(argv[++i]);
        else if (a == "--first-beam" && hasValue) o.limits.firstBeam = std::atol(argv[++i]);
        else if (a == "--threads" && hasValue) o.limits.threads = std::atoi(argv[++i]);
        else if (a == "--cell" && hasValue) o.limits.cell = std::atof(argv[++i]);
        else if (a == "--guard-cell" && hasValue) o.limits.guardCell = std::atof(argv[++i]);
        else if (a == "--first-frame" && hasValue) o.firstFrame = std::atol(argv[++i]);
        else if (a == "--after" && hasValue) o.anchor = argv[++i];
        else if (a == "--skin" && hasValue) o.skin = std::atoi(argv[++i]);
        else if (a == "--rounds" && hasValue) o.rounds = std::atoi(argv[++i]);
        else if (a == "--write") o.write = true;
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        } else o.words.push_back(a);
    }
    return !o.words.empty();
}

std::string ReadHostText(const std::string& path, bool& ok) {
    std::vector<unsigned char> bytes;
    ok = ReadWholeFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

bool LoadSolution(const std::string& path, InputSequence& inputs) {
    bool ok = false;
    std::string text = ReadHostText(path, ok), why;
    if (!ok) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    if (!ParseInputs(text, inputs, why)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// The solution a command reads at a pacing: the rate's own proof where the
// folder has one, else the headless pacing's.
std::string SolutionPathFor(const std::string& folder, const FramePacing& pacing) {
    std::string own = FileIn(folder, SolutionFileFor(pacing));
    return std::filesystem::exists(own) ? own : FileIn(folder, LevelFile::Solution);
}

bool LoadLevelAndSolution(const std::string& folder, const std::string& inputsPath, Level& level,
                          InputSequence& inputs, const FramePacing* pacing = nullptr) {
    if (!ReadLevel(folder, level)) {
        std::fprintf(stderr, "%s: %s is missing or damaged\n", folder.c_str(), LevelFileName(LevelFile::Level));
        return false;
    }
    if (!inputsPath.empty()) return LoadSolution(inputsPath, inputs);
    return LoadSolution(pacing ? SolutionPathFor(folder, *pacing) : FileIn(folder, LevelFile::Solution), inputs);
}

void PrintRun(const char* what, const FramePacing& pacing, const RunReport& run) {
    std::printf("%s %s at %s: %ld frames, %.6f s, world time %.6f s, %d samples\n", what, OutcomeName(run.outcome),
                PacingName(pacing).c_str(), run.frames, run.endTime, RunTime(run), int(run.samples.size()));
}

// Loads the level and its solution and plays it once; false when they do not load.
bool LoadAndPlay(const Options& o, Level& level, InputSequence& inputs, RunReport& run) {
    if (!LoadLevelAndSolution(o.words[1], o.inputs, level, inputs, &o.pacing)) return false;
    PlayInputs(level, o.pacing, inputs, 0, run);
    return true;
}

int Verify(const Options& o) {
    static Level level;
    InputSequence inputs;
    RunReport run;
    if (!LoadAndPlay(o, level, inputs, run)) return 2;
    PrintRun("verify", o.pacing, run);
    return run.outcome == ObjectsWin ? 0 : 1;
}

// Every key change of the solution with the shifts of it that still win and
// where the punk is when it is made: the tight spots of a route.
int Windows(const Options& o) {
    static Level level;
    InputSequence inputs;
    if (!LoadLevelAndSolution(o.words[1], o.inputs, level, inputs, &o.pacing)) return 2;
    std::vector<ChangeWindow> windows = KeyChangeWindows(level, o.pacing, inputs);
    if (windows.empty()) {
        std::fprintf(stderr, "the solution does not win at %s\n", PacingName(o.pacing).c_str());
        return 1;
    }
    int exact = 0;
    for (const ChangeWindow& w : windows) {
        std::printf("frame %5zu  %-3s -> %-3s at x %7.1f y %6.1f  shifted -2 %s  -1 %s  +1 %s  +2 %s%s\n", w.frame,
                    KeysName(w.from).c_str(), KeysName(w.to).c_str(), w.at.x, w.at.y, w.wins[0] ? "wins" : "loses",
                    w.wins[1] ? "wins" : "loses", w.wins[2] ? "wins" : "loses", w.wins[3] ? "wins" : "loses",
                    w.FrameExact() ? "  FRAME-EXACT" : "");
        exact += w.FrameExact();
    }
    std::printf("windows at %s: %zu key changes after the first, %d frame-exact\n", PacingName(o.pacing).c_str(),
                windows.size(), exact);
    return 0;
}

// The player after every frame of the solution and the boxes burning so
// far, for reading a run.
int Trace(const Options& o) {
    static Level level;
    InputSequence inputs;
    if (!LoadLevelAndSolution(o.words[1], o.inputs, level, inputs, &o.pacing)) return 2;
    RunReport run;
    PlayInputs(level, o.pacing, inputs, 0, run);
    for (size_t n = 0; n < run.path.size(); ++n)
        std::printf("%5zu %-3s %8.2f %8.2f %d\n", n, KeysName(inputs[n]).c_str(), run.path[n].x, run.path[n].y,
                    run.path[n].burned);
    PrintRun("trace", o.pacing, run);
    return run.outcome == ObjectsWin ? 0 : 1;
}

// Stores inputs as the pacing's solution in the level folder (or --out):
// 0, or 2 when the file cannot be written (said on standard error).
int StoreSolution(const Options& o, const InputSequence& inputs) {
    std::string path = o.out.empty() ? FileIn(o.words[1], SolutionFileFor(o.pacing)) : o.out;
    FILE* f = std::fopen(path.c_str(), "w");
    bool written = f && std::fputs(FormatInputs(inputs).c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) written = false;
    if (written) return 0;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 2;
}

// Loads a level and its solution and plays it: 0 when it wins, else the
// command's exit code (2 unreadable, 1 not won, said on standard error).
int LoadWinning(const Options& o, Level& level, InputSequence& inputs, RunReport& run) {
    if (!LoadAndPlay(o, level, inputs, run)) return 2;
    if (run.outcome == ObjectsWin) return 0;
    std::fprintf(stderr, "the solution does not win\n");
    return 1;
}

// Smooths a winning solution without making it slower: each run of keys is
// tried with its neighbours' keys and without Up, and a change is kept when
// the run still wins by the same frame. Searches leave jitter a player would
// not press; the world ghost shows the tidier run.
int Tidy(const Options& o) {
    static Level level;
    InputSequence inputs;
    RunReport run;
    if (int failed = LoadWinning(o, level, inputs, run)) return failed;
    inputs.resize(size_t(run.frames));
    long frames = run.frames;
    size_t before = KeyRuns(inputs).size();
    for (bool changed = true; changed;) {
        changed = false;
        for (InputSequence& trial : SmoothedVariants(inputs)) {
            PlayInputs(level, o.pacing, trial, 0, run);
            if (run.outcome == ObjectsWin && run.frames <= frames) {
                trial.resize(size_t(run.frames));
                inputs.swap(trial);
                frames = run.frames;
                changed = true;
                break;
            }
        }
    }
    std::printf("tidy %s: %zu runs of keys before, %zu after, %ld frames\n", o.words[1].c_str(), before,
                KeyRuns(inputs).size(), frames);
    return o.write ? StoreSolution(o, inputs) : 0;
}

// Eases the inputs (EaseSolution) and prints how much; with --write they are
// stored as the pacing's solution (or --out), else printed.
int EaseAndStore(const Options& o, const char* command, const Level& level, InputSequence& inputs) {
    Difficulty before = MeasureDifficulty(level, o.pacing, inputs);
    int changes = EaseSolution(level, o.pacing, inputs, o.rounds);
    Difficulty after = MeasureDifficulty(level, o.pacing, inputs);
    std::printf("%s %s at %s: %d changes kept; three shifted %.0f %% -> %.0f %%, one shifted %.0f %% -> %.0f %%, "
                "key changes %d -> %d, one-frame changes %d -> %d, score %.1f -> %.1f\n",
                command, o.words[1].c_str(), PacingName(o.pacing).c_str(), changes, 100 * before.threeShift,
                100 * after.threeShift, 100 * before.oneShift, 100 * after.oneShift, before.keyChanges,
                after.keyChanges, before.oneFrameChanges, after.oneFrameChanges, before.score, after.score);
    if (o.write) return StoreSolution(o, inputs);
    std::fputs(FormatInputs(inputs).c_str(), stdout);
    return 0;
}

// Eases a winning solution for a player (EaseSolution), then prints its
// difficulty; --write stores it as the pacing's solution.
int Ease(const Options& o) {
    static Level level;
    InputSequence inputs;
    RunReport run;
    if (int failed = LoadWinning(o, level, inputs, run)) return failed;
    return EaseAndStore(o, "ease", level, inputs);
}

// Carries the level's route at the --from rate (the player's route,
// the proof at the headless pacing, unless told; or --inputs) to the
// pacing's rate with the same runs of keys (PortRoute), then eases it there;
// --write stores it as that rate's solution.
int Port(const Options& o) {
    static Level level;
    InputSequence route;
    if (!LoadLevelAndSolution(o.words[1], o.inputs, level, route, &o.from)) return 2;
    InputSequence inputs;
    if (!PortRoute(level, o.from, route, o.pacing, inputs)) {
        std::fprintf(stderr, "%s: the route does not carry over to %s\n", o.words[1].c_str(),
                     PacingName(o.pacing).c_str());
        return 1;
    }
    return EaseAndStore(o, "port", level, inputs);
}

bool Given(const Options& o, const char* option) {
    return std::find(o.given.begin(), o.given.end(), option) != o.given.end();
}

// Finds the kindest route it can (FindKindRoute): the fewest key changes that
// must fall on one exact frame, then the fewest key changes, from its own
// search and the stored route (or --inputs). Both are measured as the
// difficulty table measures them; the answer is replayed once more through
// the play loop's step. --write stores it as the pacing's solution (or --out).
int Kind(const Options& o) {
    static Level level;
    InputSequence stored;
    if (!LoadLevelAndSolution(o.words[1], o.inputs, level, stored, &o.pacing)) return 2;
    KindLimits limits;
    if (Given(o, "--max-seconds")) limits.maxSeconds = o.limits.maxSeconds;
    if (Given(o, "--max-frames")) limits.maxFrames = o.limits.maxFrames;
    if (Given(o, "--beam")) limits.layerWidth = o.limits.beamWidth;
    if (Given(o, "--cell")) limits.cell = o.limits.cell;
    if (Given(o, "--guard-cell")) limits.guardCell = o.limits.guardCell;
    Difficulty before = MeasureDifficulty(level, o.pacing, stored);
    std::vector<InputSequence> given{stored};
    if (!o.prefix.empty()) {
        // A route a person began: its first keys as given, the rest searched
        // for the fewest key changes, then judged beside the others.
        InputSequence prefix, route;
        long states = 0;
        if (!LoadSolution(o.prefix, prefix)) return 2;
        if (FewestChangesRoute(level, o.pacing, prefix, limits, route, states, stored)) {
            RouteCost cost = MeasureRouteCost(level, o.pacing, route);
            std::printf("after the prefix: %d key changes, %d frame-exact, %ld frames\n", cost.keyChanges,
                        cost.frameExact, cost.frames);
            std::fputs(FormatInputs(route).c_str(), stdout);
            given.push_back(route);
        } else std::fprintf(stderr, "%s: nothing wins after the prefix %s\n", o.words[1].c_str(), o.prefix.c_str());
    }
    KindResult result;
    if (!FindKindRoute(level, o.pacing, given, limits, result)) {
        std::fprintf(stderr, "%s: no winning route found at %s\n", o.words[1].c_str(), PacingName(o.pacing).c_str());
        return 1;
    }
    Difficulty after = MeasureDifficulty(level, o.pacing, result.inputs);
    RunReport run;
    PlayInputs(level, o.pacing, result.inputs, 0, run);
    std::printf("kind %s at %s: stored %s: %d key changes, %d frame-exact; kind route (%s): %d key changes, "
                "%d frame-exact, %ld frames, three shifted %.0f %%, %d returns, score %.1f; %.1f s, %ld frames searched\n",
                o.words[1].c_str(), PacingName(o.pacing).c_str(), before.wins ? "wins" : "does not win",
                before.keyChanges, before.oneFrameChanges, result.source.c_str(), after.keyChanges,
                after.oneFrameChanges, after.frames, 100 * after.threeShift, after.returns, after.score, result.seconds,
                result.statesExplored);
    if (result.searched.wins)
        std::printf("the search's own route: %d key changes, %d frame-exact (widened), found in %.1f s\n",
                    result.searched.keyChanges, result.searched.frameExact, result.searchSeconds);
    else std::printf("the search found no route in %.1f s\n", result.searchSeconds);
    PrintRun("replay", o.pacing, run);
    if (run.outcome != ObjectsWin || !after.wins) {
        std::fprintf(stderr, "%s: the kind route does not replay to a win\n", o.words[1].c_str());
        return 1;
    }
    if (!o.write) std::fputs(FormatInputs(result.inputs).c_str(), stdout);
    else if (int failed = StoreSolution(o, result.inputs)) return failed;
    return 0;
}

int Solve(const Options& o) {
    static Level level;
    if (!ReadLevel(o.words[1], level)) {
        std::fprintf(stderr, "%s: %s is missing or damaged\n", o.words[1].c_str(), LevelFileName(LevelFile::Level));
        return 2;
    }
    SolveResult result;
    bool solved = SolveLevel(level, o.pacing, o.limits, result);
    std::printf("solve %s at %s: %s, %ld states explored, widest layer %ld%s, beam %ld, %d threads\n",
                o.words[1].c_str(), PacingName(o.pacing).c_str(), solved ? "win" : "none found",
                result.statesExplored, result.layerPeak, result.beamCut ? " (beam cut)" : "", result.beam,
                result.threads);
    if (!solved) return 1;
    RunReport run;
    PlayInputs(level, o.pacing, result.inputs, 0, run);
    PrintRun("replay", o.pacing, run);
    if (!o.write) std::fputs(FormatInputs(result.inputs).c_str(), stdout);
    else if (int failed = StoreSolution(o, result.inputs)) return failed;
    return run.outcome == ObjectsWin ? 0 : 1;
}

// The world ghost of a level: its solution played at the headless pacing,
// recorded as the play loop records.
bool WorldGhostRun(const std::string& folder, Level& level, RunReport& run) {
    InputSequence inputs;
    if (!LoadLevelAndSolution(folder, "", level, inputs)) return false;
    PlayInputs(level, FramePacing{PacingHeadless, 0, StoredGhostClockStartMs}, inputs, 0, run);
    return run.outcome == ObjectsWin;
}

int WriteGhost(const Options& o) {
    static Level level;
    RunReport run;
    if (!WorldGhostRun(o.words[1], level, run)) {
        std::fprintf(stderr, "%s: the solution does not win; no ghost written\n", o.words[1].c_str());
        return 1;
    }
    std::string path = o.out.empty() ? FileIn(o.words[1], LevelFile::WorldGhost) : o.out;
    if (!WriteGhostFile(path.c_str(), run.samples)) return 2;
    PrintRun("ghost", FramePacing{PacingHeadless, 0, StoredGhostClockStartMs}, run);
    return 0;
}

// Every level: sound layout, a safe start, a stored solution that wins at the
// headless pacing from any clock start, the proofs at the other rates that the
// folder holds, no held set of keys that wins at any rate, and a world ghost
// recorded from the headless solution.
int Check(const Options& o) {
    static Level level;
    int good = 0, bad = 0;
    // A folder with a level file of its own is one level, checked alone.
    bool single = std::filesystem::exists(FileIn(o.words[1], LevelFile::Level));
    std::vector<StoredLevel> folders = single ? std::vector<StoredLevel>{{"", "", 0, ""}} : AllLevelFolders();
    for (const StoredLevel& lf : folders) {
        std::string folder = single ? o.words[1] : o.words[1] + "/" + lf.name;
        std::vector<std::string> problems;
        InputSequence inputs;
        RunReport run;
        if (!LoadLevelAndSolution(folder, "", level, inputs)) {
            problems.push_back("cannot be read");
        } else {
            problems = LayoutProblems(level);
            for (long start : RobustClockStarts) {
                FramePacing pacing{PacingHeadless, 0, start};
                PlayInputs(level, pacing, inputs, 0, run);
                if (run.outcome != ObjectsWin)
                    problems.push_back("the solution ends in " + std::string(OutcomeName(run.outcome)) + " at " +
                                       PacingName(pacing));
            }
            for (int fps : ProvedRates) {
                FramePacing pacing{PacingFixed, fps, 0};
                std::string own = FileIn(folder, SolutionFileFor(pacing));
                if (!std::filesystem::exists(own)) continue;
                InputSequence proof;
                RunReport proved;
                if (!LoadSolution(own, proof)) {
                    problems.push_back(SolutionFileFor(pacing) + " cannot be read");
                    continue;
                }
                PlayInputs(level, pacing, proof, 0, proved);
                if (proved.outcome != ObjectsWin)
                    problems.push_back(SolutionFileFor(pacing) + " ends in " + OutcomeName(proved.outcome) + " at " +
                                       PacingName(pacing));
            }
            for (int fps : CheckedRates) {
                FramePacing idlePacing{PacingFixed, fps, 0};
                RunReport idle;
                InputSequence still(size_t(SafeStartSeconds * fps), KeyNone);
                PlayInputs(level, idlePacing, still, 0, idle);
                if (idle.outcome == ObjectsLoss) problems.push_back("a guard catches the idle player at once");
                int held = HeldKeysThatWin(level, fps);
                if (held >= 0)
                    problems.push_back("holding " + KeysName(uint8_t(held)) + " wins at " + std::to_string(fps) +
                                       " fps");
            }
            PlayInputs(level, FramePacing{PacingHeadless, 0, StoredGhostClockStartMs}, inputs, 0, run);
            bool ok = false;
            std::string stored = ReadHostText(FileIn(folder, LevelFile::WorldGhost), ok);
            if (!ok) problems.push_back("no world ghost");
            else if (stored != FormatGhostSamples(run.samples))
                problems.push_back("the world ghost is not the recording of the solution");
        }
        std::printf("%-18s %-6s %s", single ? folder.c_str() : lf.name.c_str(), lf.group.c_str(),
                    problems.empty() ? "good" : "BAD");
        if (problems.empty()) std::printf(" %ld frames, world time %.6f s", run.frames, RunTime(run));
        for (const std::string& p : problems) std::printf("; %s", p.c_str());
        std::printf("\n");
        (problems.empty() ? good : bad)++;
    }
    std::printf("levels: %d good, %d bad\n", good, bad);
    return bad == 0 ? 0 : 1;
}

// Ranks with ties given their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
        for (size_t k = i; k < j; ++k) ranks[order[k]] = (double(i) + double(j - 1)) / 2 + 1;
        i = j;
    }
    return ranks;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ra = Ranks(a), rb = Ranks(b);
    double n = double(a.size()), ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += ra[i] / n, mb += rb[i] / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The difficulty table of every level at a pacing, then how the new pack's
// groups rank by the score: the Spearman correlation of group and score, and
// whether every Easy level scores below every Medium one and every Medium
// below every Hard one; whether the old pack sits between Easy and Medium;
// which levels outside Hard ask for a key change on one exact frame, and
// which levels score in another group's band of the editor's table
// (DifficultyBands). Exit code 1 when a solution does not win, the bands
// overlap, the old pack leaves its place, a level outside Hard asks for
// one-frame precision or a level leaves its band of the table.
int DifficultyTable(const Options& o) {
    static Level level;
    auto began = std::chrono::steady_clock::now();
    std::printf("| pack | level | group | mechanics | world time | key changes | one shifted | three shifted | "
                "start delayed | one-frame changes | returns | score |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::vector<double> groups, scores, numbers;
    double top[3] = {-1e9, -1e9, -1e9}, bottom[3] = {1e9, 1e9, 1e9};
    double oldTop = -1e9, oldBottom = 1e9;
    std::string precise;  // levels outside Hard with one-frame key changes
    std::string outside;  // levels of the new pack whose score falls in another group's band
    std::string overHard;  // Hard levels whose route asks more than a person's hands give
    std::string loose;     // Hard levels whose route forgives too much
    bool allWin = true;
    for (const StoredLevel& lf : AllLevelFolders()) {
        std::string folder = o.words[1] + "/" + lf.name;
        InputSequence inputs;
        if (!LoadLevelAndSolution(folder, "", level, inputs, &o.pacing)) return 2;
        Difficulty d = MeasureDifficulty(level, o.pacing, inputs);
        if (!d.wins) {
            std::printf("| %s | %d | %s | the solution does not win at %s |\n", lf.pack.c_str(), lf.number,
                        lf.group.c_str(), PacingName(o.pacing).c_str());
            allWin = false;
            continue;
        }
        std::printf("| %s | %d | %s | %s | %.2f s | %d | %.0f %% | %.0f %% | %.0f %% | %d | %d | %.1f |\n",
                    lf.pack.c_str(), lf.number, lf.group.c_str(),
                    d.mechanicNames.empty() ? "-" : d.mechanicNames.c_str(), d.worldTime, d.keyChanges,
                    100 * d.oneShift, 100 * d.threeShift, 100 * d.startShift, d.oneFrameChanges, d.returns, d.score);
        if (d.oneFrameChanges > 0 && lf.group != "Hard")
            precise += (precise.empty() ? "" : ", ") + lf.pack + " " + std::to_string(lf.number) + " (" +
                       std::to_string(d.oneFrameChanges) + ")";
        if (lf.group == "Hard" && (d.oneFrameChanges > HardFrameExactMost || d.keyChanges > HardKeyChangesMost ||
                                   d.returns > WanderingReturnsMost))
            overHard += (overHard.empty() ? "" : ", ") + lf.pack + " " + std::to_string(lf.number) + " (" +
                        std::to_string(d.oneFrameChanges) + " frame-exact of " + std::to_string(d.keyChanges) +
                        (d.returns > WanderingReturnsMost ? ", wanders" : "") + ")";
        if (lf.group == "Hard" && d.threeShift > HardThreeShiftMost)
            loose += (loose.empty() ? "" : ", ") + lf.pack + " " + std::to_string(lf.number) + " (" +
                     std::to_string(int(std::lround(100 * d.threeShift))) + " %)";
        if (lf.group == "Old") {
            oldTop = std::max(oldTop, d.score);
            oldBottom = std::min(oldBottom, d.score);
            continue;
        }
        if (lf.group != DifficultyGroup(d.score))
            outside += (outside.empty() ? "" : ", ") + lf.pack + " " + std::to_string(lf.number) + " (" +
                       DifficultyGroup(d.score) + ")";
        int g = lf.group == "Easy" ? 0 : lf.group == "Medium" ? 1 : 2;
        groups.push_back(g);
        scores.push_back(d.score);
        numbers.push_back(lf.number);
        top[g] = std::max(top[g], d.score);
        bottom[g] = std::min(bottom[g], d.score);
    }
    bool banded = top[0] < bottom[1] && top[1] < bottom[2];
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // With eight levels tied in each group, the most a score can reach against
    // the groups is their correlation with the level numbers.
    std::printf("groups and scores: Spearman %.3f (at most %.3f with the groups' ties), level numbers and scores: "
                "Spearman %.3f; bands %s (Easy up to %.1f, Medium %.1f to %.1f, Hard from %.1f)\n",
                Spearman(groups, scores), Spearman(groups, numbers), Spearman(numbers, scores),
                banded ? "apart" : "overlap", top[0], bottom[1], top[1], bottom[2]);
    bool oldBetween = top[0] < oldBottom && oldTop < bottom[1];
    std::printf("old pack: %.1f to %.1f, %s\n", oldBottom, oldTop,
                oldBetween ? "between Easy and Medium" : "not between Easy and Medium");
    std::printf("one-frame key changes outside Hard: %s\n", precise.empty() ? "none" : precise.c_str());
    std::printf("Hard over %d frame-exact or %d key changes, or wandering: %s\n", HardFrameExactMost,
                HardKeyChangesMost, overHard.empty() ? "none" : overHard.c_str());
    std::printf("Hard with more than %.0f %% of the three-change shifts winning: %s\n", 100 * HardThreeShiftMost,
                loose.empty() ? "none" : loose.c_str());
    // The bands the editor names a maker's level by (proof/difficulty.h).
    std::string table;
    for (const DifficultyBand& band : DifficultyBands) {
        char floor[32];
        std::snprintf(floor, sizeof floor, "%.0f", band.floor);
        table += (table.empty() ? "" : ", ") + std::string(band.group) + " from " + floor;
    }
    std::printf("levels outside their group's band (%s): %s\n", table.c_str(), outside.empty() ? "none" : outside.c_str());
    std::printf("difficulty at %s: %.2f s\n", PacingName(o.pacing).c_str(), seconds);
    return allWin && banded && oldBetween && precise.empty() && outside.empty() ? 0 : 1;
}

int Script(const Options& o) {
    static Level level;
    InputSequence inputs;
    if (o.firstFrame < 0 || !LoadLevelAndSolution(o.words[1], o.inputs, level, inputs)) return 2;
    std::string script =
        o.anchor.empty() ? InputScript(inputs, o.firstFrame) : InputScriptAfter(inputs, o.anchor, o.firstFrame);
    std::fputs(script.c_str(), stdout);
    return 0;
}

bool RenderFolder(const std::string& folder, std::vector<unsigned char>& rgb) {
    static Level level;
    InputSequence inputs;
    RunReport run;
    if (!ReadLevel(folder, level)) return false;
    bool hasRun = LoadSolution(FileIn(folder, LevelFile::Solution), inputs);
    if (hasRun) PlayInputs(level, FramePacing{PacingHeadless, 0, StoredGhostClockStartMs}, inputs, 0, run);
    RenderLevel(level, hasRun ? &run : nullptr, rgb);
    return true;
}

int Render(const Options& o, bool sheet) {
    if (o.words.size() < 3) return 2;
    std::string source = Absolute(o.words[1]), picture = Absolute(o.words[2]);
    if (!StartRenderer(o.gameDir, o.skin)) {
        std::fprintf(stderr, "no game images in %s\n", o.gameDir.c_str());
        return 2;
    }
    std::vector<unsigned char> rgb;
    if (!sheet) {
        if (!RenderFolder(source, rgb)) return 1;
        return WritePng(picture, 1000, 800, 3, rgb.data()) ? 0 : 2;
    }
    std::vector<StoredLevel> folders = AllLevelFolders();
    ContactSheet contact;
    StartSheet(contact, 6, 5, 4);
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!RenderFolder(source + "/" + folders[i].name, rgb)) return 1;
        PlaceOnSheet(contact, int(i), rgb);
    }
    return WritePng(picture, contact.width, contact.height, 3, contact.rgb.data()) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o) || o.words.size() < 2) {
        std::fprintf(stderr, "usage: leveltool verify|solve|trace|windows|tidy|ease|port|kind|ghost|check|difficulty|script|render|sheet <folder> ...\n");
        return 2;
    }
    const std::string& command = o.words[0];
    if (command == "verify") return Verify(o);
    if (command == "solve") return Solve(o);
    if (command == "trace") return Trace(o);
    if (command == "windows") return Windows(o);
    if (command == "tidy") return Tidy(o);
    if (command == "ease") return Ease(o);
    if (command == "port") return Port(o);
    if (command == "kind") return Kind(o);
    if (command == "ghost") return WriteGhost(o);
    if (command == "check") return Check(o);
    if (command == "difficulty") return DifficultyTable(o);
    if (command == "script") return Script(o);
    if (command == "render") return Render(o, false);
    if (command == "sheet") return Render(o, true);
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
