// The key-value settings store of one world: int, float and string values by key, kept in memory and stored
// as JSON in <data>/settings.json. Each value carries its type in the file, so an int read back is still an
// int.
//
// Changes are written atomically at the end of a frame that made them, on the store's write queue
// (WriteQueue: a background thread, in order), so a frame never waits for the disk. Save(), going to the
// background, quitting and the store's end wait until everything queued has landed. A write that fails is
// logged and holds back the writes after it; it is retried at the next change, pause, quit or Save(), not
// every frame.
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
#include "engine/io/WriteQueue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // Writes pending changes now and waits for the queue; true when the file holds every value afterwards.
    bool Save();
    // Changes not written, or writes not landed yet.
    bool HasUnsavedChanges() const { return dirty || writes->Pending(); }
    const std::filesystem::path& File() const { return file; }
    // The file's content with the values as they stand.
    std::string Text() const;
    // Queues `before`, then this file with the values as they stand (they count as saved then), on the
    // store's queue: for files that must reach the disk in step with a value here (the save record and its
    // digest). `done` runs on the main thread, from the store's end-of-frame tick or Save().
    void QueueWithValues(std::vector<WriteQueue::Write> before, WriteQueue::Done done = {});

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
    std::unique_ptr<WriteQueue> writes;
};

} // namespace engine
