/*
 * Floats a tick or a cross above answer areas, each on a small world canvas that faces the camera.
 * Show creates an area's mark the first time it is needed and reuses it afterwards, and Clear only
 * deactivates the canvases. The active flag of the canvas object is therefore the record of what
 * is visible, and Shown and Ticks count from it.
 */
#include "game/match/AreaMarks.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/match/AnswerArea.h"

namespace game {

void AreaMarks::ShowJudged(const std::vector<AnswerArea*>& areas, const std::vector<glm::vec3>& centres,
                           int right) {
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        if (areas[i] != nullptr) {
            // An area without an entry in centres falls back to its own position, so a short or
            // empty list still marks every area.
            Show(*areas[i],
                 i < static_cast<int>(centres.size()) ? centres[i] : areas[i]->GetTransform().Position(),
                 i == right);
        }
    }
}

void AreaMarks::ShowRemoved(AnswerArea& area, const glm::vec3& centre) {
    Show(area, centre, false);
}

void AreaMarks::Show(AnswerArea& area, const glm::vec3& centre, bool tick) {
    // Looks for the area's existing mark first, so repeated calls never stack two marks over one
    // area.
    Mark* mark = nullptr;
    for (Mark& existing : marks) {
        if (existing.area.Get() == &area) {
            mark = &existing;
        }
    }
    if (mark == nullptr) {
        engine::Canvas& canvas =
            engine::UiFactory::CreateWorldCanvas("AreaMark", {128.0f, 128.0f}, 128.0f / SIZE,
                                                 /*faceCamera=*/true, &Owner());
        engine::UiImage& image =
            engine::UiFactory::CreateImage(canvas.Owner(), "Mark", nullptr, {128.0f, 128.0f});
        image.GetRectTransform().Stretch();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        marks.push_back({&area, &image, tick});
        // The pointer is taken after push_back, which may move the elements. It must not be kept
        // across a later insertion.
        mark = &marks.back();
    }
    // A reused mark may have shown the other verdict, so the flag Ticks reads is updated together
    // with the sprite.
    mark->tick = tick;
    engine::UiImage& image = *mark->image;
    image.SetSprite(engine::UiSprites::Load(tick ? "Sprites/ui/check" : "Sprites/ui/cross"));
    engine::GameObject& holder = *image.Owner().Parent();
    holder.GetTransform().SetPosition(centre + glm::vec3(0.0f, HEIGHT, 0.0f));
    holder.SetActive(true);
    auto& tweens = engine::TweenManager::Current();
    // Ends a pop still running from an earlier call, so that two tweens do not drive the same
    // scale.
    tweens.KillAll(&holder.GetTransform());
    // The world canvas draws 128 units in SIZE world units.
    tweens.Scale(holder.GetTransform(), SIZE / 128.0f, 0.35f).From(0.0f).SetEase(engine::Ease::OutBack);
}

void AreaMarks::Clear() {
    for (Mark& mark : marks) {
        if (mark.image) {
            mark.image->Owner().Parent()->SetActive(false);
        }
    }
}

int AreaMarks::Shown() const {
    int shown = 0;
    for (const Mark& mark : marks) {
        shown += mark.image && mark.image->Owner().Parent()->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

int AreaMarks::Ticks() const {
    int ticks = 0;
    for (const Mark& mark : marks) {
        // The tick flag outlives Clear, so a mark counts only while its canvas is active as well.
        ticks += mark.image && mark.image->Owner().Parent()->ActiveSelf() && mark.tick ? 1 : 0;
    }
    return ticks;
}

} // namespace game
