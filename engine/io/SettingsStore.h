// The key-value settings store of one world: int, float and string values by key, kept in memory and stored
// as JSON in <data>/settings.json. Each value carries its type in the file, so an int read back is still an
// int.
//
// Changes are written atomically (Files::WriteTextAtomic) at the end of a frame that made them, when the app
// goes to the background, on quit, on Save() and when the store is destroyed. A write that fails is logged
// and retried at the next change, pause, quit or Save(), not every frame.
//
// A damaged file (not JSON, or not in the form below) is logged and moved aside as settings.json.bad-<n>; the
// values that could still be read are kept and everything else starts from its default. Nothing here throws.
//
//   {"format": 1, "values": {"playtime": {"type": "int", "value": 3}, "name": {"type": "string", ...}}}
//
// Sizes are capped, so one runaway value cannot make every boot slow or exhaust memory: a value over
// MAX_VALUE_BYTES, or one that would take the stored values past MAX_FILE_BYTES, is refused with a log line
// (the old value stays); a file over MAX_FILE_BYTES is set aside unread, and a value over the cap in a file
// is set aside like a damaged one. Lookups and loading are O(log n) per key.
//
// Main thread only. The World owns the store (World::Service<SettingsStore>()); the game uses the Settings
// facade.
#pragma once

#include "engine/core/WorldService.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore : public WorldService {
public:
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr int FORMAT = 1;
    static constexpr size_t MAX_VALUE_BYTES = 256 * 1024;
    static constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // Loads <data>/settings.json.
    SettingsStore();
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore() override;

    // A value of another type under the key reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes now; true when the file holds every value afterwards.
    bool Save();
    bool HasUnsavedChanges() const { return dirty; }
    const std::filesystem::path& File() const { return file; }

    void Tick(FramePhase phase) override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void SetAside(const std::string& reason);
    void Put(std::string_view key, Value value);
    static size_t StoredSize(std::string_view key, const Value& value);
    template <class T> const T* Find(std::string_view key) const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    size_t storedBytes = 0; // keys and values, about what the file holds beyond its framing
    bool dirty = false;
    bool lastWriteFailed = false; // hold end-of-frame retries until something changes again
};

} // namespace engine
