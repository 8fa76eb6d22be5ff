/*
 * Measures frames at their end and counts the slow ones. Tick does its work on the EndOfFrame
 * phase: it times the gap since the previous end, takes off the app's sleep, checks the result
 * against the stall limit when one is set and, while recording, stores a sample. The frame count
 * and the first frame's time are kept whether or not recording is on. Quantile and Summarize use
 * none of that state and work on the values they are given.
 */
#include "engine/app/FrameRecorder.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/ProcessStats.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

double FrameRecorder::Quantile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // For 4 values, p 0.5 gives rank 2 and so index 1, while p 0.95 gives ceil(3.8) = 4 and index
    // 3; p 0 gives rank 0, which the next line maps to the smallest value.
    const double rank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

Summary FrameRecorder::Summarize(const std::vector<double>& values) {
    Summary summary;
    summary.count = values.size();
    if (values.empty()) {
        return summary;
    }
    summary.median = Quantile(values, 0.5);
    summary.p95 = Quantile(values, 0.95);
    summary.max = *std::max_element(values.begin(), values.end());
    return summary;
}

void FrameRecorder::OnQuit() {
    if (stallMs > 0.0) {
        Log::Info("Frames over " + std::to_string(stallMs) + " ms: " + std::to_string(stalls) + " of " +
                  std::to_string(framesEnded) + ", " + std::to_string(busyStalls) +
                  " of them with as much CPU work.");
    }
}

void FrameRecorder::Start() {
    samples.clear();
    recording = true;
}

void FrameRecorder::Tick(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    const double now = ProcessStats::SinceInitMs();
    ++framesEnded;
    if (firstFrameMs < 0.0) {
        const double sinceStart = ProcessStats::SinceStartMs();
        firstFrameMs = sinceStart >= 0.0 ? sinceStart : now;
    }
    // The first frame has no earlier end to measure from, so its time is 0.
    lastFrameMs = lastEndMs >= 0.0 ? now - lastEndMs : 0.0;
    lastEndMs = now;
    if (App* app = App::Current()) {
        // A still screen's sleep is no stall: the time between frames counts without it.
        lastFrameMs = std::max(0.0, lastFrameMs - app->LastSleptSeconds() * 1000.0);
    }
    if (stallMs > 0.0) {
        const double cpuMs = ProcessStats::ThreadCpuSeconds() * 1000.0;
        // The first frame checked has no earlier CPU reading, so it counts as 0 ms of CPU.
        const double frameCpuMs = lastCpuMs >= 0.0 ? cpuMs - lastCpuMs : 0.0;
        lastCpuMs = cpuMs;
        if (framesEnded > 1 && lastFrameMs > stallMs) {
            ++stalls;
            busyStalls += frameCpuMs > stallMs ? 1 : 0;
            Log::Warning("Frame " + std::to_string(framesEnded) + " took " + std::to_string(lastFrameMs) +
                         " ms (" + std::to_string(frameCpuMs) + " ms of the main thread's CPU).");
        }
    }
    if (!recording) {
        return;
    }
    FrameSample sample;
    sample.frameMs = lastFrameMs;
    if (App* app = App::Current()) {
        sample.stepMs = app->LastStepSeconds() * 1000.0;
    }
    if (Renderer* renderer = Renderer::Current()) {
        const FrameStats& stats = renderer->LastFrame();
        sample.drawCallsUi = stats.uiDrawCalls;
        // The renderer's total includes the UI calls: 120 in total with 45 for the UI leaves 75
        // here.
        sample.drawCalls3d = stats.drawCalls - stats.uiDrawCalls;
        sample.triangles = stats.triangles;
    }
    samples.push_back(sample);
}

} // namespace engine
