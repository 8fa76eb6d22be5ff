/*
 * Keeps typed values in a sorted map and mirrors them to one JSON file through a WriteQueue.
 * Construction fills the map from the file; the setters go through Put, which enforces the size
 * caps and marks the store dirty. A dirty store is rendered by Text and queued at the end of the
 * frame, or queued and waited for on Save, pause, quit and destruction. The dirty flag covers only
 * changes not yet queued; whether a queued write has landed is for the queue to say.
 */
#include "engine/io/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {
namespace {

// A map-backed document: a file of many keys parses in O(n log n) (an insertion-ordered one is quadratic).
using nlohmann::json;

// The index is that of the Value variant, so the names must keep its order: 0 is int, 1 float, 2
// string. Load compares against the same words, so renaming one makes stored values unreadable.
const char* TypeName(size_t index) {
    static const char* const NAMES[] = {"int", "float", "string"};
    return NAMES[index];
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(Paths::DataDir() / FILE_NAME) {}

SettingsStore::SettingsStore(std::filesystem::path settingsFile) : file(std::move(settingsFile)) {
    // Stays empty without a current world, so a store can also run on its own. Otherwise the
    // captured queue pointer must stay valid for as long as the writer may call it.
    std::function<void()> wake;
    if (World::HasCurrent()) {
        // A finished write has a callback to run: wake a frame loop asleep on a still screen.
        wake = [queue = &World::Current().MainThread()] { queue->Post([] {}); };
    }
    writes = std::make_unique<WriteQueue>(std::move(wake));
    Load();
}

SettingsStore::~SettingsStore() {
    // No callbacks now: their owners may be gone already (the world is being torn down).
    if (dirty) {
        writes->Queue({{file, Text()}});
    }
    writes->Flush();
}

void SettingsStore::Load() {
    Files::RemoveLeftoverTemps(
        file); // an interrupted write: the file itself still holds the last good values
    if (!Files::Exists(file)) {
        return;
    }
    std::error_code ec;
    // Checked before reading, so an oversized file is never pulled into memory. If the size cannot
    // be had, the read below still gets its try.
    if (uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > MAX_FILE_BYTES) {
        SetAside("it holds " + std::to_string(size) + " bytes, more than the limit of " +
                 std::to_string(MAX_FILE_BYTES));
        return;
    }
    auto text = Files::ReadText(file);
    if (!text) {
        return; // logged; the next write replaces what could not be read
    }
    std::string error;
    auto root = Json::Parse<json>(*text, &error);
    if (!root) {
        SetAside(error);
        return;
    }
    auto found = root->find("values");
    if (!root->is_object() || found == root->end() || !found->is_object()) {
        SetAside("it holds no \"values\" object");
        return;
    }
    int bad = 0;
    std::string firstBad;
    for (const auto& [key, entry] : found->items()) {
        std::string type = Json::Get<std::string>(entry, "type", "");
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        bool ok = value != entry.end();
        // Non-negative integers parse as unsigned and negative ones as signed, so each is
        // range-checked in its own type: 3000000000 is over INT_MAX and counts as bad instead of
        // wrapping.
        if (ok && type == "int" && value->is_number_integer()) {
            ok = value->is_number_unsigned() ? value->get<unsigned long long>() <= INT_MAX
                                             : std::in_range<int>(value->get<long long>());
            if (ok) {
                values[key] = value->get<int>();
            }
        } else if (ok && type == "float" && value->is_number()) {
            double number = value->get<double>();
            // 1e39 is finite as a double yet beyond FLT_MAX, about 3.4e38, so it is rejected
            // before the cast.
            ok = std::isfinite(number) && std::fabs(number) <= FLT_MAX;
            if (ok) {
                values[key] = static_cast<float>(number);
            }
        } else if (ok && type == "string" && value->is_string()) {
            ok = value->get_ref<const std::string&>().size() <= MAX_VALUE_BYTES;
            if (ok) {
                values[key] = value->get<std::string>();
            }
        } else {
            ok = false;
        }
        if (!ok && bad++ == 0) {
            firstBad = key;
        }
        if (ok) {
            storedBytes += StoredSize(key, values.find(key)->second);
        }
    }
    if (bad > 0) {
        SetAside(std::to_string(bad) + " value(s) could not be read, the first \"" + firstBad + "\"");
        dirty = !values.empty(); // write back what was readable
    }
}

void SettingsStore::SetAside(const std::string& reason) {
    Log::Error("Failed to read settings '" + file.string() + "': " + reason + ".");
    std::filesystem::path aside;
    // Takes the first unused number, so earlier damaged copies are kept: with .bad-1 present, the
    // file becomes .bad-2.
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".bad-" + std::to_string(n);
        if (!Files::Exists(aside)) {
            break;
        }
    }
    if (Files::Move(file, aside)) {
        Log::Warning("Kept the damaged settings file as '" + aside.string() + "'.");
    }
}

template <class T> const T* SettingsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it != values.end() ? std::get_if<T>(&it->second) : nullptr;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(fallback);
}

