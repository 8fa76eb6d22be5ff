/*
 * Reads whole files into memory and replaces files so that readers find either the old content or
 * the new, not a partial one. `WriteAtomic` is the core of both public writers: it fills a
 * temporary file beside the target, syncs it, renames it over the target and then syncs the
 * folder. Failures are logged here and returned as false or an empty optional. Tests can make
 * single steps fail through `Injected` or watch progress through the probe, and both callbacks are
 * guarded by `probeMutex`.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

constexpr size_t CHUNK = 64 * 1024;

std::mutex probeMutex;
Files::WriteProbe& Probe() {
    static Files::WriteProbe probe;
    return probe;
}

Files::FaultHook& Hook() {
    static Files::FaultHook hook;
    return hook;
}

// Hook calls under way: replacing the hook waits for them, as the old hook's owner is about to go (writes run
// on other threads too, the settings store's write queue).
std::atomic<int> hookCalls{0};

// 0, or the error the test hook wants this step to fail with.
int Injected(Files::Step step, const std::filesystem::path& file) {
    Files::FaultHook hook;
    {
        // Copying the hook and raising the count happen under one lock. A caller replacing the
        // hook therefore either gets in first, and the old hook isn't called, or sees the raised
        // count and waits.
        std::lock_guard lock(probeMutex);
        if (!Hook()) {
            return 0;
        }
        hook = Hook(); // called unlocked: a hook may use the file system itself
        ++hookCalls;
    }
    int error = hook(step, file);
    --hookCalls;
    return error;
}

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

void Fail(std::string_view operation, const std::filesystem::path& thing, const std::string& reason) {
    Log::Error("Failed to " + std::string(operation) + " '" + thing.string() + "': " + reason + ".");
}

// Reads a whole regular file into `out`; returns 0 or an errno value.
template <class Container> int ReadAll(const std::filesystem::path& file, Container& out) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
    // Sized to what fstat reported. If the file shrinks meanwhile, the final resize to `done` cuts
    // the unused tail.
    out.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // The file may have grown since fstat: once the stated size is in, what follows is read into a small
    // buffer first, so the usual file (no more bytes) is held at its size, not at a grown vector's capacity
    // (twice the file, for as long as the caller keeps it: a font face keeps its file for the run).
    char more[4096];
    for (;;) {
        // For a stable 100-byte file, the first read fills `out`, the second goes to `more`,
        // returns 0 and ends the loop. A file whose stated size is 0 is full from the start, so
        // whatever it holds arrives through `more`.
        bool full = done == out.size();
        ssize_t got = full ? ::read(fd, more, sizeof more) : ::read(fd, out.data() + done, out.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            int error = errno;
            ::close(fd);
            return error;
        }
        if (got == 0) {
            break;
        }
        if (full) {
            out.insert(out.end(), more, more + got);
        }
        done += static_cast<size_t>(got);
    }
    out.resize(done);
    ::close(fd);
    return 0;
}

// Writes in pieces of at most `CHUNK` bytes so that the hook and probe get a turn between them:
// 150000 bytes go out as 65536, 65536 and 18928. Empty data skips the loop, so no Write step is
// offered to the hook. Returns 0 or an error number and leaves closing and deleting the file to
// the caller.
int WriteAll(int fd, const uint8_t* data, size_t size, const std::filesystem::path& file,
             const std::filesystem::path& temp) {
    size_t done = 0;
    while (done < size) {
        size_t piece = std::min(CHUNK, size - done);
        if (int injected = Injected(Files::Step::Write, file)) {
            return injected;
        }
        ssize_t put = ::write(fd, data + done, piece);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<size_t>(put);
        // The probe runs with the mutex held. It must not call the setters or write through these
        // functions, as they take the same mutex.
        std::lock_guard lock(probeMutex);
        if (Probe()) {
            Probe()(temp, done);
        }
    }
    return 0;
}

// After a rename the folder's entry must reach the disk too, or a power loss can bring back the old name.
void SyncFolder(const std::filesystem::path& folder) {
    // An empty folder means the path was relative with no directory part, so the current directory
    // is synced. Errors are ignored because the rename has already happened.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Counts successful writes, removals and moves. `CreateFolders` and `RemoveLeftoverTemps` leave it
// alone.
std::atomic<uint64_t> changes{0};

bool WriteAtomic(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    if (file.filename().empty()) {
        Fail("write", file, "the path names no file");
        return false;
    }
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Fail("write", file, "cannot create its folder: " + ec.message());
            return false;
        }
    }
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    // The temporary name sits in the target's own folder because a rename can't cross file
    // systems. The process id separates processes and the counter separates writes within one, so
    // two threads writing the same file don't share a temporary.
    temp += std::string(Files::TEMP_MARKER) + std::to_string(::getpid()) + "-" + std::to_string(++counter);

    if (int injected = Injected(Files::Step::Create, file)) {
        Fail("write", file, Reason(injected));
        return false;
    }
    // O_EXCL refuses a name that already exists instead of writing into it. On failure there is no
    // file of ours to unlink, hence the direct return.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("write", file, Reason(errno));
        return false;
    }
    int error = WriteAll(fd, data, size, file, temp);
    if (error == 0) {
        error = Injected(Files::Step::Sync, file);
    }
    // The content must reach the disk before the rename; otherwise a power loss could leave the
    // final name pointing at incomplete data.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // The descriptor is closed whatever happened before, but a close error is kept only if no
    // earlier one explains the failure.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        error = Injected(Files::Step::Rename, file);
    }
    // The rename replaces an existing target in one step. Until then the old file is untouched, so
    // a failure in any step above costs only the temporary.
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("write", file, Reason(error));
        return false;
    }
    SyncFolder(folder);
    ++changes;
    return true;
}

} // namespace

std::optional<std::string> Files::ReadText(const std::filesystem::path& file) {
    std::string text;
    if (int error = ReadAll(file, text); error != 0) {
        Fail("read", file, Reason(error));
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    if (int error = ReadAll(file, bytes); error != 0) {
        Fail("read", file, Reason(error));
        return std::nullopt;
    }
    return bytes;
}

bool Files::WriteTextAtomic(const std::filesystem::path& file, std::string_view text) {
    return WriteAtomic(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool Files::WriteBytesAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    return WriteAtomic(file, bytes.data(), bytes.size());
}

// An error while looking, such as a folder that may not be searched, also reads as false.
bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::Remove(const std::filesystem::path& path) {
    if (int injected = Injected(Step::Remove, path)) {
        Fail("remove", path, Reason(injected));
        return false;
    }
    std::error_code ec;
    // A path that doesn't exist is not an error for `remove`, so it returns true and still
    // advances `changes`.
    std::filesystem::remove(path, ec);
    if (ec) {
        Fail("remove", path, ec.message());
        return false;
    }
    ++changes;
    return true;
}

// An existing file at `to` is replaced. The fault hook is asked about the destination, while the
// log names the source.
bool Files::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int injected = Injected(Step::Rename, to)) {
        Fail("move", from, Reason(injected));
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        Fail("move", from, ec.message());
        return false;
    }
    ++changes;
    return true;
}

uint64_t Files::Changes() {
    return changes.load();
}

bool Files::CreateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists counts as success. The second check catches a path that exists
    // but isn't a folder.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Fail("create folder", folder, ec ? ec.message() : "a file is in the way");
        return false;
    }
    return true;
}

// Matches by name alone, without looking at the process id, so call it while no write to `file` is
// under way: a live temporary would be deleted too, and its rename would fail. Returns how many
// were deleted; a folder that can't be listed yields 0.
int Files::RemoveLeftoverTemps(const std::filesystem::path& file) {
    std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::string prefix = file.filename().string() + std::string(TEMP_MARKER);
    // Collected first and deleted afterwards, so the folder doesn't change under the iterator.
    std::vector<std::filesystem::path> leftovers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            leftovers.push_back(it->path());
        }
    }
    int removed = 0;
    for (const auto& leftover : leftovers) {
        if (Injected(Step::Remove, file) == 0 && ::unlink(leftover.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

void Files::SetWriteProbeForTesting(WriteProbe probe) {
    // The probe is called under this same lock, so once the setter returns the old probe is no
    // longer running.
    std::lock_guard lock(probeMutex);
    Probe() = std::move(probe);
}

void Files::SetFaultHookForTesting(FaultHook hook) {
    {
        std::lock_guard lock(probeMutex);
        Hook() = std::move(hook);
    }
    // Waits outside the lock for calls that copied the old hook. A hook must not call this setter
    // itself, as it would wait for its own call to end.
    while (hookCalls.load() > 0) {
        std::this_thread::yield();
    }
}

} // namespace engine
