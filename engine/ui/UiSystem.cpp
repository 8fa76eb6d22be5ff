#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem& UiSystem::Current() { return World::Current().Service<UiSystem>(); }

unsigned long long UiSystem::Register(Canvas& canvas) {
    canvases.emplace_back(&canvas);
    return nextIndex++;
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& handle : canvases) {
        if (Canvas* canvas = handle.Get(); canvas != nullptr && !canvas->IsDestroying() && canvas->IsRootCanvas()) {
            out.push_back(canvas);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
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
        auto& ui = World::Current().Service<UiRenderer>();
        if (!ui.Installed()) {
            ui.Install(*renderer);
        }
    }
}

void UiSystem::Layout() {
    for (Canvas* canvas : RootCanvases()) {
        if (canvas->Owner().ActiveInHierarchy()) {
            LayoutTree(canvas->Owner());
        }
    }
}

namespace {

// Parents first, carrying the parent's rectangle down so that each element is worked out once.
void LayoutNode(GameObject& object, const Rect* parentRect) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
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
        Rect parentRect = parent->LocalRect();
        LayoutNode(root, &parentRect);
    } else {
        LayoutNode(root, nullptr);
    }
}

} // namespace engine