// A number counts as a flat 16 bytes: "playtime" with an int is 8 + 16 = 24, while "name" with
// "Bob" is 4 + 3 = 7. Whatever changes the map must use this same measure, or storedBytes drifts.
size_t SettingsStore::StoredSize(std::string_view key, const Value& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return key.size() + (text != nullptr ? text->size() : 16);
}

void SettingsStore::Put(std::string_view key, Value value) {
    auto it = values.find(key);
    size_t size = StoredSize(key, value);
    size_t old = it != values.end() ? StoredSize(key, it->second) : 0;
    if (size - key.size() > MAX_VALUE_BYTES) {
        Log::Error("Failed to store setting '" + std::string(key.substr(0, 64)) + "': its value of " +
                   std::to_string(size - key.size()) + " bytes is over the limit of " +
                   std::to_string(MAX_VALUE_BYTES) + "; it keeps its old value.");
        return;
    }
    // The old entry is taken off first, so a replacement is charged only the difference: with 100
    // bytes stored, going from 7 to 9 gives 100 - 7 + 9 = 102.
    if (storedBytes - old + size > MAX_FILE_BYTES) {
        Log::Error("Failed to store setting '" + std::string(key.substr(0, 64)) +
                   "': the settings would grow past " + std::to_string(MAX_FILE_BYTES) +
                   " bytes; it keeps its old value.");
        return;
    }
    if (it != values.end()) {
        // Variants holding different types never compare equal, so 3 as a float still replaces 3
        // as an int.
        if (it->second == value) {
            return; // unchanged: nothing to write
        }
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    storedBytes = storedBytes - old + size;
    dirty = true;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        // Must come before the erase, which invalidates the iterator the size is measured through.
        storedBytes -= StoredSize(it->first, it->second);
        values.erase(it);
        dirty = true;
    }
}

void SettingsStore::DeleteAll() {
    // An existing file counts even with nothing in memory, so its contents get replaced by an
    // empty set of values.
    if (!values.empty() || Files::Exists(file)) {
        values.clear();
        storedBytes = 0;
        dirty = true;
    }
}

std::string SettingsStore::Text() const {
    json stored = json::object();
    for (const auto& [key, value] : values) {
        json entry = {{"type", TypeName(value.index())}};
        std::visit([&](const auto& v) { entry["value"] = v; }, value);
        auto& object = stored.get_ref<json::object_t&>();
        object.emplace_hint(object.end(), key, std::move(entry)); // keys come sorted, as the map keeps them
    }
    json root = {{"format", FORMAT}, {"values", std::move(stored)}};
    return Json::Dump(root, 2);
}

void SettingsStore::QueueWithValues(std::vector<WriteQueue::Write> before, WriteQueue::Done done) {
    before.push_back({file, Text()});
    // Cleared on queueing, not on landing: the queue holds on to a failed write, and a later
    // change sets the flag again for a newer text.
    dirty = false;
    writes->Queue(std::move(before), std::move(done));
}

bool SettingsStore::Save() {
    if (dirty) {
        QueueWithValues({});
    }
    bool landed = writes->Flush();
    // Flush runs no callbacks, so they are delivered here; a setting changed by one of them waits
    // for the next write.
    writes->Deliver();
    return landed;
}

void SettingsStore::Tick(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    // Comes before the dirty check, so settings changed by a callback are queued in this same
    // frame.
    writes->Deliver();
    if (dirty) {
        QueueWithValues({});
    }
}

void SettingsStore::OnPause(bool paused) {
    if (paused) {
        Save(); // the app may be stopped in the background without a word
    }
}

void SettingsStore::OnQuit() {
    Save();
}

} // namespace engine
