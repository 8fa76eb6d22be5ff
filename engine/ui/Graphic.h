// Base of everything a canvas draws (images, labels, UI particles): a colour, whether it catches touches, and
// a tint that interactive components (a button's pressed and disabled colours) multiply in without touching
// the colour that game code and colour tweens own. Subclasses add their geometry in local space. A Graphic
// needs a RectTransform on its object; it adds one when the object has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

class UiMesh;

class Graphic : public Component {
public:
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value);
    float Alpha() const { return color.w; }
    void SetAlpha(float value) { SetColor(glm::vec4(glm::vec3(color), value)); }
    const glm::vec4& Tint() const { return tint; }
    void SetTint(const glm::vec4& value);
    // Touches on this graphic are taken by it (and its handlers up the hierarchy) instead of what lies below.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    RectTransform& GetRectTransform();
    const RectTransform* RectIfAny() const;

    // Geometry in local space; the mesh's state already holds this element's matrices and group alpha.
    virtual void Populate(UiMesh& mesh) = 0;
    // Whether a local point is on this graphic (the whole rectangle by default).
    bool HitTest(glm::vec2 local) const;
    // The same with the rectangle already known (the touch walk worked it out).
    virtual bool HitTestIn(const Rect& rect, glm::vec2 local) const { return rect.Contains(local); }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // Colour times tint: what the geometry should be drawn in.
    glm::vec4 DrawColor() const { return color * tint; }
    // What Populate makes changed (every setter that changes it calls this): the canvas is built again.
    void NoteVisualChange();

private:
    glm::vec4 color{1.0f};
    glm::vec4 tint{1.0f};
    bool raycastTarget = true;
};

} // namespace engine
