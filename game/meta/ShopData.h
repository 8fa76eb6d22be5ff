// The shop catalogue, loaded from the resource "ShopData": every character model and every hat, in index
// order. The index of an entry is the item's identity in the save record; hat 0 stands for no hat.
#pragma once

#include "game/meta/ShopItem.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ShopData {
public:
    std::vector<ModelItem> modelItems;
    std::vector<HatItem> hatItems;

    // The authoring price rule: 900 + 100 x index.
    static int GetPrice(int index) { return 900 + 100 * index; }

    // Parses the catalogue JSON; nothing (and a log line) when it is malformed.
    static std::optional<ShopData> Parse(const std::string& text);
    // Loads and parses the resource "ShopData" (cached after the first success).
    static const ShopData* Load();
};

} // namespace game
