/*
 * Gives a graphic its rectangle, hit testing and change reports. The setters tell the world only
 * about real changes, so assigning the same colour again does not rebuild the canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() {
    if (auto* rect = Owner().GetComponent<RectTransform>()) {
        return *rect;
    }
    return Owner().AddComponent<RectTransform>();
}

const RectTransform* Graphic::RectIfAny() const {
    return Owner().GetComponent<RectTransform>();
}

void Graphic::NoteVisualChange() {
    // A setter may run before the graphic is attached, when there is no owner to reach the world
    // through.
    if (Attached()) {
        Owner().GetWorld().NoteUiChange();
    }
}

void Graphic::SetColor(const glm::vec4& value) {
    if (value != color) {
        color = value;
        NoteVisualChange();
    }
}

void Graphic::SetTint(const glm::vec4& value) {
    if (value != tint) {
        tint = value;
        NoteVisualChange();
    }
}

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rect = RectIfAny();
    return rect != nullptr && HitTestIn(rect->LocalRect(), local);
}

void Graphic::OnCreate() {
    // Adds a missing rectangle first, so it exists when the graphic is announced.
    GetRectTransform();
    RectTransform::Announce(*this, true);
}

void Graphic::OnDestroy() {
    RectTransform::Announce(*this, false);
}

} // namespace engine
