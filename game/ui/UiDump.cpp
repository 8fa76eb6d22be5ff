/*
 * Turns the live UI into JSON. Snapshot brings the layout up to date, then hands each visible
 * screen-space root canvas to a Walker, which goes down the object tree and appends one entry per
 * visible element. Tap checks use the event system's own raycast, so they take account of whatever
 * covers an element. WriteOnQuit only stores the path in the world service; OnQuit does the
 * writing.
 */
#include "game/ui/UiDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/LocalizedLabel.h"

#include <cmath>
#include <string>

namespace game {
namespace {

// Alpha at or below this counts as invisible (a faded-out backdrop, a hidden tab panel).
constexpr float INVISIBLE_ALPHA = 0.001f;

// Keeps one decimal, so 12.34 becomes 12.3 and float noise does not show up as differences between
// dumps.
double Round(float value) {
    return std::round(static_cast<double>(value) * 10.0) / 10.0;
}

// Climbs from the object to its root and puts each parent's name in front, giving for example
// "AlertCanvas/Alert/Panel". Siblings with equal names get equal paths.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

bool HandlesTaps(const engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        // A button or input field is judged by its interactable state alone. The `continue` keeps
        // a non-interactable one from being counted by the general handler test below.
        if (auto* button = dynamic_cast<engine::Button*>(component.get())) {
            if (button->IsInteractable()) {
                return true;
            }
            continue;
        }
        if (auto* field = dynamic_cast<engine::InputField*>(component.get())) {
            if (field->Interactable()) {
                return true;
            }
            continue;
        }
        if (dynamic_cast<engine::PointerClickHandler*>(component.get()) != nullptr ||
            dynamic_cast<engine::PointerDownHandler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The object a tap on `hit` goes to: the nearest one at or above it with a pointer handler.
const engine::GameObject* TapReceiver(const engine::GameObject* hit) {
    for (const engine::GameObject* at = hit; at != nullptr; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            // Disabled components are passed over, so the climb goes on to the parent.
            if (component->Enabled() &&
                (dynamic_cast<engine::PointerClickHandler*>(component.get()) != nullptr ||
                 dynamic_cast<engine::PointerDownHandler*>(component.get()) != nullptr)) {
                return at;
            }
        }
    }
    return nullptr;
}

class Walker {
public:
    explicit Walker(nlohmann::ordered_json& elements) : elements(elements) {}

    void Canvas(engine::Canvas& canvas) {
        root = &canvas;
        rootMin = canvas.RootRect().min;
        Visit(canvas.Owner());
    }

private:
    void Visit(engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        // A disabled nested canvas hides its whole subtree. The qualified call reads the
        // component's own flag; the root is exempt because Snapshot has already tested its
        // visibility.
        if (auto* nested = object.GetComponent<engine::Canvas>();
            nested != nullptr && nested != root && !nested->engine::Component::Enabled()) {
            return;
        }
        // The parent is described before its children and the children in index order, which puts
        // the entries in drawing order.
        Describe(object);
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            Visit(*object.Child(i));
        }
    }

    void Describe(engine::GameObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        if (rect == nullptr || object.GetComponent<engine::Canvas>() == root) {
            return;
        }
        auto* field = object.GetComponent<engine::InputField>();
        auto* button = object.GetComponent<engine::Button>();
        auto* label = object.GetComponent<engine::Label>();
        auto* image = object.GetComponent<engine::UiImage>();
        // The first match wins: an object with both a Button and a UiImage is a "button", and an
        // input field outranks everything else.
        const char* kind = field != nullptr    ? "input"
                           : button != nullptr ? "button"
                           : label != nullptr  ? "label"
                           : image != nullptr  ? "image"
                                               : nullptr;
        if (kind == nullptr) {
            return;
        }
        // Stays null for a button or input field with neither label nor image on its own object;
        // then the group alpha alone decides.
        engine::Graphic* graphic = label != nullptr ? static_cast<engine::Graphic*>(label) : image;
        float alpha =
            engine::CanvasGroup::Resolve(object).alpha * (graphic != nullptr ? graphic->Alpha() : 1.0f);
        // Leaves out this element only. Visit still goes on to the children, which may have
        // visible graphics of their own.
        if ((graphic != nullptr && !graphic->Enabled()) || alpha <= INVISIBLE_ALPHA) {
            return;
        }

        engine::Rect local = rect->LocalRect();
        glm::mat4 toCanvas = rect->LocalToCanvas();
        // Starts from an inverted box that any corner will replace. Transforming all four corners
        // gives the enclosing upright box even when the element is rotated: a 100 by 100 square
        // turned 45 degrees measures about 141.4 each way.
        glm::vec2 low(1e9f), high(-1e9f);
        for (glm::vec2 corner : {local.min, glm::vec2(local.Max().x, local.min.y), local.Max(),
                                 glm::vec2(local.min.x, local.Max().y)}) {
            glm::vec2 p = glm::vec2(toCanvas * glm::vec4(corner, 0.0f, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        glm::vec2 screenCentre = root->CanvasToScreen((low + high) * 0.5f);
        bool tappable = false;
        if (HandlesTaps(object)) {
            engine::Graphic* hit = engine::EventSystem::Current().RaycastUi(screenCentre);
            // The ray may hit a child graphic, such as a button's caption, so the hit is traced up
            // to its receiver. Another element covering the centre leads to a different receiver
            // and gives false.
            tappable = hit != nullptr && TapReceiver(&hit->Owner()) == &object;
        }

        nlohmann::ordered_json element;
        element["path"] = PathOf(object);
        element["kind"] = kind;
        if (field != nullptr) {
            element["text"] = field->Text();
        } else if (label != nullptr) {
            element["text"] = label->Text();
            if (auto* localized = object.GetComponent<LocalizedLabel>();
                localized != nullptr && !localized->key.empty()) {
                element["key"] = localized->key;
            }
        }
        // Positions count from the canvas's minimum corner: with rootMin.x at -540, a left edge at
        // -440 is written as 100.
        element["rect"] = {{"x", Round(low.x - rootMin.x)},
                           {"y", Round(low.y - rootMin.y)},
                           {"w", Round(high.x - low.x)},
                           {"h", Round(high.y - low.y)}};
        element["tappable"] = tappable;
        elements.push_back(std::move(element));
    }

    nlohmann::ordered_json& elements;
    engine::Canvas* root = nullptr;
    glm::vec2 rootMin{0.0f};
};

} // namespace

void UiDump::WriteOnQuit(const std::filesystem::path& file) {
    engine::World::Current().Service<UiDump>().target = file;
}

nlohmann::ordered_json UiDump::Snapshot() {
    engine::World& world = engine::World::Current();
    engine::UiSystem::Current().Layout();
    nlohmann::ordered_json snapshot;
    snapshot["scene"] = world.ActiveScene().Name();
    snapshot["elements"] = nlohmann::ordered_json::array();
    // The walker keeps a reference into `snapshot`. ordered_json stores its members in a vector,
    // so adding another key while the walker is in use could leave that reference dangling.
    Walker walker(snapshot["elements"]);
    for (engine::Canvas* canvas : engine::UiSystem::Current().RootCanvases()) {
        if (canvas->GetRenderMode() == engine::CanvasRenderMode::ScreenSpace && canvas->IsVisible()) {
            walker.Canvas(*canvas);
        }
    }
    return snapshot;
}

bool UiDump::Write(const std::filesystem::path& file) {
    if (!engine::Json::WriteFileAtomic(file, Snapshot(), 2)) {
        engine::Log::Error("Failed to write '" + file.string() + "': the UI dump is lost.");
        return false;
    }
    engine::Log::Info("UI dump written to '" + file.string() + "'.");
    return true;
}

void UiDump::OnQuit() {
    // An empty target means WriteOnQuit was not called with a path, so nothing is written.
    if (!target.empty()) {
        Write(target);
    }
}

} // namespace game
