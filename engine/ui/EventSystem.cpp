/*
 * Hit-tests the object tree and turns one pointer's press, moves and release into calls on handler
 * components. Raycast walks the canvases through HitInTree; PointerDown climbs from the hit to a
 * press target and a drag target, which stay as handles until PointerUp because handlers may
 * change the scene in between. PointerMove can turn the press into a drag, and PointerUp runs a
 * last move before it sends the closing calls. Tick feeds these from Input, while Tap and
 * TapObject call them directly, so both ways share the same press state.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A null graphic means a miss. The world point lets Raycast rank world-space canvases by distance.
struct TreeHit {
    Graphic* graphic = nullptr;
    glm::vec3 world{0.0f};
};

// Where a ray meets the plane of a rectangle whose local-to-world matrix is `toWorld`; false when it misses.
bool RayToLocal(const glm::mat4& toWorld, const Ray& ray, glm::vec2& local) {
    // The determinant is the product of the scales, so a uniform scale of 0.0001 is about the
    // limit. Below it the inverse would divide by almost nothing.
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
        return false; // scaled to nothing (popping in from 0): not there to be hit
    }
    glm::mat4 toLocal = glm::inverse(toWorld);
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // With w = 0 the direction is turned and scaled but not moved. It is not normalised again, so
    // t means the same along the local ray as along the world ray.
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // The ray runs parallel to the rectangle's plane, and the division below would blow up.
    if (std::abs(d.z) < 1e-9f) {
        return false;
    }
    // The plane is z = 0 in local space: a ray from z = 10000 with direction -1 meets it at t =
    // 10000. A negative t lies behind the ray's start.
    float t = -o.z / d.z;
    if (t < 0.0f) {
        return false;
    }
    local = glm::vec2(o + d * t);
    return true;
}

// The top-most touch target in the subtree of `object` along the ray: later children before earlier ones,
// children before their parent, as they are drawn. Carries the parent's rectangle and matrix down the tree.
TreeHit HitInTree(GameObject& object, const Ray& ray, const Rect* parentRect, const glm::mat4& parentWorld,
                  bool inheritedBlocks, bool isRoot) {
    // This return and the two after it drop the whole subtree, not just this object. The root's
    // own canvas is not checked here, as the callers have already asked IsVisible.
    if (!object.ActiveInHierarchy()) {
        return {};
    }
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    if (!isRoot && rect->OwnCanvas() != nullptr && !rect->OwnCanvas()->Enabled()) {
        return {};
    }
    bool blocks = inheritedBlocks;
    bool reset = false, own = true;
    // Several groups on one object combine: all the enabled ones must block, and a single one that
    // ignores its parents is enough to drop the inherited value. Under a parent that does not
    // block, a child group that blocks and ignores parents takes touches again.
    for (const CanvasGroup* group : rect->Groups()) {
        if (group->Enabled()) {
            own = own && group->BlocksRaycasts();
            reset = reset || group->IgnoreParentGroups();
        }
    }
    blocks = (reset ? true : inheritedBlocks) && own;
    RectTransform::Frame frame = rect->ComputeFrame(isRoot ? nullptr : parentRect);
    glm::mat4 toWorld = isRoot ? frame.local : parentWorld * frame.local;
    glm::vec2 local(0.0f);
    bool onPlane = RayToLocal(toWorld, ray, local);
    bool childrenClipped = false;
    // A mask clips only the children; the object's own graphics are still tested below. Missing
    // the plane counts as outside the mask.
    if (const auto* mask = rect->Mask(); mask != nullptr && mask->Enabled()) {
        childrenClipped = !onPlane || !frame.rect.Contains(local);
    }
    if (!childrenClipped) {
        // Counts down without the unsigned index wrapping: three children are visited as 2, 1, 0,
        // and none when there are no children. The children are searched even when blocks is
        // false, since a group further down may ignore its parents.
        for (size_t i = object.ChildCount(); i-- > 0;) {
            TreeHit hit = HitInTree(*object.Child(i), ray, &frame.rect, toWorld, blocks, false);
            if (hit.graphic != nullptr) {
                return hit;
            }
        }
    }
    if (!blocks || !onPlane) {
        return {};
    }
    for (Graphic* graphic : rect->Graphics()) {
        if (graphic->Enabled() && graphic->RaycastTarget() && !graphic->IsDestroying() &&
            graphic->HitTestIn(frame.rect, local)) {
            return TreeHit{graphic, glm::vec3(toWorld * glm::vec4(local, 0.0f, 1.0f))};
        }
    }
    return {};
}

// On screen canvases world units are pixels, so the ray starts at the pointer, far in front of the
// z = 0 plane, and points straight at it. An element tilted or moved towards the viewer is still
// met as long as it stays below z = 10000.
Ray ScreenRay(glm::vec2 screen) {
    return Ray{glm::vec3(screen, 1.0e4f), glm::vec3(0.0f, 0.0f, -1.0f)};
}

// Disabled handlers and ones being destroyed do not count, so FindHandlerUp climbs past an object
// that has no others.
template <class H> bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<H*>(component.get()) != nullptr && component->IsActiveAndEnabled() &&
            !component->IsDestroying()) {
            return true;
        }
    }
    return false;
}

// The climb stops at the first object with any one of the listed handler types, the starting
// object included. A null start gives null.
template <class... H> GameObject* FindHandlerUp(GameObject* from) {
    for (GameObject* at = from; at != nullptr; at = at->Parent()) {
        if ((HasHandler<H>(*at) || ...)) {
            return at;
        }
    }
    return nullptr;
}

// Calls every enabled handler of type H on `target`, in component order. Handlers may change the scene, so
// the list is taken first and each one is checked again before its call.
template <class H, class F> void Send(GameObject* target, F call) {
    if (target == nullptr) {
        return;
    }
    // Handlers are gathered without asking whether they are enabled, as that is checked just
    // before each call. One disabled by an earlier handler is therefore skipped, and one added
    // during the calls is not reached.
    std::vector<Handle<Component>> list;
    for (const auto& component : target->Components()) {
        if (dynamic_cast<H*>(component.get()) != nullptr) {
            list.emplace_back(component.get());
        }
    }
    for (const auto& handle : list) {
        Component* component = handle.Get();
        if (component != nullptr && component->IsActiveAndEnabled() && !component->IsDestroying()) {
            call(*dynamic_cast<H*>(component));
        }
    }
}

bool IsAtOrBelow(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* at = object; at != nullptr; at = at->Parent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

EventSystem& EventSystem::Current() {
    return World::Current().Service<EventSystem>();
}

float EventSystem::DragThreshold() {
    // A frame of 1080 x 1920 gives 21.6 pixels.
    return 0.02f * static_cast<float>(std::min(Screen::Width(), Screen::Height()));
}

// Gives null for a world-space canvas too: those need a camera's ray and are handled in Raycast.
Graphic* EventSystem::RaycastCanvas(Canvas& canvas, glm::vec2 screen) {
    if (!canvas.IsVisible() || canvas.GetRenderMode() != CanvasRenderMode::ScreenSpace) {
        return nullptr;
    }
    return HitInTree(canvas.Owner(), ScreenRay(screen), nullptr, glm::mat4(1.0f), true, true).graphic;
}

// Goes from the end of the list, so the later canvas wins where two overlap.
Graphic* EventSystem::RaycastUi(glm::vec2 screen) const {
    const auto& canvases = UiSystem::Current().RootCanvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        if (Graphic* graphic = RaycastCanvas(*canvases[i], screen)) {
            return graphic;
        }
    }
    return nullptr;
}

// A screen-space graphic wins outright, whatever lies behind it. Only without one do world-space
// canvases and colliders compete by distance.
std::optional<EventSystem::Hit> EventSystem::Raycast(glm::vec2 screen) const {
    if (Graphic* graphic = RaycastUi(screen)) {
        Hit hit;
        hit.object = &graphic->Owner();
        hit.graphic = graphic;
        hit.worldPoint = glm::vec3(screen, 0.0f); // screen canvases: world space is pixels
        return hit;
    }
    // The 3D scene: world-space canvases and colliders, nearest along the main camera's ray.
    Camera* main = Camera::Main();
    std::optional<Hit> best;
    float bestDistance = 0.0f;
    for (Canvas* canvas : UiSystem::Current().RootCanvases()) {
        if (!canvas->IsVisible() || canvas->GetRenderMode() != CanvasRenderMode::WorldSpace) {
            continue;
        }
        Camera* camera = canvas->WorldCamera();
        if (camera == nullptr) {
            continue;
        }
        // Each canvas is tested along the ray of its own camera, and one without a camera cannot
        // be hit.
        Ray ray = camera->ScreenPointToRay(screen);
        TreeHit hit = HitInTree(canvas->Owner(), ray, nullptr, glm::mat4(1.0f), true, true);
        if (hit.graphic == nullptr) {
            continue;
        }
        float distance = glm::dot(hit.world - ray.origin, ray.direction);
        // The strict comparison keeps the earlier canvas on a tie, and below it keeps a canvas
        // over a collider at the same distance.
        if (!best || distance < bestDistance) {
            best = Hit{&hit.graphic->Owner(), hit.graphic, nullptr, hit.world};
            bestDistance = distance;
        }
    }
    if (main != nullptr) {
        if (auto physical = Physics::Raycast(main->ScreenPointToRay(screen))) {
            if (!best || physical->distance < bestDistance) {
                best = Hit{&physical->collider->Owner(), nullptr, physical->collider, physical->point};
            }
        }
    }
    return best;
}

// The delta is taken from lastPosition, so callers must build the event before they move
// lastPosition on. Without a hit, as during a drag, the world point stays that of the press.
PointerEvent EventSystem::MakeEvent(glm::vec2 screen, GameObject* target,
                                    const std::optional<Hit>& hit) const {
    PointerEvent event;
    event.position = screen;
    event.pressPosition = pressPosition;
    event.delta = screen - lastPosition;
    event.target = target;
    event.hit = hit ? hit->object : nullptr;
    event.worldPoint = hit ? hit->worldPoint : pressWorldPoint;
    return event;
}

void EventSystem::PointerDown(glm::vec2 screen) {
    if (pressed) {
        PointerUp(lastPosition); // a lost release: end the old press first
    }
    // Tick sets this to true after the call, so a press fed directly stays out of Input's reach.
    pressFromInput = false;
    // Handlers or game code may have moved things since the last layout; the raycast needs current
    // rectangles.
    UiSystem::Current().Layout();
    pressed = true;
    dragging = false;
    pressPosition = screen;
    lastPosition = screen;
    auto hit = Raycast(screen);
    GameObject* hitObject = hit ? hit->object : nullptr;
    pressWorldPoint = hit ? hit->worldPoint : glm::vec3(0.0f);
    // Press and drag targets are searched separately from the same hit. For a button inside a
    // scroll view, the button can take the press while the view waits to take the drag.
    GameObject* press = FindHandlerUp<PointerDownHandler, PointerUpHandler, PointerClickHandler>(hitObject);
    pressTarget = Handle<GameObject>(press);
    dragTarget = Handle<GameObject>(FindHandlerUp<DragHandler>(hitObject));
    clickEligible = press != nullptr;

    // With no SelectHandler at or above the hit, focus is null and the press clears the selection.
    GameObject* focus = FindHandlerUp<SelectHandler>(hitObject);
    if (focus != selected.Get()) {
        SetSelected(focus);
    }
    if (press != nullptr) {
        PointerEvent event = MakeEvent(screen, press, hit);
        Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    }
}

void EventSystem::PointerMove(glm::vec2 screen) {
    if (!pressed) {
        lastPosition = screen;
        return;
    }
    // A pointer held still sends no OnDrag.
    if (screen == lastPosition) {
        return;
    }
    GameObject* drag = dragTarget.Get();
    // The distance is measured from the press and not from the last move, so many small steps add
    // up to a drag. With a threshold of 21.6 pixels, 21 is still a press and 22 starts the drag.
    if (!dragging && drag != nullptr && glm::length(screen - pressPosition) > DragThreshold()) {
        dragging = true;
        PointerEvent begin = MakeEvent(screen, drag, std::nullopt);
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(begin); });
        // The drag takes over: whoever held the press (a cell's button) lets go without a click.
        GameObject* press = pressTarget.Get();
        // When one object handles both, it keeps the press and gets its pointer-up at the real
        // release, but no click.
        if (press != nullptr && press != drag) {
            PointerEvent up = MakeEvent(screen, press, std::nullopt);
            Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(up); });
            pressTarget.Reset();
        }
        clickEligible = false;
    }
    // The handle is read again because OnBeginDrag may have destroyed the target. The move that
    // starts a drag sends OnDrag as well, with the same position and delta.
    if (dragging && (drag = dragTarget.Get()) != nullptr) {
        PointerEvent event = MakeEvent(screen, drag, std::nullopt);
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(event); });
    }
    lastPosition = screen;
}

void EventSystem::PointerUp(glm::vec2 screen) {
    if (!pressed) {
        return;
    }
    // A release far from the last known position must first count as a move, so that a quick swipe
    // becomes a drag and not a click.
    PointerMove(screen);
    // Cleared before any handler runs, so a handler that calls PointerUp itself returns at once.
    pressed = false;
    UiSystem::Current().Layout();
    auto hit = Raycast(screen);
    if (GameObject* press = pressTarget.Get()) {
        PointerEvent event = MakeEvent(screen, press, hit);
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
        // A click needs the release over the pressed object again (or something below it).
        GameObject* over =
            hit ? FindHandlerUp<PointerDownHandler, PointerUpHandler, PointerClickHandler>(hit->object)
                : nullptr;
        // The last check reads the handle again, since OnPointerUp may have destroyed the pressed
        // object.
        if (clickEligible && over != nullptr && IsAtOrBelow(over, press) && pressTarget.Get() == press) {
            Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
        }
    }
    if (dragging) {
        if (GameObject* drag = dragTarget.Get()) {
            PointerEvent event = MakeEvent(screen, drag, hit);
            Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(event); });
        }
    }
    dragging = false;
    clickEligible = false;
    pressFromInput = false;
    pressTarget.Reset();
    dragTarget.Reset();
    lastPosition = screen;
}

void EventSystem::Tap(glm::vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

// Taps a point, not the object itself: whatever is top-most at the centre takes the touch. True
// only says that the tap was sent.
bool EventSystem::TapObject(GameObject& object) {
    UiSystem::Current().Layout();
    const auto* rect = object.GetComponent<RectTransform>();
    const Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    if (rect == nullptr || canvas == nullptr || canvas->GetRenderMode() != CanvasRenderMode::ScreenSpace) {
        return false;
    }
    glm::vec2 center = rect->LocalRect().Center();
    glm::vec2 screen = glm::vec2(rect->LocalToWorld() * glm::vec4(center, 0.0f, 1.0f));
    Tap(screen);
    return true;
}

bool EventSystem::TapPath(std::string_view path) {
    GameObject* object = GameObject::Find(path);
    return object != nullptr && TapObject(*object);
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* previous = selected.Get();
    if (previous == object) {
        return;
    }
    // Stored before the calls, so Selected() already gives the new object inside OnDeselect. If
    // OnDeselect moves the selection elsewhere, the check below leaves out the outdated OnSelect.
    selected = Handle<GameObject>(object);
    if (previous != nullptr) {
        Send<SelectHandler>(previous, [](SelectHandler& h) { h.OnDeselect(); });
    }
    if (object != nullptr && selected.Get() == object) {
        Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    }
}

void EventSystem::Tick(FramePhase phase) {
    if (phase != FramePhase::AfterRoutines || !readsInput) {
        return;
    }
    bool down = Input::GetPointerDown();
    bool up = Input::GetPointerUp();
    // Here the release belongs to the press already held, so it goes first and the new press stays
    // down. Without a held press, down and up in one frame are a quick tap, which the steps below
    // send in the order press, move, release.
    if (down && up && pressed && pressFromInput) {
        // The old press ended and a new one began within the frame.
        PointerUp(Input::PointerPosition());
        PointerDown(Input::PointerDownPosition());
        pressFromInput = true;
        return;
    }
    // The press goes where the pointer went down, and the move that follows brings it to where it
    // is now, so motion within the frame still counts towards a drag.
    if (down) {
        PointerDown(Input::PointerDownPosition());
        pressFromInput = true;
    }
    if (pressed && pressFromInput) {
        PointerMove(Input::PointerPosition());
    }
    if (up && pressFromInput) {
        PointerUp(Input::PointerPosition());
    }
}

} // namespace engine
