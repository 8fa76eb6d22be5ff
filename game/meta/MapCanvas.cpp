/*
 * Drives the map screen's widgets: the black image fades away at the start, the ribbon waits at
 * zero scale from creation, and separate calls fill in and pop up the banner, label and button. A
 * missing widget makes its step do nothing, and the fades then return an empty tween.
 */
#include "game/meta/MapCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/TextFit.h"

#include <algorithm>

namespace game {

// A share that truncates to 0, such as 1 level of 250, still reads as 1%.
std::string MapCanvas::PercentageText(int percentage) {
    return "DISCOVERED " + std::to_string(std::max(1, percentage)) + "%";
}

void MapCanvas::OnCreate() {
    CanvasController::OnCreate();
    if (percentageRibbon) {
        percentageRibbon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void MapCanvas::OnStart() {
    FadeIn();
}

engine::Tween MapCanvas::FadeIn() {
    if (!blackoutImg) {
        return {};
    }
    return engine::UiTweens::Alpha(*blackoutImg, 0.0f, 1.0f).From(1.0f);
}

engine::Tween MapCanvas::FadeOut() {
    if (!blackoutImg) {
        return {};
    }
    return engine::UiTweens::Alpha(*blackoutImg, 1.0f, 0.3f);
}

void MapCanvas::ShowPercentage(int percentage) {
    if (percentageTitle) {
        percentageTitle->SetText(PercentageText(percentage));
        TextFit::Fit(*percentageTitle);
    }
    if (percentageRibbon) {
        engine::TweenManager::Current()
            .Scale(percentageRibbon->GetTransform(), 1.0f, 0.4f)
            .SetEase(engine::Ease::OutBack);
    }
}

void MapCanvas::SetLevelLabel(const std::string& text) {
    if (levelLabel) {
        levelLabel->SetText("PLAY " + text);
        TextFit::Fit(*levelLabel);
    }
}

void MapCanvas::ShowButton() {
    if (!continueButton) {
        return;
    }
    continueButton->SetActive(true);
    engine::TweenManager::Current()
        .Scale(continueButton->GetTransform(), 1.0f, 0.4f)
        .From(0.0f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(2.0f);
    // Keeps the button out of sight during the two-second delay, since SetActive has already
    // switched it on.
    continueButton->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

} // namespace game
