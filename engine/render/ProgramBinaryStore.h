// Linked shader programs kept across runs: after a program is built from source, the driver's binary of it is
// written to <data>/shader-cache/, and the next run loads that instead of compiling again. An entry is only
// used when it was made by the same driver (its vendor, renderer and version strings) from the same source
// (a SHA-256 of everything compiled), and its bytes are whole (a checksum); anything else, or a binary the
// driver refuses, is rebuilt from source with a log line and the entry replaced. Never fatal: without
// program binaries (WebGL, an old desktop driver) the store stays off and programs build from source.
//
// Owned by the ProgramCache of the live context. The entry format is public so tests can check the key and
// the validation without a GPU.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ProgramBinaryStore {
public:
    struct Entry {
        std::string driver;     // DriverKey() of the driver that made it
        std::string sourceHash; // SourceHash() of the program's sources
        uint32_t format = 0;    // the driver's binary format
        std::vector<uint8_t> binary;
    };

    explicit ProgramBinaryStore(std::filesystem::path folder) : folder(std::move(folder)) {}

    // The live driver's identity, "vendor|renderer|version|shading language"; empty without a context.
    static std::string DriverKey();
    // A hash of everything compiled for a program (version line, defines, preludes and bodies).
    static std::string SourceHash(const std::string& vertexSource, const std::string& fragmentSource);

    static std::vector<uint8_t> Encode(const Entry& entry);
    // The entry when `bytes` are a whole entry made by `driver` from `sourceHash`; else nothing and `why`.
    static std::optional<Entry> Decode(const std::vector<uint8_t>& bytes, const std::string& driver,
                                       const std::string& sourceHash, std::string& why);

    // Whether this context can hand out and take back program binaries.
    static bool Supported();

    // A linked program from the stored binary, or 0 (and the entry is dropped, with a log line, when it
    // exists but cannot be used). `name` is for the log.
    unsigned Load(const std::string& name, const std::string& sourceHash);
    // Stores `program`'s binary (linked with the retrievable hint). False when the driver gives none.
    bool Save(const std::string& name, const std::string& sourceHash, unsigned program);

    std::filesystem::path FileFor(const std::string& sourceHash) const;
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

} // namespace engine
