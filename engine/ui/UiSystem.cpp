/*
 * Keeps the list of canvases and brings their element trees up to date. Registration changes only
 * the list and zeroes the stamp that guards the cached roots; the roots are filtered and sorted
 * when next asked for. A layout pass walks those roots from parent to child, handing each
 * element's finished rectangle to its children, and ends by recording the stamp, screen size and
 * insets that let later calls return early.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>

namespace engine {

UiSystem& UiSystem::Current() {
    return World::Current().Service<UiSystem>();
}

unsigned long long UiSystem::Register(Canvas& canvas) {
    canvases.emplace_back(&canvas);
    rootsStamp = 0;
    return nextIndex++;
}

void UiSystem::Unregister(Canvas& canvas) {
    // Handles that have gone empty are dropped along with the given canvas, so dead entries don't
    // pile up.
    std::erase_if(canvases, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
    rootsStamp = 0;
}

const std::vector<Canvas*>& UiSystem::RootCanvases() {
    const unsigned long long stamp = World::Current().StructureStamp();
    if (rootsStamp == stamp) {
        return roots;
    }
    rootsStamp = stamp;
    std::vector<Canvas*>& out = roots;
    out.clear();
    for (const auto& handle : canvases) {
        if (Canvas* canvas = handle.Get();
            canvas != nullptr && !canvas->IsDestroying() && canvas->IsRootCanvas()) {
            out.push_back(canvas);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
        // The creation index breaks ties, so canvases of equal sort order keep one fixed drawing
        // order.
        return a->CreationIndex() < b->CreationIndex();
    });
    return out;
}

void UiSystem::Tick(FramePhase phase) {
    if (phase != FramePhase::AfterLateUpdate) {
        return;
    }
    Layout();
    if (Renderer* renderer = Renderer::Current()) {
        // The UI renderer is installed on the first tick that finds a renderer; without one,
        // layout still runs.
        auto& ui = World::Current().Service<UiRenderer>();
        if (!ui.Installed()) {
            ui.Install(*renderer);
        }
    }
}

void UiSystem::Layout() {
    World& world = World::Current();
    const glm::vec2 screen(Screen::Width(), Screen::Height());
    const glm::vec4 insets = SafeArea::ScreenInsets();
    if (world.ChangeStamp() == laidOutStamp && screen == laidOutScreen && insets == laidOutInsets) {
        return;
    }
    ++layoutPasses;
    const auto& list = RootCanvases();
    for (size_t i = 0; i < list.size(); ++i) { // by index: a layout hook may rebuild the list
        Canvas* canvas = list[i];
        if (canvas->Owner().ActiveInHierarchy()) {
            LayoutTree(canvas->Owner());
        }
    }
    // Read again after the pass, so that changes made by the pass itself count as laid out.
    // Storing the stamp from before would make the next call repeat the work whenever the pass had
    // moved it.
    laidOutStamp = world.ChangeStamp();
    laidOutScreen = screen;
    laidOutInsets = insets;
}

namespace {

// Parents first, carrying the parent's rectangle down so that each element is worked out once.
void LayoutNode(GameObject& object, const Rect* parentRect) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    auto* rect = object.GetComponent<RectTransform>();
    // The descent ends here, so elements below an object without a RectTransform are not reached
    // from this root.
    if (rect == nullptr) {
        return;
    }
    // Controllers run before this element's rectangle is computed and before its children are
    // visited, so both see what the controllers set.
    for (LayoutController* controller : rect->Controllers()) {
        if (dynamic_cast<Component*>(controller)->Enabled()) {
            controller->ApplyLayout();
        }
    }
    rect->SyncTransform(parentRect);
    Rect own = rect->ComputeFrame(parentRect).rect;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        LayoutNode(*object.Child(i), &own);
    }
}

} // namespace

void UiSystem::LayoutTree(GameObject& root) {
    const auto* rect = root.GetComponent<RectTransform>();
    const RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent != nullptr) {
        // A subtree may start below another element, which this walk does not visit, so its
        // rectangle is fetched here instead.
        Rect parentRect = parent->LocalRect();
        LayoutNode(root, &parentRect);
    } else {
        LayoutNode(root, nullptr);
    }
}

} // namespace engine
