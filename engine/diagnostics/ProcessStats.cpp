#include "engine/diagnostics/ProcessStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#define BRELLO_PROC 1
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
// The sanitizers replace malloc (glibc's figures then read zero) and keep their own counts.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BRELLO_SANITIZER_HEAP 1
#endif
#endif
#if !defined(BRELLO_SANITIZER_HEAP) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
#define BRELLO_SANITIZER_HEAP 1
#endif
#ifdef BRELLO_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace engine {
namespace {

const std::chrono::steady_clock::time_point initTime = std::chrono::steady_clock::now();

#ifdef BRELLO_PROC
// A "Name:   1234 kB" line of /proc/self/status.
long long StatusKib(const char* name) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) {
        return -1;
    }
    char line[256];
    long long value = -1;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            value = std::strtoll(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Field 22 of /proc/self/stat: the start time in clock ticks after boot. The command name (field 2) may
// hold spaces and parentheses, so fields are counted from its closing parenthesis.
long long StartTicks() {
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (file == nullptr) {
        return -1;
    }
    char text[1024];
    size_t read = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[read] = '\0';
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) {
        return -1;
    }
    // `at` is on field 2's end; each step moves to the space before the next field.
    for (int field = 2; field < 22 && at != nullptr; ++field) {
        at = std::strchr(at + 1, ' ');
    }
    return at != nullptr ? std::strtoll(at + 1, nullptr, 10) : -1;
}
#endif

} // namespace

double ProcessStats::SinceStartMs() {
#ifdef BRELLO_PROC
    long long ticks = StartTicks();
    long hertz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks < 0 || hertz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(ticks) * 1000.0 / static_cast<double>(hertz);
#else
    return -1.0;
#endif
}

double ProcessStats::SinceInitMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - initTime).count();
}

long long ProcessStats::RssKib() {
#ifdef BRELLO_PROC
    return StatusKib("VmRSS");
#else
    return -1;
#endif
}

long long ProcessStats::PeakRssKib() {
#ifdef BRELLO_PROC
    // The kernel folds each thread's page counts into the peak in batches: now and then it trails VmRSS.
    return std::max(StatusKib("VmHWM"), StatusKib("VmRSS"));
#else
    return -1;
#endif
}

long long ProcessStats::LiveHeapBytes() {
#if defined(BRELLO_SANITIZER_HEAP)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Summed over every arena (the worker threads have their own); hblkhd: the large blocks glibc maps
    // one by one.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

double ProcessStats::CpuSeconds() {
#ifdef BRELLO_PROC
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1.0;
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
    return -1.0;
#endif
}

double ProcessStats::ThreadCpuSeconds() {
#ifdef BRELLO_PROC
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return -1.0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
#else
    return -1.0;
#endif
}

void ProcessStats::KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting them also stops glibc moving them. Below the size: the many small blocks of a frame (the
    // driver's 64 KiB binning blocks among them), which the heap serves without a system call.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(LARGE_BLOCK_BYTES));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(LARGE_BLOCK_BYTES));
#endif
}

void ProcessStats::ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
