// What the operating system knows about this process, for benchmarks and soak runs: how long ago it started,
// its resident memory now and at its peak, and the CPU time it has used. Linux reads /proc; elsewhere (the
// web build) every figure is unknown (-1). The live heap is what the allocator has handed out and not had
// back: the sanitizer's allocator counts it in the sanitizer builds, glibc's in the others.
//
// The start is the kernel's start time of the process (/proc/self/stat field 22, counted in clock ticks,
// usually 10 ms), so it includes loading the executable and its libraries; `SinceInitMs` counts from the
// engine's own static initialisation, which runs after the loader and is precise to the microsecond.
#pragma once

namespace engine {

class ProcessStats {
public:
    // Milliseconds since the kernel started the process (-1 when unknown).
    static double SinceStartMs();
    // Milliseconds since this library's static initialisers ran.
    static double SinceInitMs();
    // Resident set size now and its peak (VmRSS, VmHWM), in KiB; -1 when unknown.
    static long long RssKib();
    static long long PeakRssKib();
    // Bytes the program holds from malloc/new now (the sanitizer's allocator, or glibc's arenas plus its
    // mmapped blocks); -1 when unknown. Unlike the resident set it leaves out freed blocks an allocator keeps
    // (the sanitizer's quarantine, glibc's free lists), so a steady rise is something the program keeps.
    static long long LiveHeapBytes();
    // User plus system CPU time of the whole process (every thread), in seconds; -1 when unknown.
    static double CpuSeconds();
    // CPU time of the calling thread, in seconds; -1 when unknown.
    static double ThreadCpuSeconds();
    // Hands the allocator's free pages back to the system (glibc keeps them, so the decode and load buffers
    // of a scene's first frames would stay resident for the rest of the run); nothing where it cannot.
    static void ReturnFreeMemory();
    // Gives every large block (a decoded picture, the driver's textures and upload buffers, a shader
    // compile's tables) pages of its own, handed back to the system when it is freed, and lets the heap's
    // free top go back soon. glibc's own thresholds start there but rise to the size of the largest block
    // freed: after the first picture the process's big blocks come from the heap, and what a frame frees
    // between blocks still held stays resident. Called once, first thing; nothing where it cannot.
    static void KeepLargeBlocksApart();
    static constexpr long LARGE_BLOCK_BYTES = 128 * 1024;
};

} // namespace engine
