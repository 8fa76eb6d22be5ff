// Fuzz target for the content package: the zip reading (open, integrity test, entry reads) and the whole
// check and unpack of a downloaded package into a scratch data folder, then the move into place. Whatever the
// bytes, nothing may crash, hang or leak; nothing may be written outside the data folder; a refused package
// leaves no staging folder, and an accepted one moves in only plain file names.
//
// Seeds: tests/fuzz/corpus-contentpackage (made by make_zip_seeds.py); dictionary: contentpackage.dict.
//   ./test runs it for a fixed number of inputs; scripts/long-check --fuzz-minutes M runs it on every core.
#include "engine/core/Log.h"
#include "engine/io/ZipArchive.h"
#include "game/content/ContentPackage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// In memory where the machine offers it: every accepted package is written (and flushed) file by file.
std::filesystem::path Scratch() {
    static const std::filesystem::path root =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("brello-fuzz-" + std::to_string(::getpid()));
    return root;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);

    engine::ZipArchive archive;
    if (archive.OpenBytes(bytes, "fuzz") && archive.TestIntegrity(1 << 20)) {
        for (size_t i = 0; i < archive.Entries().size() && i < 8; ++i) {
            archive.Read(i, 1 << 20);
        }
    }

    const std::filesystem::path root = Scratch();
    const std::filesystem::path folder = root / "data";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(folder, ec);
    auto staged = game::ContentPackage::Stage(bytes, "fuzz", folder, "1", "brello_en.zip");
    const bool stagingLeft = std::filesystem::exists(folder / game::ContentPackage::STAGING_FOLDER, ec);
    Check(staged.ok == stagingLeft);
    if (staged.ok) {
        Check(!staged.files.empty());
        Check(game::ContentPackage::MoveStagedIn(folder) == "1");
        game::ContentPackage::ClearStaging(folder);
        for (const auto& name : staged.files) {
            Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
            Check(std::filesystem::is_regular_file(folder / name, ec));
        }
    }
    // Nothing beside the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        Check(entry.path().filename() == "data");
    }
    std::filesystem::remove_all(root, ec);
    return 0;
}
