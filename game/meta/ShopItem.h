// One catalogue entry: its resource name ("Characters/" + name or "Hats/" + name), its shop picture (a
// picture resource path), its price in gems and how it unlocks. ModelItem and HatItem are the two kinds; they
// add nothing but keep the two lists from being mixed up.
#pragma once

#include "game/meta/UnlockMethod.h"

#include <string>

namespace game {

struct ShopItem {
    std::string name;
    std::string previewSprite;
    int price = 0;
    UnlockMethod unlockMethod = UnlockMethod::Gems;
};

struct ModelItem : ShopItem {};
struct HatItem : ShopItem {};

} // namespace game
