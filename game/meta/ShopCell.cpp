/*
 * Fills one shop cell and passes its taps on. Both Initialize overloads go through Bind, which
 * stores the item and price and wires the two buttons, and then set the label of a locked cell.
 * Later changes come through UpdateView, which animates the selection frame and either hides the
 * unlock button or refreshes its label.
 */
#include "game/meta/ShopCell.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiTweens.h"
#include "game/meta/ShopController.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

std::string AdsCount(int watched) {
    return std::to_string(watched) + "/2";
}

} // namespace

// Meant to run once per cell, as each call registers another pair of click listeners. They capture
// the controller as a handle and test it at the tap. The last argument tells HandleItemClick
// whether the tap asks for a preview (true, from the cell) or for the unlock (false, from its
// button).
void ShopCell::Bind(const ShopItem& source, ShopController* instance, int tab, int index, bool isUnlocked) {
    item = source;
    price = source.price;
    if (previewImage) {
        previewImage->SetSprite(engine::UiSprites::Load(source.previewSprite));
    }
    engine::Handle<ShopController> shop(instance);
    UnlockMethod method = source.unlockMethod;
    if (button) {
        button->AddClickListener([shop, tab, index, method] {
            if (shop) {
                shop->HandleItemClick(tab, index, method, false);
            }
        });
    }
    if (selfButton) {
        selfButton->AddClickListener([shop, tab, index, method] {
            if (shop) {
                shop->HandleItemClick(tab, index, method, true);
            }
        });
    }
    if (isUnlocked && button) {
        button->Owner().SetActive(false);
    }
}

void ShopCell::Initialize(const ShopItem& source, ShopController* instance, int tab, int index,
                          bool isUnlocked) {
    Bind(source, instance, tab, index, isUnlocked);
    if (!isUnlocked && label) {
        label->SetText(std::to_string(price));
    }
}

void ShopCell::Initialize(const ShopItem& source, int adsWatched, ShopController* instance, int tab,
                          int index, bool isUnlocked) {
    Bind(source, instance, tab, index, isUnlocked);
    if (buttonIcon && instance != nullptr && !instance->videoSprite.empty()) {
        buttonIcon->SetSprite(engine::UiSprites::Load(instance->videoSprite));
    }
    if (!isUnlocked && label) {
        label->SetText(AdsCount(std::clamp(adsWatched, 0, 2)));
    }
}

void ShopCell::UpdateView(bool isUnlocked, bool isSelected, int adsWatched) {
    auto& tweens = engine::TweenManager::Current();
    if (selectedImage) {
        // Running fade and scale tweens are completed first, so quick changes of selection start
        // from an end state and do not leave two tweens driving one value.
        tweens.CompleteAll(static_cast<engine::Object*>(selectedImage.Get()));
        tweens.CompleteAll(&selectedImage->GetTransform());
        engine::Transform& frame = selectedImage->GetTransform();
        if (isSelected) {
            engine::UiTweens::Alpha(*selectedImage, 1.0f, 0.4f);
            tweens.Scale(frame, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
        } else {
            engine::UiTweens::Alpha(*selectedImage, 0.0f, 0.4f);
            tweens.Scale(frame, 0.0f, 0.75f).SetEase(engine::Ease::OutBack);
        }
    }
    if (isUnlocked) {
        if (button) {
            button->Owner().SetActive(false);
        }
    } else if (label) {
        // A Gems item shows its price again, while an Ads item after one video shows 1/2.
        label->SetText(item.unlockMethod == UnlockMethod::Gems ? std::to_string(price)
                                                               : AdsCount(adsWatched));
    }
}

} // namespace game
