/*
 * Turns the shop catalogue JSON into typed item lists and keeps one parsed copy for the whole
 * program. Load reads the resource text and hands it to Parse, which runs ParseItems on the two
 * lists and accepts the catalogue only if both succeed.
 */
#include "game/meta/ShopData.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// One bad entry fails the whole list, because leaving it out would shift the index of every item
// after it.
template <class Item>
bool ParseItems(const nlohmann::json& list, std::vector<Item>& out, std::string& error) {
    if (!list.is_array()) {
        error = "item list is not an array";
        return false;
    }
    for (const auto& entry : list) {
        const int index = static_cast<int>(out.size());
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            error = "an item has no name";
            return false;
        }
        Item item;
        item.name = entry["name"].get<std::string>();
        item.previewSprite = engine::Json::Get(entry, "previewSprite", std::string());
        int method = engine::Json::Get(entry, "unlockMethod", 0);
        // A missing method, or a number other than 1, means gems.
        item.unlockMethod = method == 1 ? UnlockMethod::Ads : UnlockMethod::Gems;
        // A gem item the asset prices wrongly (no price, or below 0) costs what the pricing rule gives its
        // place, rather than being free or paying the player.
        item.price = engine::Json::Get(entry, "price", -1);
        if (item.price < 0) {
            if (item.unlockMethod == UnlockMethod::Gems) {
                engine::Log::Warning("ShopData: '" + item.name + "' has no price; it costs " +
                                     std::to_string(ShopData::GetPrice(index)) + " gems.");
            }
            // The third entry, index 2, would cost 900 + 200 = 1100 gems; a video item without a
            // price gets 0.
            item.price = item.unlockMethod == UnlockMethod::Gems ? ShopData::GetPrice(index) : 0;
        }
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

std::optional<ShopData> ShopData::Parse(const std::string& text) {
    // With exceptions off, broken text gives a discarded value, which is not an object and so ends
    // at the log line below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string error = "not a JSON object";
    ShopData data;
    if (j.is_object() &&
        ParseItems(j.contains("modelItems") ? j["modelItems"] : nlohmann::json(), data.modelItems, error) &&
        ParseItems(j.contains("hatItems") ? j["hatItems"] : nlohmann::json(), data.hatItems, error)) {
        return data;
    }
    engine::Log::Error("Failed to parse 'ShopData': " + error + ".");
    return std::nullopt;
}

// A failed load is not remembered, so the next call tries again.
const ShopData* ShopData::Load() {
    static std::optional<ShopData> cached;
    if (!cached) {
        if (auto text = engine::Resources::LoadText("ShopData")) {
            cached = Parse(*text);
        } else {
            engine::Log::Error("Failed to load 'ShopData': resource not found.");
        }
    }
    return cached ? &*cached : nullptr;
}

} // namespace game
