/*
 * Turns the bytes of a zip into new files in the data folder in two steps, with a staging folder
 * on disk between them. Stage checks and unpacks the archive and writes the manifest last; IsReady
 * is no more than a test for that manifest, and MoveStagedIn takes the file names from it. The
 * staging folder is the only state the steps share, so they may run in different sessions of the
 * app. The caller ends with ClearStaging, because a successful move leaves the manifest in place.
 */
#include "game/content/ContentPackage.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/ZipArchive.h"
#include "game/content/Levels.h"
#include "game/content/Questions.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Names the game itself keeps in the data folder; a package never replaces them.
constexpr std::array<std::string_view, 7> RESERVED_NAMES = {
    "settings.json", "events.jsonl", "events-pending.jsonl",        "remote_config_cache.json",
    "data",          "logs",         ContentPackage::STAGING_FOLDER};
constexpr const char* LEVELS = "levels.json";
constexpr const char* QUESTIONS = "questions1.json";

// The part of an entry's name after its last folder separator (either kind), or "" when that is no file name.
std::string LastSegment(const std::string& name) {
    // Folders inside the archive are flattened: "pack/en\levels.json" and "../levels.json" both
    // give "levels.json", while "pack/" gives "". A name therefore cannot lead out of the folder
    // it is joined to.
    size_t cut = name.find_last_of("/\\");
    std::string segment = cut == std::string::npos ? name : name.substr(cut + 1);
    if (segment.empty() || segment == "." || segment == "..") {
        return {};
    }
    return segment;
}

// Ignores case for ASCII letters only, so "us" matches "US"; other bytes must be identical. Two
// empty codes count as equal.
bool SameCountry(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The text the level manager would read for `name` after the swap: the staged file, else the one in use.
// Empty when neither exists (the built-in content, known to play).
std::optional<std::string> ContentAfterSwap(const std::filesystem::path& staging,
                                            const std::filesystem::path& data, const char* name) {
    for (const auto& folder : {staging, data}) {
        if (engine::Files::Exists(folder / name)) {
            return engine::Files::ReadText(folder / name);
        }
    }
    return std::nullopt;
}

// Why the content would not play, or "" when it would.
std::string CheckContent(const std::filesystem::path& staging, const std::filesystem::path& data) {
    std::string error;
    std::optional<Levels> levels;
    if (auto text = ContentAfterSwap(staging, data, LEVELS)) {
        levels = Levels::Parse(*text, error);
        if (!levels) {
            return std::string(LEVELS) + ": " + error;
        }
    }
    // A package may bring only one of the two files. The other is then taken from the data folder,
    // so the check covers the pair that will be in use after the move.
    if (auto text = ContentAfterSwap(staging, data, QUESTIONS)) {
        auto questions = Questions::Parse(*text, error);
        if (!questions) {
            return std::string(QUESTIONS) + ": " + error;
        }
        if (questions->questions.empty()) {
            return std::string(QUESTIONS) + ": no question the match can play";
        }
        // Skipped when levels.json is in neither folder. Otherwise one question for one listed
        // country is enough: a package holding only "FR" questions is refused while the levels in
        // use list just "US" and "DE".
        if (levels) {
            bool anyPlayable =
                std::any_of(levels->levels.begin(), levels->levels.end(), [&](const Level& level) {
                    return std::any_of(
                        questions->questions.begin(), questions->questions.end(),
                        [&](const Question& q) { return SameCountry(q.countryCode, level.countryCode); });
                });
            if (!anyPlayable) {
                return std::string(QUESTIONS) + ": no question for any country of " + LEVELS;
            }
        }
    }
    return {};
}

// Works on a copy and leaves integrityFailed as the caller set it, so a damaged archive can still
// be told from refused content.
ContentPackage::Staged Refuse(ContentPackage::Staged staged, const std::string& reason) {
    staged.ok = false;
    staged.reason = reason;
    return staged;
}

} // namespace

