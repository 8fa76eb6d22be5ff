// A strip of tabs over panels: the selected tab's panel is shown and usable, the others are invisible and let
// touches through; the selected tab's highlight fades in and its icon brightens, the others' fade out and
// dim. The tab buttons call OnTabClick with their index (wired by the builder). The four lists are parallel:
// entry i of each belongs to tab i. Listeners of onTabChange run before `tab` changes, so they still see the
// old index.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Graphic;
} // namespace engine

namespace game {

class TabController : public engine::Component {
public:
    static constexpr float HIGHLIGHT_FADE = 0.3f;
    static constexpr float ICON_FADE = 0.25f;
    static constexpr float DIMMED_ICON = 0.5f;

    std::vector<engine::Handle<engine::CanvasGroup>> tabs;
    std::vector<engine::Handle<engine::Button>> tabButtons;
    std::vector<engine::Handle<engine::Graphic>> tabActiveImages;
    std::vector<engine::Handle<engine::Graphic>> tabIcons;
    glm::vec4 tabSelectedColor{1.0f};
    glm::vec4 tabColor{1.0f};
    engine::UiEvent<int> onTabChange;
    int tab = 0;

    void OnTabClick(int value);
    void UpdateView();

    void OnCreate() override { UpdateView(); }
};

} // namespace game
