// The language picker: one tile per language, the stored one marked. Choosing a tile stores its code as the
// player's language ("language": "EN", "TR", "DE", "FR", "ES", "NL"); closing the picker with a language
// other than the one stored when it was first opened restarts the game into the splash scene, which reloads
// the texts in the new language. The comparison is exact: a first start stores "en", so choosing "EN"
// restarts too.
//
// The component sits on the picker's root object, inactive until the first ToggleModal, so its creation step
// (reading the stored language) runs when it is first opened. UiKit::BuildLanguagePicker makes it; the
// screen's language button, the close control and the backdrop call ToggleModal, the tiles SelectLanguage.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Graphic;
} // namespace engine

namespace game {

class LanguageTile;

class LanguageModal : public engine::Component {
public:
    static constexpr float OPEN_DURATION = 0.35f;
    static constexpr float BACKDROP_DURATION = 0.5f;
    static constexpr float BACKDROP_ALPHA = 0.25f;

    engine::Handle<engine::GameObject> modal;
    engine::Handle<engine::Graphic> backdrop;
    // In the order of languageMap.
    std::vector<engine::Handle<LanguageTile>> tiles;
    int selectedLang = 0;
    std::string latestSelectedLang;
    // Language code -> tile index, in tile order.
    const std::vector<std::pair<std::string, int>> languageMap{{"EN", 0}, {"TR", 1}, {"DE", 2},
                                                               {"FR", 3}, {"ES", 4}, {"NL", 5}};

    // Told (new code, old code) when a closing picker restarts the game for another language; the push
    // topics follow the language through it.
    static engine::UiEvent<const std::string&, const std::string&>& LanguageChanged();

    void ToggleModal();
    void SelectLanguage(int language);

    void OnCreate() override;

private:
    void UpdateTiles();
    void Restart();
};

} // namespace game
