// The rectangle of a UI element inside its parent's rectangle: anchors (min/max, fractions of the parent),
// pivot, anchored position (of the pivot, from the anchors' reference point) and size delta (the size beyond
// the span of the anchors). Local scale and rotation are those of the object's Transform, so scale tweens
// ("pop in from 0") and rotations work on UI as on anything else.
//
// Spaces: "local" is this rectangle's own space with the pivot at the origin (y up); "world" is what the
// canvas maps to: screen pixels (origin bottom-left) for a screen-space canvas, world units for a world-space
// one. The object's Transform is kept in step: its local position is the pivot in the parent's space, and a
// move of that local position (a MoveLocalY tween) is taken over into the anchored position.
// Owned by its game object; the canvas above it (Canvas on this or an ancestor) gives the root rectangle.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutController;
class RectMask;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);

    // Fills the parent, less the given insets (left, bottom, right, top).
    void Stretch(glm::vec4 insets = glm::vec4(0.0f));
    // Anchors and pivot at one point of the parent (fractions), with this size and offset from it.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));

    // The size of the rectangle now (anchor span of the parent plus the size delta).
    glm::vec2 Size() const;
    // Sets the size delta so that the rectangle gets this size with its current anchors.
    void SetSize(glm::vec2 size);
    // This rectangle in its own space (pivot at the origin).
    Rect LocalRect() const;
    // Local space to world (pixels on a screen canvas).
    glm::mat4 LocalToWorld() const;
    // Local space to the canvas's root rectangle (canvas units), for clipping and canvas-relative work.
    glm::mat4 LocalToCanvas() const;

    // The pivot's world position, and the anchored position that puts the pivot at a world position.
    glm::vec3 WorldPivot() const;
    void SetWorldPivot(const glm::vec3& world);
    // A point on a screen canvas (pixels, origin bottom-left) in local space; false when the canvas is not
    // screen-space or the rectangle is edge-on.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    // Where a world ray meets this rectangle's plane, in local space; false when it misses the plane.
    bool RayToLocal(const glm::vec3& origin, const glm::vec3& direction, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Puts the pivot at a screen point (a button over a 3D point, via Camera::WorldToScreenPoint).
    void SetScreenPosition(glm::vec2 screen);

    RectTransform* ParentRect() const;
    // The canvas this element is drawn in: the nearest Canvas on this object or above.
    Canvas* GetCanvas() const;

    // Writes the pivot into the Transform's local position after taking over any move of it. The UI system
    // runs this for every element before drawing and hit testing.
    void SyncTransform();
    // The same with the parent's rectangle already known (the layout pass walks down the tree).
    void SyncTransform(const Rect* parentRect);

    // The UI components of this object announce themselves from OnCreate to OnDestroy, so the layout, drawing
    // and touch walks find them every frame without searching the object's components.
    static void Announce(Component& part, bool present);
    const std::vector<Graphic*>& Graphics() const { return graphics; }
    const std::vector<CanvasGroup*>& Groups() const { return groups; }
    const std::vector<LayoutController*>& Controllers() const { return controllers; }
    RectMask* Mask() const { return mask; }
    Canvas* OwnCanvas() const { return canvas; }

    void OnCreate() override;

    // This element's rectangle and matrix given its parent's rectangle (null for a canvas root or an element
    // outside any canvas), for walkers that go down the tree once instead of up it for every element.
    struct Frame {
        Rect rect;       // in local space
        glm::mat4 local; // local space to the parent's local space (to the world for roots)
    };
    Frame ComputeFrame(const Rect* parentRect) const;

private:
    Rect ParentLocalRect() const;
    void AfterChange();

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 syncedLocal{0.0f}; // the Transform local position this last wrote
    bool synced = false;
    // Announced parts; each removes itself before it is deleted.
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<LayoutController*> controllers;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace engine
