#include "proof/pacing.h"

#include <cstdint>
#include <cstdlib>

#include "world/frame_step.h"
#include "world/rules.h"

namespace {

// The headless platform's virtual clock: a present takes 1 ms, a sleep the
// time asked, and the performance counter ticks 10,000,000 times a second.
constexpr double PresentMs = 1.0;
constexpr int64_t CounterFrequency = 10000000;

int64_t CounterAt(double virtualMs) { return int64_t(virtualMs * 10000.0); }

// One pass of the play loop's pacing from the frame's start: present, the
// loop's own pause, and the duration it measures. Advances the virtual clock.
float HeadlessFrameTime(double& virtualMs) {
    int64_t startCount = CounterAt(virtualMs);
    virtualMs += PresentMs;
    virtualMs += FramePauseMs(startCount, CounterAt(virtualMs), CounterFrequency);
    return FrameDuration(startCount, CounterAt(virtualMs), CounterFrequency);
}

}  // namespace

void PlanFrames(const FramePacing& pacing, long frames, FrameTiming& timing) {
    if (long(timing.frameTime.size()) >= frames) return;
    timing.frameTime.clear();
    timing.sampleTime.clear();
    timing.frameTime.reserve(size_t(frames));
    timing.sampleTime.reserve(size_t(frames));
    float dt = FirstFrameTime;
    if (pacing.kind == PacingHeadless) {
        double virtualMs = double(pacing.clockStartMs);
        double startSeconds = long(virtualMs) / 1000.0;
        for (long n = 0; n < frames; ++n) {
            timing.frameTime.push_back(dt);
            timing.sampleTime.push_back(float(long(virtualMs) / 1000.0 - startSeconds));
            dt = SteppedFrameTime(HeadlessFrameTime(virtualMs));
        }
        return;
    }
    double step = 1.0 / double(pacing.fps);
    for (long n = 0; n < frames; ++n) {
        timing.frameTime.push_back(dt);
        timing.sampleTime.push_back(float(double(n) * step));
        dt = SteppedFrameTime(float(step));  // as the play loop steps a rate below 25 fps
    }
}

bool ParsePacing(const std::string& text, FramePacing& pacing) {
    pacing = FramePacing{PacingHeadless, 0, StoredGhostClockStartMs};
    if (text == "headless") return true;
    char* end = nullptr;
    if (text.rfind("headless@", 0) == 0) {
        long start = std::strtol(text.c_str() + 9, &end, 10);
        if (*end != '\0' || start < 0 || end == text.c_str() + 9) return false;
        pacing.clockStartMs = start;
        return true;
    }
    long fps = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || fps < 10 || fps > 1000) return false;
    pacing = FramePacing{PacingFixed, int(fps), 0};
    return true;
}

std::string PacingName(const FramePacing& pacing) {
    if (pacing.kind == PacingFixed) return std::to_string(pacing.fps) + " fps";
    if (pacing.clockStartMs == StoredGhostClockStartMs) return "headless";
    return "headless@" + std::to_string(pacing.clockStartMs);
}
