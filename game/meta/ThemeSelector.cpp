/*
 * Gives the stored theme's picture the current sprite and the others the locked one, taking theme
 * 0 when there is no save record, and passes a choice on to OldMapController::ChangeTheme.
 */
#include "game/meta/ThemeSelector.h"

#include "engine/ui/UiImage.h"
#include "game/core/GameManager.h"
#include "game/meta/OldMapController.h"

namespace game {

void ThemeSelector::OnCreate() {
    int stored = GameManager::HasGameData() ? GameManager::GameData().CurrentTheme : 0;
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        if (images[i]) {
            images[i]->SetSprite(i == stored ? currentThemeSprite : lockedThemeSprite);
        }
    }
}

void ThemeSelector::SetCurrentTheme(int theme) {
    if (_oldMapController) {
        _oldMapController->ChangeTheme(theme);
    }
}

} // namespace game
