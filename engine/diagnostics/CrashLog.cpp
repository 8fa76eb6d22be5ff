/*
 * Keeps one append-only descriptor in `logFd` and routes three kinds of writers to it: ordinary
 * lines, the terminate handler and the fatal-signal handler. `Open` and `Close` swap the
 * descriptor under `openMutex`, while the crash paths only load the atomic, so a crash can't block
 * on a lock its own thread already holds. An uncaught exception passes through `OnTerminate`, then
 * `abort`, then `OnSignal`; `handling` and `causeWritten` keep that chain from recording one crash
 * twice. `InstallHandlers` works independently of `Open`, since the descriptor is looked up when
 * the crash happens.
 */
#include "engine/diagnostics/CrashLog.h"

#include "engine/core/Log.h"
#include "engine/diagnostics/CrashBacktrace.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

std::mutex openMutex;          // guards opening and closing, never taken on the crash paths
std::atomic<int> logFd{-1};    // read by the signal handler
std::filesystem::path logPath; // guarded by openMutex
std::atomic<bool> installed{false};
volatile sig_atomic_t handling = 0; // a crash is being recorded: later signals only pass through
volatile sig_atomic_t causeWritten =
    0; // the terminate handler already wrote the cause of the abort that follows
// Indexed by signal number, which on Linux runs from 1 to 64. `InstallHandlers` fills the entries
// for `SIGNALS`, and `OnSignal` restores from them.
struct sigaction previous[65];

// Signal-safe helpers: no allocation, no locks, no stdio.
void PutRaw(int fd, const char* text, size_t size) {
    // A negative descriptor makes this a no-op, which is how callers get by without checking for
    // an open log. A short write continues with the remainder; an error or a write of zero bytes
    // ends the attempt, so a full disk cannot trap a crashing process here.
    while (fd >= 0 && size > 0) {
        ssize_t put = ::write(fd, text, size);
        if (put <= 0) {
            return;
        }
        text += put;
        size -= static_cast<size_t>(put);
    }
}

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

void Put(int fd, const char* text) {
    PutRaw(fd, text, Length(text));
}

// "YYYY-MM-DD HH:MM:SS UTC " into `out` (at least 32 bytes), from plain arithmetic on time().
void Timestamp(char* out) {
    // `time()` may be called in a signal handler; `gmtime` and `strftime` carry no such guarantee,
    // hence the calendar arithmetic below.
    long long seconds = static_cast<long long>(::time(nullptr));
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    days += 719468;
    // The shift makes day 0 fall on 0000-03-01, so a leap day is the last day of its year. Eras
    // are 400-year blocks of 146097 days. For 1970-01-01, days is 719468, giving era 4, doe
    // 135080, yoe 369 and doy 306; mp is then 10, so day 1 of month 1.
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long doe = days - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long year = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    // The shifted year starts in March, so January and February belong to the next calendar year:
    // 1969 becomes 1970 in the example above.
    year += month <= 2;
    long long fields[] = {year, month, day, rest / 3600, rest / 60 % 60, rest % 60};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    const char separators[] = {'-', '-', ' ', ':', ':', ' '};
    size_t at = 0;
    for (int f = 0; f < 6; ++f) {
        long long value = fields[f];
        // Digits are filled from the right, so short values get leading zeros: 7 with width 2
        // becomes "07". The six fields and separators take 20 characters, "UTC " four more and the
        // terminator one, 25 bytes in total.
        for (int d = widths[f] - 1; d >= 0; --d) {
            out[at + static_cast<size_t>(d)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        at += static_cast<size_t>(widths[f]);
        out[at++] = separators[f];
    }
    for (char c : {'U', 'T', 'C', ' '}) {
        out[at++] = c;
    }
    out[at] = '\0';
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGABRT:
        return "SIGABRT (abort)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    default:
        return "unknown signal";
    }
}

void OnSignal(int signal, siginfo_t*, void*) {
    // A second fatal signal raised while recording, for example by the backtrace itself, skips
    // straight to the hand-over below instead of recursing.
    if (!handling) {
        handling = 1;
        if (!causeWritten) {
            int fd = logFd.load();
            char stamp[32];
            Timestamp(stamp);
            // Standard error gets the cause even when no log is open. The backtrace after the loop
            // goes to the file only.
            for (int out : {fd, STDERR_FILENO}) {
                Put(out, stamp);
                Put(out, "Fatal signal ");
                Put(out, SignalName(signal));
                Put(out, "\n");
            }
            CrashBacktrace::Write(fd);
            if (fd >= 0) {
                ::fsync(fd);
            }
        }
    }
    // Hand the signal to whoever had it before (a sanitizer, or the default action that ends the process).
    ::sigaction(signal, &previous[signal], nullptr);
    ::raise(signal);
}

// Runs as ordinary code rather than in a signal handler, so it may allocate strings. It ends in
// `abort`, whose SIGABRT reaches `OnSignal` and from there the previous handler.
[[noreturn]] void OnTerminate() {
    std::string cause = "std::terminate called without an active exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is the way to get at the exception's type and text from an
            // `exception_ptr`.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            cause = std::string("Uncaught exception: ") + e.what();
        } catch (...) {
            cause = "Uncaught exception of an unknown type";
        }
    }
    if (!handling) {
        handling = 1;
        int fd = logFd.load();
        char stamp[32];
        Timestamp(stamp);
        std::string line = stamp + cause + "\n";
        PutRaw(fd, line.data(), line.size());
        CrashBacktrace::Write(fd);
        if (fd >= 0) {
            ::fsync(fd);
        }
        // Set before `handling` is cleared, so a signal arriving between the two lines still finds
        // one of the flags raised and adds no second record.
        causeWritten = 1;
        handling = 0;
        // Comes after the record is written and synced, so trouble in the general logger cannot
        // cost the crash log its entry.
        Log::Error(cause + ".");
    }
    std::abort();
}

} // namespace

