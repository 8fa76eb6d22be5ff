// Resources: everything shipped with the game, found by a path under the assets folder without its extension
// ("LocalLevels/levels" is <assets>/LocalLevels/levels.json). Text and bytes are read directly; other kinds
// (textures, models, sounds, data assets) register a typed loader once per process, and Load<T>(path) then
// finds the file, runs the loader and keeps the result in the current world's ResourceCache, so every caller
// in the world shares one copy; the cache lets go of what no scene uses any more after scene switches (see
// ResourceCache). Without a world a load is simply not cached.
//
// Paths are always relative to the assets folder and use '/'; a path that would leave the folder ("..", an
// absolute path) is refused and logged. A missing resource is not an error here (the caller knows whether it
// must exist): lookups return empty without logging. Read and loader failures are logged as
// "Failed to load '<path>': <reason>.". The loader table is safe from any thread; the cache is the world's,
// main thread only: a worker loads with LoadUnder (never cached) and the main thread hands its results to
// the world with Keep.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class World;

class Resources {
public:
    // The file a path names: the exact name when it is a file, else the name with each extension in turn.
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     const std::vector<std::string>& extensions);
    // The same under a given assets folder: for worker threads, which must not ask the world for its folder.
    static std::optional<std::filesystem::path> FindUnder(const std::filesystem::path& assetsDir,
                                                          std::string_view path,
                                                          const std::vector<std::string>& extensions);
    // Whether the resource exists with this extension (or as named when the extension is empty).
    static bool Exists(std::string_view path, std::string_view extension = {});
    // Text from "<path>.json", else "<path>.txt" (or the exact file name when it has its extension).
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                         std::string_view extension = {});

    // A loader turns the found file into a T, or returns null and says why in `error`.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string& error)>;

    // Whether something beyond the cache still holds a part of a T (its meshes, say), for trimming; without
    // one a T is in use while anyone but the cache holds it.
    template <class T> using InUse = std::function<bool(const T& object)>;

    // Registers (or replaces) the loader of T and the file extensions it reads, tried in order.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader, InUse<T> inUse = {});
    template <class T> static bool HasLoader() { return HasLoader(typeid(T)); }
    template <class T> static bool Exists(std::string_view path) {
        return FindFor(typeid(T), path).has_value();
    }
    // The cached T at `path`, loaded on first use; null when missing, refused or not loadable.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, nullptr));
    }
    // A fresh T from under the given assets folder (Paths::AssetsDir(), read on the main thread), never
    // cached and touching no world: for worker threads. Hand the result to the world with Keep.
    template <class T>
    static std::shared_ptr<T> LoadUnder(const std::filesystem::path& assetsDir, std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, &assetsDir));
    }
    // Puts `object` into `world`'s cache at `path` unless one is there already; returns the one cached
    // (`object` itself when the path is refused). Main thread.
    template <class T>
    static std::shared_ptr<T> Keep(World& world, std::string_view path, std::shared_ptr<T> object) {
        return std::static_pointer_cast<T>(KeepErased(world, typeid(T), path, std::move(object)));
    }
    // Whether the T at `path` is in the current world's cache (loaded and kept), without loading it.
    template <class T> static bool IsLoaded(std::string_view path) { return IsLoaded(typeid(T), path); }
    template <class T> static void Unload(std::string_view path) { Unload(typeid(T), path); }
    static void ClearCache();

    // "Folder/name" with "." and empty parts dropped, or empty when the path is refused (logged as
    // `operation`).
    static std::optional<std::string> Normalize(std::string_view path, std::string_view operation = "load");

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string&)>;
    using ErasedInUse = std::function<bool(const void*)>;
    static void Register(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader,
                         ErasedInUse inUse);
    static std::shared_ptr<void> KeepErased(World& world, std::type_index type, std::string_view path,
                                            std::shared_ptr<void> object);
    static bool HasLoader(std::type_index type);
    static std::optional<std::filesystem::path> FindFor(std::type_index type, std::string_view path);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path,
                                            const std::filesystem::path* assetsDir);
    static void Unload(std::type_index type, std::string_view path);
    static bool IsLoaded(std::type_index type, std::string_view path);
};

template <class T>
void Resources::RegisterLoader(std::vector<std::string> extensions, Loader<T> loader, InUse<T> inUse) {
    ErasedInUse erasedInUse;
    if (inUse) {
        erasedInUse = [inUse = std::move(inUse)](const void* object) {
            return inUse(*static_cast<const T*>(object));
        };
    }
    Register(
        typeid(T), std::move(extensions),
        [loader = std::move(loader)](const std::filesystem::path& file, std::string& error) {
            return std::static_pointer_cast<void>(loader(file, error));
        },
        std::move(erasedInUse));
}

} // namespace engine
