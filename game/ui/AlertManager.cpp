/*
 * Fills the one dialog's texts and pictures, then opens it through ShowModal. Both ShowAlert forms
 * set canDismiss before that call, because ShowModal derives the close button's visibility from
 * it. The widgets are reused, so each form also hides the picture the other may have left.
 */
#include "game/ui/AlertManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BasicModal.h"

namespace game {

void AlertManager::ShowAlert(const std::string& title, const std::string& message, bool loading) {
    canDismiss = !loading;
    if (loadingIcon) {
        loadingIcon->SetActive(loading);
    }
    if (iconImg) {
        iconImg->Owner().SetActive(false);
    }
    if (titleLabel) {
        titleLabel->Owner().SetActive(!title.empty());
        titleLabel->SetText(title);
    }
    if (messageLabel) {
        messageLabel->SetText(message);
    }
    ShowModal();
}

void AlertManager::ShowAlert(const std::string& title, const std::string& message, AlertIcon icon) {
    if (loadingIcon) {
        loadingIcon->SetActive(false);
    }
    canDismiss = true;
    if (titleLabel) {
        titleLabel->SetText(title);
    }
    if (messageLabel) {
        messageLabel->SetText(message);
    }
    ShowModal();
    if (iconImg) {
        iconImg->Owner().SetActive(true);
        auto index = static_cast<size_t>(icon);
        // An icon value beyond the array gives an empty sprite instead of an out-of-range read:
        // with 3 icons, index 3 yields null.
        iconImg->SetSprite(index < icons.size() ? icons[index] : nullptr);
    }
}

void AlertManager::ShowModal() {
    if (closeButton) {
        closeButton->SetActive(canDismiss);
    }
    if (modal) {
        modal->Show();
    }
}

// Does nothing while a busy alert is up, so a caller that opened one must end it with
// ForceDismiss.
void AlertManager::Dismiss() {
    if (canDismiss) {
        ForceDismiss();
    }
}

void AlertManager::ForceDismiss() {
    if (modal) {
        modal->Hide();
    }
}

} // namespace game
