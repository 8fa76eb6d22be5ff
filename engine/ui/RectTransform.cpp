/*
 * Computes each element's rectangle and matrix from its parent's, and keeps the object's Transform
 * in step with them. ComputeFrame does the arithmetic for one level; LocalRect, LocalToWorld and
 * LocalToCanvas apply it by climbing to the topmost rectangle. Setters end in AfterChange, which
 * syncs at once. Position flows both ways: SyncTransform first takes over any move made on the
 * Transform, then writes the computed pivot back and remembers it in syncedLocal. Announce keeps
 * the lists of UI parts found on the same object.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::vec2 RectTransform::AnchoredPosition() const {
    // A move of the Transform's local position since the last sync counts as a move of the anchored position.
    if (!synced) {
        return anchoredPosition;
    }
    glm::vec3 local = Owner().GetTransform().LocalPosition();
    // If the last sync wrote x = 60 and a tween has moved it to 65, an anchored x of 10 reads as
    // 15.
    return anchoredPosition + (glm::vec2(local) - syncedLocal);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    anchorMin = value;
    AfterChange();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    anchorMax = value;
    AfterChange();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
    AfterChange();
}

void RectTransform::SetPivot(glm::vec2 value) {
    pivot = value;
    AfterChange();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    if (synced) {
        // Take over a pending Transform move first, so the new value replaces it instead of adding to it.
        syncedLocal = glm::vec2(Owner().GetTransform().LocalPosition());
    }
    anchoredPosition = value;
    AfterChange();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    sizeDelta = value;
    AfterChange();
}

// The fields are set directly so that only the final call syncs, with all values in place. In a
// 200 by 100 parent, insets of 10, 20, 30, 40 give a size delta of (-40, -60), hence a size of 160
// by 40, and an offset of (-10, -10) from the centre.
void RectTransform::Stretch(glm::vec4 insets) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = glm::vec2(-(insets.x + insets.z), -(insets.y + insets.w));
    SetAnchoredPosition(glm::vec2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f));
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    SetAnchoredPosition(offset);
}

glm::vec2 RectTransform::Size() const {
    return LocalRect().size;
}

void RectTransform::SetSize(glm::vec2 size) {
    glm::vec2 parentSize = ParentLocalRect().size;
    // With anchors spanning a parent 200 wide, a width of 150 needs a delta of -50. Without a
    // parent rectangle the span is zero and the delta is the size itself.
    SetSizeDelta(size - parentSize * (anchorMax - anchorMin));
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = Owner().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return Owner().GetComponentInParent<Canvas>();
}

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* parent = ParentRect()) {
        return parent->LocalRect();
    }
    return Rect{};
}

RectTransform::Frame RectTransform::ComputeFrame(const Rect* parentRect) const {
    Frame frame;
    const Transform& transform = Owner().GetTransform();
    if (canvas != nullptr && canvas->IsRootCanvas()) {
        frame.rect = canvas->RootRect();
        frame.local = canvas->RootMatrix();
        return frame;
    }
    if (parentRect == nullptr) {
        // Not under a canvas: the rectangle stands where its Transform puts it.
        frame.rect = Rect{-pivot * sizeDelta, sizeDelta};
        frame.local = transform.LocalToWorld();
        return frame;
    }
    // Example: a parent with min (-100, -50) and size (200, 100), anchors and pivot at (1, 1),
    // size delta (40, 20) and anchored position (-10, -5). Both anchors fall on (100, 50), the
    // pivot on (90, 45), and the local rectangle runs from (-40, -20) to (0, 0).
    glm::vec2 anchorLow = parentRect->min + parentRect->size * anchorMin;
    glm::vec2 anchorHigh = parentRect->min + parentRect->size * anchorMax;
    glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + AnchoredPosition();
    frame.rect = Rect{-pivot * size, size};
    frame.local = glm::translate(glm::mat4(1.0f), glm::vec3(pivotAt, transform.LocalPosition().z)) *
                  glm::mat4_cast(transform.LocalRotation()) *
                  glm::scale(glm::mat4(1.0f), transform.LocalScale());
    return frame;
}

Rect RectTransform::LocalRect() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return ComputeFrame(nullptr).rect;
    }
    Rect parentRect = parent->LocalRect();
    return ComputeFrame(&parentRect).rect;
}

glm::mat4 RectTransform::LocalToWorld() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return ComputeFrame(nullptr).local;
    }
    Rect parentRect = parent->LocalRect();
    // The parent's matrix goes on the left: a point passes through this element's frame first,
    // then through each ancestor's.
    return parent->LocalToWorld() * ComputeFrame(&parentRect).local;
}

glm::mat4 RectTransform::LocalToCanvas() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        // Leaving out the root's own matrix keeps the result in canvas units.
        return glm::mat4(1.0f); // the canvas root itself
    }
    Rect parentRect = parent->LocalRect();
    return parent->LocalToCanvas() * ComputeFrame(&parentRect).local;
}

glm::vec3 RectTransform::WorldPivot() const {
    // The pivot is the local origin, so the matrix's translation column is its world position.
    return glm::vec3(LocalToWorld()[3]);
}

void RectTransform::SetWorldPivot(const glm::vec3& world) {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return;
    }
    glm::mat4 parentToWorld = parent->LocalToWorld();
    if (std::abs(glm::determinant(parentToWorld)) < 1e-12f) {
        return; // the parent is scaled to nothing: no position maps back
    }
    glm::vec2 target = glm::vec2(glm::inverse(parentToWorld) * glm::vec4(world, 1.0f));
    Rect parentRect = parent->LocalRect();
    glm::vec2 current = glm::vec2(ComputeFrame(&parentRect).local[3]);
    // Anchored position and pivot in the parent's space differ by a fixed anchor point, so the
    // same shift applies to both: from 10 to a target of 30, an anchored 5 becomes 25.
    SetAnchoredPosition(AnchoredPosition() + target - current);
}

bool RectTransform::RayToLocal(const glm::vec3& origin, const glm::vec3& direction, glm::vec2& local) const {
    glm::mat4 toWorld = LocalToWorld();
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return false; // scaled to nothing (popping in from 0): not there to be hit
    }
    glm::mat4 toLocal = glm::inverse(toWorld);
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
    // A w of 0 keeps translation out of the direction. In local space the rectangle lies in the
    // plane z = 0, so the hit is where o.z + t * d.z is zero; a negative t lies behind the origin.
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
    if (std::abs(d.z) < 1e-9f) {
        return false; // edge-on
    }
    float t = -o.z / d.z;
    if (t < 0.0f) {
        return false;
    }
    local = glm::vec2(o + d * t);
    return true;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || canvas->GetRenderMode() != CanvasRenderMode::ScreenSpace) {
        return false;
    }
    // Screen pixels are this canvas's world units, so the ray starts far in front and runs
    // straight down z.
    return RayToLocal(glm::vec3(screen, 1.0e4f), glm::vec3(0.0f, 0.0f, -1.0f), local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    // The order matters: local is not set unless ScreenToLocal succeeds.
    return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    SetWorldPivot(glm::vec3(screen, 0.0f));
}

void RectTransform::SyncTransform() {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        SyncTransform(nullptr);
        return;
    }
    Rect parentRect = parent->LocalRect();
    SyncTransform(&parentRect);
}

void RectTransform::SyncTransform(const Rect* parentRect) {
    if (canvas != nullptr && canvas->IsRootCanvas()) {
        canvas->SyncRoot();
        return;
    }
    if (parentRect == nullptr) {
        return; // not under a canvas: its Transform is the truth
    }
    // Takes over the move, then clears synced so that ComputeFrame reads the stored value. With
    // synced still set, a move of 5 would be added a second time.
    anchoredPosition = AnchoredPosition();
    synced = false;
    glm::vec2 pivotAt = glm::vec2(ComputeFrame(parentRect).local[3]);
    Transform& transform = Owner().GetTransform();
    glm::vec3 local = transform.LocalPosition();
    if (local.x != pivotAt.x || local.y != pivotAt.y) {
        transform.SetLocalPosition(glm::vec3(pivotAt, local.z));
    }
    syncedLocal = pivotAt;
    synced = true;
}

void RectTransform::AfterChange() {
    Owner().GetWorld().NoteUiChange();
    SyncTransform();
}

namespace {

// Adding twice or removing what is not there changes nothing, and null, from a cast that did not
// match, is ignored.
template <class T> void Toggle(std::vector<T*>& list, T* item, bool present) {
    if (item == nullptr) {
        return;
    }
    auto it = std::find(list.begin(), list.end(), item);
    if (present && it == list.end()) {
        list.push_back(item);
    } else if (!present && it != list.end()) {
        list.erase(it);
    }
}

} // namespace

// The casts need the part's full type, so a part must withdraw while it is still whole, in
// OnDestroy and not in a base destructor. A withdrawing mask or canvas clears the slot only if it
// is the one held there.
void RectTransform::Announce(Component& part, bool present) {
    auto* rect = part.Owner().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return; // RectTransform::OnCreate collects the parts that came first
    }
    Toggle(rect->graphics, dynamic_cast<Graphic*>(&part), present);
    Toggle(rect->groups, dynamic_cast<CanvasGroup*>(&part), present);
    Toggle(rect->controllers, dynamic_cast<LayoutController*>(&part), present);
    if (auto* m = dynamic_cast<RectMask*>(&part)) {
        rect->mask = present ? m : (rect->mask == m ? nullptr : rect->mask);
    }
    if (auto* c = dynamic_cast<Canvas*>(&part)) {
        rect->canvas = present ? c : (rect->canvas == c ? nullptr : rect->canvas);
    }
}

void RectTransform::OnCreate() {
    GetTransform().MarkUiElement();
    for (const auto& component : Owner().Components()) {
        // Parts already being destroyed are passed over, so their pointers do not enter the lists.
        if (component.get() != this && !component->IsDestroying()) {
            Announce(*component, true);
        }
    }
}

} // namespace engine
