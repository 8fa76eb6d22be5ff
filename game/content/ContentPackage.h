// Checking and unpacking a downloaded question package, all or nothing. `Stage` checks the archive (entry
// count, stated sizes before anything is inflated, every entry's checksum), unpacks it into
// <data>/content-staging/, checks that the content parses and can be played together with what it does not
// replace, and marks the staging folder ready with a manifest (the version and the file names).
// `MoveStagedIn` then renames the staged files over the ones in the data folder. A kill at any point leaves
// either the old content (no manifest: the staging folder is dropped at the next boot) or a ready package
// that the next boot moves in before the level manager reads anything, never a mix of old and new files.
//
// `Stage` touches only files and the content parsers, so it runs on a worker thread; the rest runs on the
// main thread. Every refusal is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class ContentPackage {
public:
    static constexpr size_t MAX_ENTRIES = 256;
    static constexpr uint64_t MAX_UNPACKED_BYTES = 32ull * 1024 * 1024;
    static constexpr const char* STAGING_FOLDER = "content-staging";
    static constexpr const char* MANIFEST = "ready.json";

    struct Staged {
        bool ok = false;
        bool integrityFailed =
            false; // the archive itself is damaged (else: refused or failed while unpacking)
        std::string reason;
        std::vector<std::string> files; // names in the data folder, in archive order
    };

    // `localCopy` is the package's own file name in the data folder (never overwritten by an entry).
    static Staged Stage(const std::vector<uint8_t>& bytes, const std::string& label,
                        const std::filesystem::path& dataFolder, const std::string& version,
                        const std::string& localCopy);
    // Whether the staging folder holds a package marked ready.
    static bool IsReady(const std::filesystem::path& dataFolder);
    // Moves a ready package's files into the data folder; returns its version, or "" when a move failed (the
    // manifest stays and the next call finishes the job) or the manifest is damaged (the staging folder
    // goes).
    static std::string MoveStagedIn(const std::filesystem::path& dataFolder);
    // Deletes the staging folder (call after the version is stored, or to drop an unfinished one).
    static void ClearStaging(const std::filesystem::path& dataFolder);
};

} // namespace game
