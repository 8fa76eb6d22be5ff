#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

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

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rect = RectIfAny();
    return rect != nullptr && HitTestIn(rect->LocalRect(), local);
}

void Graphic::OnCreate() {
    GetRectTransform();
    RectTransform::Announce(*this, true);
}

void Graphic::OnDestroy() {
    RectTransform::Announce(*this, false);
}

} // namespace engine
