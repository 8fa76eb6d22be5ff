// The Shop scene's screen: the grids of characters (tab 0) and hats (tab 1) from the catalogue, the gem
// balance, the earn-gems button (500 gems per rewarded video) and the 3D preview of the selected character in
// its hat. Owned items are selected with a tap; locked ones are previewed with a tap on the cell and bought
// with the cell's button: with gems, or with two rewarded videos whose count is saved after each one. The
// scene builder makes the widgets and the cells' objects and sets the handles; the controller owns the
// preview model it builds (destroyed with it or when replaced).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/meta/ShopData.h"
#include "game/meta/UnlockMethod.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
class UiParticleAttractor;
class UiParticleSystem;
} // namespace engine

namespace game {

class CharacterSkin;
class ShopCell;

class ShopController : public engine::Component {
public:
    static constexpr int EARN_GEMS = 500;
    static constexpr int EARN_PARTICLES = 25;

    ShopData shopData;
    // Where the cells go; a cell is made by `makeCell(parent)` (the scene's cell template).
    engine::Handle<engine::GameObject> modelsRoot;
    engine::Handle<engine::GameObject> hatsRoot;
    std::function<ShopCell*(engine::GameObject& parent, const std::string& name)> itemCellPrefab;
    engine::Handle<engine::Label> gemLabel;
    engine::Handle<engine::Label> earnGemLabel;
    engine::Handle<engine::UiParticleSystem> coinParticleSystem;
    engine::Handle<engine::UiParticleAttractor> coinAttractor;
    std::string videoSprite = "Sprites/ui/video";
    engine::Handle<CharacterSkin> currentCharacter;
    std::vector<engine::Handle<ShopCell>> modelCells;
    std::vector<engine::Handle<ShopCell>> hatCells;
    int oldCharacterIndex = 0;
    int oldHatIndex = 0;
    glm::vec3 characterSpawnPosition{0.0f, 1.33f, 0.0f};
    glm::vec3 characterSpawnEuler{0.0f, 180.0f, 0.0f};
    // Turns per second of the preview on its stand.
    float previewSpin = 25.0f;

    // What differs between the two tabs (the character table and the hat table of the handlers).
    struct Kind;

    void Initialize();
    void UpdateGemLabel(int amount);
    void PreviewCharacter(int model, int hat);
    void HandleEarnGemClick();
    void HandleItemClick(int tab, int index, UnlockMethod method, bool preview);
    void HandleBackClick();
    void UpdateView();

    // The earn-gems count-up: the particles that arrived of the current 500.
    int CountStep() const { return step; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void HandleClick(const Kind& kind, int index, UnlockMethod method, bool preview);
    void OnAdUnlock(const Kind& kind, int index, bool rewarded);
    void OnEarnGems(bool rewarded, int count);
    void Select(const Kind& kind, int index);
    ShopCell* Cell(const Kind& kind, int index) const;
    void DestroyPreview();

    engine::Tween countTween;
    int step = 0;
    int countStart = 0;
    int attractListener = 0;
    float spin = 0.0f;
};

} // namespace game
