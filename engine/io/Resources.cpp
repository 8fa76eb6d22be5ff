/*
 * Loads assets by type and relative path and shares them through the current world's cache.
 * Normalize gives each path the one spelling used as cache key and for the file search; LoadErased
 * then goes from the cache to the registered loader, the file and back to the cache. The loaders
 * sit in one process-wide registry, whose mutex is not held while a loader runs. A load under a
 * given folder skips the cache, so its result is shared only once KeepErased puts it into a world.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/ResourceCache.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// The loaders: code registered once per process, read from any thread.
struct Registry {
    struct Entry {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string&)> load;
        ResourceCache::InUse inUse;
    };
    std::mutex mutex;
    std::unordered_map<std::type_index, Entry> loaders;
};

Registry& State() {
    // Built on the first call, so loaders can be registered from static initialisers in other
    // files, whatever their order.
    static Registry registry;
    return registry;
}

// The current world's cache, without making one for a mere look-up.
ResourceCache* CurrentCache(bool make) {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    World& world = World::Current();
    return make ? &world.Service<ResourceCache>() : world.FindService<ResourceCache>();
}

std::string Dotted(std::string_view extension) {
    // Both "json" and ".json" give ".json"; an empty extension stays empty and leaves the file
    // name as it is.
    if (extension.empty() || extension.front() == '.') {
        return std::string(extension);
    }
    return "." + std::string(extension);
}

bool IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

void LogFailure(std::string_view operation, std::string_view path, std::string_view reason) {
    Log::Error("Failed to " + std::string(operation) + " '" + std::string(path) +
               "': " + std::string(reason) + ".");
}

} // namespace

// Splits at each '/' and joins the parts again without the empty ones and ".": "ui//./menu/"
// becomes "ui/menu", so both spellings share one cache entry. A refused path is logged under
// `operation`; one with no parts left, such as "" or ".", gives an empty result without a log
// line.
std::optional<std::string> Resources::Normalize(std::string_view path, std::string_view operation) {
    // Joining an absolute path to a folder drops the folder, so such a path would be looked up
    // outside the assets.
    if (!path.empty() && path.front() == '/') {
        LogFailure(operation, path, "resource paths are relative to the assets folder");
        return std::nullopt;
    }
    std::string normal;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        // Refused even where the path would stay inside, as in "a/../b"; a name that merely begins
        // with two dots passes.
        if (part == "..") {
            LogFailure(operation, path, "the path leaves the assets folder");
            return std::nullopt;
        }
        if (part.find('\0') != std::string_view::npos) {
            LogFailure(operation, path, "the path holds a NUL character");
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            if (!normal.empty()) {
                normal += '/';
            }
            normal += part;
        }
        start = end + 1;
    }
    if (normal.empty()) {
        return std::nullopt;
    }
    return normal;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     const std::vector<std::string>& extensions) {
    return FindUnder(Paths::AssetsDir(), path, extensions);
}

std::optional<std::filesystem::path> Resources::FindUnder(const std::filesystem::path& assetsDir,
                                                          std::string_view path,
                                                          const std::vector<std::string>& extensions) {
    auto normal = Normalize(path);
    if (!normal) {
        return std::nullopt;
    }
    std::filesystem::path base = assetsDir / *normal;
    // The path as given wins over one with an extension added; after that the order of the list
    // decides.
    if (IsFile(base)) {
        return base;
    }
    for (const auto& extension : extensions) {
        std::filesystem::path candidate = base;
        // Appended, not replaced: "map.v2" with "json" becomes "map.v2.json".
        candidate += Dotted(extension);
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Tests exactly one name, unlike Find: when an extension is given, a file at the bare path does
// not count.
bool Resources::Exists(std::string_view path, std::string_view extension) {
    auto normal = Normalize(path, "find");
    if (!normal) {
        return false;
    }
    std::filesystem::path file = Paths::AssetsDir() / *normal;
    file += Dotted(extension);
    return IsFile(file);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    static const std::vector<std::string> TEXT_EXTENSIONS = {".json", ".txt"};
    auto file = Find(path, TEXT_EXTENSIONS);
    if (!file) {
        return std::nullopt;
    }
    return Files::ReadText(*file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path, std::string_view extension) {
    auto file = extension.empty() ? Find(path, {}) : Find(path, {std::string(extension)});
    if (!file) {
        return std::nullopt;
    }
    return Files::ReadBytes(*file);
}

void Resources::Register(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader,
                         ErasedInUse inUse) {
    for (auto& extension : extensions) {
        extension = Dotted(extension);
    }
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.loaders[type] = Registry::Entry{std::move(extensions), std::move(loader), std::move(inUse)};
    }
    // Callers that hold such an object keep it; the next load in this world runs the new loader.
    if (ResourceCache* cache = CurrentCache(false)) {
        cache->RemoveType(type); // made by the old loader
    }
}

bool Resources::HasLoader(std::type_index type) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.loaders.count(type) > 0;
}

std::optional<std::filesystem::path> Resources::FindFor(std::type_index type, std::string_view path) {
    std::vector<std::string> extensions;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.loaders.find(type);
        if (it == s.loaders.end()) {
            return std::nullopt;
        }
        extensions = it->second.extensions;
    }
    return Find(path, extensions);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path,
                                            const std::filesystem::path* assetsDir) {
    auto normal = Normalize(path);
    if (!normal) {
        return nullptr;
    }
    // A load under a given folder is a worker's: it must not reach for the world.
    ResourceCache* cache = assetsDir == nullptr ? CurrentCache(true) : nullptr;
    if (cache != nullptr) {
        if (auto cached = cache->Find(type, *normal)) {
            return cached;
        }
    }
    Registry::Entry entry;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.loaders.find(type);
        if (it == s.loaders.end()) {
            LogFailure("load", path, std::string("no loader is registered for ") + type.name());
            return nullptr;
        }
        // A copy, so that the loader runs without the lock: it may load other resources, which
        // lock this mutex again, and one thread cannot lock a std::mutex twice.
        entry = it->second;
    }
    auto file = assetsDir != nullptr ? FindUnder(*assetsDir, *normal, entry.extensions)
                                     : Find(*normal, entry.extensions);
    // A missing file gives null without a log line, unlike a loader that fails. Neither result is
    // cached, so the next call tries again.
    if (!file) {
        return nullptr;
    }
    std::string error;
    std::shared_ptr<void> loaded = entry.load(*file, error);
    if (!loaded) {
        LogFailure("load", path, error.empty() ? "the loader gave no result" : error);
        return nullptr;
    }
    // The loader may have loaded other resources (a model its textures): the cache is looked up again.
    cache = assetsDir == nullptr ? CurrentCache(true) : nullptr;
    // If the same key was cached while the loader ran, Keep returns that object and this one is
    // dropped.
    return cache != nullptr ? cache->Keep(type, *normal, std::move(loaded), std::move(entry.inUse)) : loaded;
}

// Caches an object loaded elsewhere in the given world, which need not be the current one. The
// result may be an earlier object cached under the same key, so go on with what is returned, not
// with what was passed in. A refused path hands the object back uncached.
std::shared_ptr<void> Resources::KeepErased(World& world, std::type_index type, std::string_view path,
                                            std::shared_ptr<void> object) {
    auto normal = Normalize(path, "keep");
    if (!normal || object == nullptr) {
        return object;
    }
    ResourceCache::InUse inUse;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Without a loader the in-use test stays empty, and Trim goes by the reference count
        // alone.
        if (auto it = s.loaders.find(type); it != s.loaders.end()) {
            inUse = it->second.inUse;
        }
    }
    return world.Service<ResourceCache>().Keep(type, *normal, std::move(object), std::move(inUse));
}

void Resources::Unload(std::type_index type, std::string_view path) {
    auto normal = Normalize(path, "unload");
    if (!normal) {
        return;
    }
    if (ResourceCache* cache = CurrentCache(false)) {
        cache->Remove(type, *normal);
    }
}

bool Resources::IsLoaded(std::type_index type, std::string_view path) {
    auto normal = Normalize(path, "look up");
    if (!normal) {
        return false;
    }
    ResourceCache* cache = CurrentCache(false);
    // Contains does not count as a use, so asking here does not carry an entry through a trim.
    return cache != nullptr && cache->Contains(type, *normal);
}

void Resources::ClearCache() {
    // Entries still held outside go too: their holders keep the old object, and a later load makes
    // a second one beside it.
    if (ResourceCache* cache = CurrentCache(false)) {
        cache->Clear();
    }
}

} // namespace engine
