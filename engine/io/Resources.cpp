#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct Registry {
    struct Entry {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string&)> load;
    };
    std::mutex mutex;
    std::unordered_map<std::type_index, Entry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

Registry& State() {
    static Registry registry;
    return registry;
}

std::string Dotted(std::string_view extension) {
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

std::optional<std::string> Resources::Normalize(std::string_view path, std::string_view operation) {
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
    if (IsFile(base)) {
        return base;
    }
    for (const auto& extension : extensions) {
        std::filesystem::path candidate = base;
        candidate += Dotted(extension);
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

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

void Resources::Register(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
    for (auto& extension : extensions) {
        extension = Dotted(extension);
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.loaders[type] = Registry::Entry{std::move(extensions), std::move(loader)};
    std::erase_if(s.cache,
                  [&](const auto& item) { return item.first.first == type; }); // made by the old loader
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
    auto& s = State();
    Registry::Entry entry;
    {
        std::lock_guard lock(s.mutex);
        auto cached = s.cache.find({type, *normal});
        if (cached != s.cache.end()) {
            return cached->second;
        }
        auto it = s.loaders.find(type);
        if (it == s.loaders.end()) {
            LogFailure("load", path, std::string("no loader is registered for ") + type.name());
            return nullptr;
        }
        entry = it->second;
    }
    auto file = assetsDir != nullptr ? FindUnder(*assetsDir, *normal, entry.extensions)
                                     : Find(*normal, entry.extensions);
    if (!file) {
        return nullptr;
    }
    // The loader runs unlocked: it may be slow, and it may load other resources (a model its textures).
    std::string error;
    std::shared_ptr<void> loaded = entry.load(*file, error);
    if (!loaded) {
        LogFailure("load", path, error.empty() ? "the loader gave no result" : error);
        return nullptr;
    }
    std::lock_guard lock(s.mutex);
    auto [it, added] = s.cache.emplace(std::make_pair(type, *normal), loaded);
    return it->second; // a parallel load of the same resource may have won: everyone shares its copy
}

void Resources::Unload(std::type_index type, std::string_view path) {
    auto normal = Normalize(path, "unload");
    if (!normal) {
        return;
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.cache.erase({type, *normal});
}

bool Resources::IsLoaded(std::type_index type, std::string_view path) {
    auto normal = Normalize(path, "look up");
    if (!normal) {
        return false;
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto cached = s.cache.find({type, *normal});
    return cached != s.cache.end() && cached->second != nullptr;
}

void Resources::ClearCache() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
}

} // namespace engine
