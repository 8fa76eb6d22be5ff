// Records what each frame cost, for the benchmarks (`brello --bench NAME`) and the soak runs: the wall time
// of the whole frame (from the end of one frame to the end of the next: events, the world's step, render,
// present and pacing), the CPU time of the world's step, and the renderer's counters of that frame (draw
// calls of the cameras and of the UI, triangles). A world service ticked at the end of each frame, after
// present. It also keeps when the first frame ended, counted from the process start (see ProcessStats).
//
// `Summarize` gives the median and the 95th percentile by the nearest-rank rule: of n sorted values, the
// p-quantile is the value at rank ceil(p * n) (1-based), so p95 of 600 frames is the 570th fastest.
#pragma once

#include "engine/core/WorldService.h"

#include <cstddef>
#include <vector>

namespace engine {

struct FrameSample {
    double frameMs = 0.0;
    double stepMs = 0.0;
    int drawCalls3d = 0;
    int drawCallsUi = 0;
    int triangles = 0;
};

struct Summary {
    double median = 0.0;
    double p95 = 0.0;
    double max = 0.0;
    std::size_t count = 0;
};

class FrameRecorder final : public WorldService {
public:
    // The p-quantile (0 < p <= 1) of `values` by nearest rank; 0 for no values.
    static double Quantile(std::vector<double> values, double p);
    static Summary Summarize(const std::vector<double>& values);

    // Frames end by the clock from now on are kept (Start clears what was kept).
    void Start();
    void Stop() { recording = false; }
    bool Recording() const { return recording; }
    const std::vector<FrameSample>& Samples() const { return samples; }
    // Milliseconds from the process start (or the engine's initialisation when the start is unknown) to the
    // end of the first frame; -1 before it.
    double FirstFrameMs() const { return firstFrameMs; }
    // Frames that ended since the world began.
    long long FramesEnded() const { return framesEnded; }
    // The wall time of the last frame that ended.
    double LastFrameMs() const { return lastFrameMs; }
    // From now on every frame slower than `ms` logs a warning "Frame N took X ms (Y ms of the main thread's
    // CPU)." (--report-stalls MS; the soak), recording or not; the app's quit logs how many there were. A
    // frame whose CPU share is small waited: for the disk, a lock, or a machine busy with other work.
    void ReportStalls(double ms) { stallMs = ms; }
    int Stalls() const { return stalls; }
    void OnQuit() override;

    void Tick(FramePhase phase) override;

private:
    bool recording = false;
    std::vector<FrameSample> samples;
    double firstFrameMs = -1.0;
    double lastEndMs = -1.0;
    double lastFrameMs = 0.0;
    double lastCpuMs = -1.0;
    long long framesEnded = 0;
    double stallMs = 0.0;
    int stalls = 0;
    int busyStalls = 0; // stalls whose main thread itself worked longer than `stallMs`
};

} // namespace engine
