/*
 * Pushes the selected index to the strip: panels switch at once, highlights and icons fade.
 * OnTabClick stores the index and UpdateView applies it to every tab.
 */
#include "game/ui/TabController.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

void FadeTo(const std::vector<engine::Handle<engine::Graphic>>& list, size_t index, float alpha,
            float duration) {
    // The image lists may be shorter than `tabs` or hold empty handles; such entries are skipped.
    if (index < list.size() && list[index]) {
        // Kills running tweens first, so two fades never fight over one alpha.
        engine::TweenManager::Current().KillAll(list[index].Get());
        engine::UiTweens::Alpha(*list[index], alpha, duration);
    }
}

} // namespace

void TabController::OnTabClick(int value) {
    onTabChange.Invoke(value);
    tab = value;
    UpdateView();
}

void TabController::UpdateView() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        bool selected = static_cast<int>(i) == tab;
        if (tabs[i]) {
            tabs[i]->SetAlpha(selected ? 1.0f : 0.0f);
            tabs[i]->SetInteractable(selected);
            tabs[i]->SetBlocksRaycasts(selected);
        }
        FadeTo(tabActiveImages, i, selected ? 1.0f : 0.0f, HIGHLIGHT_FADE);
        FadeTo(tabIcons, i, selected ? 1.0f : DIMMED_ICON, ICON_FADE);
    }
}

} // namespace game
