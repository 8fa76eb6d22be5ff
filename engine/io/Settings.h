// The game's way to the key-value settings store of the current world: small values that outlive a run
// (player choices, counters, the save file's digest). Typed reads with defaults; see SettingsStore for when
// values reach the disk. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class Settings {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes pending changes now instead of at the end of the frame.
    static bool Save();

    // The current world's store (created and loaded on first use).
    static SettingsStore& Store();
};

} // namespace engine
