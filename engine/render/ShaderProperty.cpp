/*
 * Hands out integer ids for property names from one table behind a mutex, where a name's id is its
 * index in the list of names and entries are not removed.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names; // stable references
};

Table& T() {
    // Built on first use, so an Id call made during another file's static initialisation still
    // finds a ready table.
    static Table table;
    return table;
}

} // namespace

int ShaderProperty::Id(std::string_view name) {
    Table& table = T();
    std::lock_guard lock(table.mutex);
    auto it = table.ids.find(std::string(name));
    if (it != table.ids.end()) {
        return it->second;
    }
    // Taken before the name is appended, so the id equals the index the name gets: with five names
    // stored, the new one is 5.
    int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string& ShaderProperty::Name(int id) {
    static const std::string none;
    Table& table = T();
    std::lock_guard lock(table.mutex);
    return id >= 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)]
                                                                   : none;
}

int ShaderProperty::Count() {
    Table& table = T();
    std::lock_guard lock(table.mutex);
    return static_cast<int>(table.names.size());
}

int ShaderProperty::Color() {
    // Numbered at the first call, so the value depends on what was interned earlier and should not
    // be stored between runs.
    static const int id = Id("_Color");
    return id;
}

int ShaderProperty::MainTex() {
    static const int id = Id("_MainTex");
    return id;
}

int ShaderProperty::OutlineWidth() {
    static const int id = Id("_OtlWidth");
    return id;
}

int ShaderProperty::OutlineColor() {
    static const int id = Id("_OtlColor");
    return id;
}

int ShaderProperty::Emission() {
    static const int id = Id("_Emission");
    return id;
}

} // namespace engine
