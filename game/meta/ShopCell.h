// One cell of the shop's grids: the item's picture, its selection frame, and an unlock button with the price
// in gems (or the "n/2" count of watched videos) while the item is locked. A tap on the cell previews or
// selects the item; a tap on the unlock button buys it. The cell's objects are made by the Shop scene's
// builder; the cell holds handles only and calls back into the ShopController that initialised it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/ShopItem.h"

namespace engine {
class Button;
class Label;
class UiImage;
} // namespace engine

namespace game {

class ShopController;

class ShopCell : public engine::Component {
public:
    engine::Handle<engine::Label> label;
    engine::Handle<engine::UiImage> previewImage;
    engine::Handle<engine::UiImage> selectedImage;
    engine::Handle<engine::UiImage> buttonIcon;
    engine::Handle<engine::Button> selfButton;
    engine::Handle<engine::Button> button;
    ShopItem item;
    int price = 0;

    // A Gems item.
    void Initialize(const ShopItem& item, ShopController* instance, int tab, int index, bool isUnlocked);
    // An Ads item: the label counts the videos watched, clamped to 0..2.
    void Initialize(const ShopItem& item, int adsWatched, ShopController* instance, int tab, int index,
                    bool isUnlocked);
    void UpdateView(bool isUnlocked, bool isSelected, int adsWatched);

private:
    void Bind(const ShopItem& item, ShopController* instance, int tab, int index, bool isUnlocked);
};

} // namespace game
