/*
 * Forwards each static settings call to the store of whichever world is current at that moment.
 */
#include "engine/io/Settings.h"

#include "engine/core/World.h"
#include "engine/io/SettingsStore.h"

namespace engine {

// The store is looked up afresh on every call, so a change of current world takes effect at once;
// keep no returned reference beyond the life of its world.
SettingsStore& Settings::Store() {
    return World::Current().Service<SettingsStore>();
}

int Settings::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float Settings::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void Settings::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void Settings::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void Settings::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Settings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Settings::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Settings::DeleteAll() {
    Store().DeleteAll();
}
// False means a write still failed; it stays queued for another try.
bool Settings::Save() {
    return Store().Save();
}

} // namespace engine
