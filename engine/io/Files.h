// Plain file reading and writing for the game and the engine: whole files in, whole files out. Writes are
// atomic: the new content goes to a temporary file in the same folder, is flushed to the disk and then
// renamed over the old file, so a crash or power loss leaves either the old file or the new one, never a mix.
// Readers ignore the temporary files a crash may leave behind (they carry TEMP_MARKER in their name). Nothing
// here throws; every failure is logged as "Failed to <operation> '<file>': <reason>." and reported in the
// return value. Safe to call from any thread (distinct files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // Part of the name of every temporary file an atomic write makes: "<name>.tmp-<pid>-<n>".
    static constexpr std::string_view TEMP_MARKER = ".tmp-";

    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file);

    // Replace (or create) the file with exactly this content; missing parent folders are created.
    static bool WriteTextAtomic(const std::filesystem::path& file, std::string_view text);
    static bool WriteBytesAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes);

    static bool Exists(const std::filesystem::path& path);
    // True when nothing is left at `path` afterwards (also when nothing was there). Folders must be empty.
    static bool Remove(const std::filesystem::path& path);
    // Renames `from` to `to`, replacing a file at `to`.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool CreateFolders(const std::filesystem::path& folder);
    // How many writes, moves and removes have succeeded so far: the web build copies the data folder to the
    // browser's storage whenever this moves (engine/platform/web/WebDataSync).
    static uint64_t Changes();
    // Deletes the temporary files that interrupted atomic writes of `file` left beside it; returns how many.
    // Call it where only this process writes the file (at load, before the first write).
    static int RemoveLeftoverTemps(const std::filesystem::path& file);

    // Tests only: called during atomic writes after each chunk reaches the temporary file, so a test can end
    // the process mid-write. Empty by default.
    using WriteProbe = std::function<void(const std::filesystem::path& temp, size_t written)>;
    static void SetWriteProbeForTesting(WriteProbe probe);

    // Tests only: every step that changes the disk asks the fault hook first, naming the file it is for (the
    // target of an atomic write, not its temporary file). The hook returns 0 to let the step run, or an errno
    // value to fail it with, so a test can fail any step (a full disk, an I/O error) or "kill" the process
    // between two steps (by copying the folder at that moment and failing everything after). Empty by
    // default. Replacing the hook waits for calls of the old one under way on other threads.
    enum class Step { Create, Write, Sync, Rename, Remove };
    using FaultHook = std::function<int(Step step, const std::filesystem::path& file)>;
    static void SetFaultHookForTesting(FaultHook hook);
};

} // namespace engine
