#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() {
    if (auto* rect = Owner().GetComponent<RectTransform>()) {
        return *rect;
    }
    return Owner().AddComponent<RectTransform>();
}

const RectTransform* Graphic::RectIfAny() const { return Owner().GetComponent<RectTransform>(); }

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rect = RectIfAny();
    return rect != nullptr && rect->LocalRect().Contains(local);
}

void Graphic::OnCreate() { GetRectTransform(); }

} // namespace engine