bool CrashLog::Open(const std::filesystem::path& file) {
    std::lock_guard lock(openMutex);
    std::error_code ec;
    if (!file.parent_path().empty()) {
        // The error code is not checked: if the folder can't be made, the `open` below fails and
        // reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Failed to open crash log '" + file.string() +
                   "': " + std::error_code(errno, std::generic_category()).message() + ".");
        return false;
    }
    // The new descriptor is published before the old one is closed, so `logFd` is not left holding
    // a closed number. A failed `open` returns earlier and leaves the previous log in use.
    int old = logFd.exchange(fd);
    if (old >= 0) {
        ::close(old);
    }
    logPath = file;
    return true;
}

void CrashLog::Close() {
    std::lock_guard lock(openMutex);
    int old = logFd.exchange(-1);
    if (old >= 0) {
        ::close(old);
    }
    logPath.clear();
}

bool CrashLog::IsOpen() {
    return logFd.load() >= 0;
}

std::filesystem::path CrashLog::File() {
    std::lock_guard lock(openMutex);
    return logPath;
}

void CrashLog::Write(std::string_view line) {
    char stamp[32];
    Timestamp(stamp);
    std::string text = stamp;
    text += line;
    text += '\n';
    std::lock_guard lock(openMutex); // keeps the descriptor open while we write; O_APPEND keeps lines whole
    PutRaw(logFd.load(), text.data(), text.size());
}

void CrashLog::InstallHandlers() {
    if (installed.exchange(true)) {
        return;
    }
    // Must precede the `sigaction` calls: it sets up the alternate stack and returns the flag that
    // makes the handlers use it.
    int stackFlags = CrashBacktrace::Prepare();

    struct sigaction action {};
    action.sa_sigaction = &OnSignal;
    action.sa_flags = SA_SIGINFO | stackFlags;
    // An empty mask lets a different fatal signal interrupt the handler; `handling` deals with
    // that case.
    sigemptyset(&action.sa_mask);
    for (int signal : SIGNALS) {
        ::sigaction(signal, &action, &previous[signal]);
    }
    std::set_terminate(&OnTerminate);
}

bool CrashLog::HandlersInstalled() {
    return installed.load();
}

} // namespace engine