// Refusals ahead of the ClearStaging call leave an earlier staged package as it was. Once
// unpacking has begun, each failure removes the staging folder, so a partial set of files is not
// left behind.
ContentPackage::Staged ContentPackage::Stage(const std::vector<uint8_t>& bytes, const std::string& label,
                                             const std::filesystem::path& dataFolder,
                                             const std::string& version, const std::string& localCopy) {
    Staged staged;
    engine::ZipArchive archive;
    if (!archive.OpenBytes(bytes, label)) {
        staged.integrityFailed = true;
        return Refuse(staged, archive.Error());
    }
    const auto& entries = archive.Entries();
    if (entries.empty()) {
        return Refuse(staged, "the package holds no entries");
    }
    if (entries.size() > MAX_ENTRIES) {
        return Refuse(staged, "the package holds " + std::to_string(entries.size()) + " entries, more than " +
                                  std::to_string(MAX_ENTRIES));
    }
    // Stated sizes first: nothing is inflated for a package that says it is too big.
    uint64_t total = 0;
    for (const auto& entry : entries) {
        // Each size is capped at one byte over the limit before it is added. An entry claiming
        // close to 2^64 bytes still pushes the total over the limit, and 256 capped entries add up
        // to about 8 GiB, far from wrapping the 64-bit sum. The total in the message is thus a
        // capped figure.
        total += entry.isDirectory ? 0 : std::min(entry.size, MAX_UNPACKED_BYTES + 1);
    }
    if (total > MAX_UNPACKED_BYTES) {
        return Refuse(staged, "the package would unpack to " + std::to_string(total) + " bytes, more than " +
                                  std::to_string(MAX_UNPACKED_BYTES));
    }
    if (!archive.TestIntegrity(MAX_UNPACKED_BYTES)) {
        staged.integrityFailed = true;
        return Refuse(staged, archive.Error());
    }

    const std::filesystem::path staging = dataFolder / STAGING_FOLDER;
    // Drops leftovers of an earlier attempt, its manifest included. Otherwise the folder would
    // count as ready while new files are still being written, and old files could pass for part of
    // this package.
    ClearStaging(dataFolder);
    if (!engine::Files::CreateFolders(staging)) {
        return Refuse(staged, "cannot create '" + staging.string() + "'");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry.isDirectory || entry.name.find("DS_Store") != std::string::npos) {
            continue;
        }
        std::string name = LastSegment(entry.name);
        // The manifest's name is barred because an entry called "ready.json" would mark the folder
        // ready before the content is checked.
        bool reserved = name == localCopy || name == MANIFEST ||
                        std::find(RESERVED_NAMES.begin(), RESERVED_NAMES.end(), name) != RESERVED_NAMES.end();
        std::error_code ec;
        // A name that is already a folder in the data folder is skipped too, since a file cannot
        // be moved over a folder. The error code overload keeps a failed lookup from throwing; a
        // missing path simply gives false.
        if (name.empty() || reserved || std::filesystem::is_directory(dataFolder / name, ec)) {
            engine::Log::Warning("Skipping zip file entry '" + entry.name + "': not a content file name.");
            continue;
        }
        engine::Log::Info("Unpacking zip file entry: " + entry.name);
        auto data = archive.Read(i, MAX_UNPACKED_BYTES);
        if (!data) {
            ClearStaging(dataFolder);
            return Refuse(staged, archive.Error());
        }
        if (!engine::Files::WriteBytesAtomic(staging / name, *data)) {
            ClearStaging(dataFolder);
            return Refuse(staged, "cannot write '" + name + "'");
        }
        // Flattening can give two entries the same name, such as "a/levels.json" and
        // "b/levels.json". The later one overwrites the staged file, and the name is listed once.
        if (std::find(staged.files.begin(), staged.files.end(), name) == staged.files.end()) {
            staged.files.push_back(name);
        }
    }
    if (staged.files.empty()) {
        ClearStaging(dataFolder);
        return Refuse(staged, "the package holds no content file");
    }
    if (std::string problem = CheckContent(staging, dataFolder); !problem.empty()) {
        ClearStaging(dataFolder);
        return Refuse(staged, "the content would not play (" + problem + ")");
    }
    // Must stay the last write: from here on IsReady reports the package as ready, so the files
    // have to be complete and checked by now.
    nlohmann::json manifest = {{"version", version}, {"files", staged.files}};
    if (!engine::Files::WriteTextAtomic(staging / MANIFEST, manifest.dump())) {
        ClearStaging(dataFolder);
        return Refuse(staged, "cannot mark the staged package ready");
    }
    staged.ok = true;
    return staged;
}

bool ContentPackage::IsReady(const std::filesystem::path& dataFolder) {
    return engine::Files::Exists(dataFolder / STAGING_FOLDER / MANIFEST);
}

// Can be called again after an interruption or a failed move, because the manifest is not touched
// here and files already moved are passed over. After a success the caller stores the version and
// then calls ClearStaging; until then IsReady stays true and another call returns the same
// version.
std::string ContentPackage::MoveStagedIn(const std::filesystem::path& dataFolder) {
    const std::filesystem::path staging = dataFolder / STAGING_FOLDER;
    if (!IsReady(dataFolder)) {
        return {};
    }
    auto text = engine::Files::ReadText(staging / MANIFEST);
    // Parsing with exceptions off gives a discarded value for bad JSON. That value, like the null
    // used for an unreadable file, is not an object and fails the next test.
    nlohmann::json manifest = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!manifest.is_object() || !manifest.contains("version") || !manifest["version"].is_string() ||
        !manifest.contains("files") || !manifest["files"].is_array()) {
        engine::Log::Error("Failed to read '" + (staging / MANIFEST).string() + "': not a package manifest.");
        ClearStaging(dataFolder);
        return {};
    }
    // One failed move does not end the loop: the remaining files are still tried, and the next
    // call has only the failed ones left.
    bool moved = true;
    for (const auto& file : manifest["files"]) {
        // Names from the manifest are reduced to a bare file name again, so both paths below stay
        // directly inside their folders.
        std::string name = file.is_string() ? LastSegment(file.get<std::string>()) : std::string();
        if (name.empty()) {
            continue;
        }
        // A file already gone from the staging folder was moved before a kill.
        if (engine::Files::Exists(staging / name) &&
            !engine::Files::Move(staging / name, dataFolder / name)) {
            moved = false;
        }
    }
    if (!moved) {
        engine::Log::Error("Failed to move the content package into '" + dataFolder.string() +
                           "'; the next start tries again.");
        return {};
    }
    return manifest["version"].get<std::string>();
}

// A folder that does not exist is no error for remove_all, so this can be called when nothing is
// staged. A real failure is only logged, and the caller is not told.
void ContentPackage::ClearStaging(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder / STAGING_FOLDER, ec);
    if (ec) {
        engine::Log::Error("Failed to remove '" + (dataFolder / STAGING_FOLDER).string() +
                           "': " + ec.message() + ".");
    }
}

} // namespace game
