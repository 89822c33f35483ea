/*
 * Replays a key sequence on a copy of a level and reports how it ended. PlayInputs plans the frame
 * times first, then steps through SimulateFrame, which the solver also calls for its states, so
 * both move the player by the same code.
 */
#include "proof/replay.h"

#include "world/frame_step.h"
#include "world/objects.h"

bool ReadLevel(const std::string& folder, Level& level) {
    InitLevel(level);
    return LoadLevelObjects(level, folder.c_str());
}

int SimulateFrame(Level& level, float frameTime, uint8_t keys) {
    FrameInput input;
    input.left = (keys & KeyLeft) != 0;
    input.right = (keys & KeyRight) != 0;
    input.up = (keys & KeyUp) != 0;
    return StepFrame(level, frameTime, input);
}

void PlayInputs(const Level& start, const FramePacing& pacing, const InputSequence& inputs, long extraFrames,
                RunReport& report) {
    // Path points are appended below, so a reused report must start empty.
    report = RunReport{};
    Level level = start;
    long frames = long(inputs.size()) + extraFrames;
    FrameTiming timing;
    PlanFrames(pacing, frames, timing);
    for (long n = 0; n < frames; ++n) {
        // With 3 inputs and 2 extra frames, frames 3 and 4 get no keys instead of reading past the
        // end.
        uint8_t keys = n < long(inputs.size()) ? inputs[size_t(n)] : uint8_t(KeyNone);
        int result = SimulateFrame(level, timing.frameTime[size_t(n)], keys);
        RecordRunSample(report.samples, n, timing.sampleTime[size_t(n)], level.playerX, level.playerY,
                        level.playerVX);
        report.path.push_back({float(level.playerX), float(level.playerY), level.burningBoxes});
        report.frames = n + 1;
        report.endTime = timing.sampleTime[size_t(n)];
        report.burnedBoxes = level.burningBoxes;
        // Tested after recording, so the ending frame is in the report too.
        if (result != ObjectsContinue) {
            report.outcome = result;
            return;
        }
    }
}

const char* OutcomeName(int outcome) {
    return outcome == ObjectsWin ? "win" : outcome == ObjectsLoss ? "loss" : "neither";
}

float RunTime(const RunReport& report) { return report.samples.empty() ? 0 : report.samples.back().time; }
