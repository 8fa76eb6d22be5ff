// The home screen: the level title, the tournament markers, the gem count, the player's name (editable), the
// flags of the interface language and of the level's country, the level-up banner, and the buttons (play,
// shop, map, settings, language). Play and Shop store the typed name before the next scene reads it. Show and
// Hide pop every direct child of the screen in and out (0.5 s, out-back / in-back); Hide switches the canvas
// off when its children are gone. The builder sets every field.
#pragma once

#include "engine/core/Handle.h"
#include "game/ui/OldCanvasController.h"

namespace engine {
class GameObject;
class InputField;
class Label;
class UiImage;
} // namespace engine

namespace game {

class LanguageModal;
class TournamentInfo;

class HomeOldCanvas : public OldCanvasController {
public:
    static constexpr int TARGET_FRAME_RATE = 70;
    static constexpr float SHOW_SECONDS = 0.5f;

    engine::Handle<engine::Label> levelLabel;
    engine::Handle<engine::Label> gemLabel;
    engine::Handle<engine::GameObject> levelUpText;
    engine::Handle<TournamentInfo> tournamentInfo;
    engine::Handle<engine::InputField> playerNameInput;
    engine::Handle<engine::UiImage> languageImage;
    engine::Handle<engine::UiImage> countryImage;

    engine::Handle<LanguageModal> languageModal; // the picker the language button opens

    void HandlePlayClick();
    void HandleShopClick();
    void HandleLanguageClick();
    void SetLevelText(const std::string& text);
    void SetTournamentInfo(int currentTournament, int maxTournaments);
    void ShowLevelUpText();
    void UpdateLanguageImage();
    // Whether the build has the shop scene (the shop button leads nowhere before it does).
    static bool ShopAvailable();

    void Show() override;
    void Hide() override;

    void OnCreate() override;

private:
    void StoreName();
};

} // namespace game
