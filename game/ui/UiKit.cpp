#include "game/ui/UiKit.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/scenes/SceneStyle.h"
#include "game/ui/AlertManager.h"
#include "game/ui/BasicModal.h"
#include "game/ui/ButtonTweener.h"

namespace game {
namespace {

std::shared_ptr<engine::Sprite> Ui(const std::string& name) { return engine::UiSprites::Load("Sprites/ui/" + name); }

} // namespace

AlertManager& UiKit::BuildAlert(engine::Scene&) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("AlertCanvas", ALERT_SORT_ORDER);
    engine::GameObject& root = canvas.Owner();
    auto& alert = root.AddComponent<AlertManager>();

    engine::RectTransform& dialog = engine::UiFactory::CreateElement(root, "Alert");
    dialog.Stretch();
    auto& modal = dialog.Owner().AddComponent<BasicModal>();

    engine::UiImage& backdrop = engine::UiFactory::CreateImage(dialog.Owner(), "Backdrop", nullptr, {1080, 1920},
                                                               {0.02f, 0.03f, 0.10f, 0.0f});
    backdrop.GetRectTransform().Stretch({-200, -400, -200, -400}); // past the edges of any screen shape
    engine::Handle<AlertManager> self(&alert);
    backdrop.Owner().AddComponent<engine::Button>().AddClickListener([self] {
        if (self) {
            self->Dismiss();
        }
    });

    const glm::vec2 panelSize{880, 820};
    engine::UiImage& panel = engine::UiFactory::CreateImage(dialog.Owner(), "Panel", Ui("panel"), panelSize);
    panel.GetRectTransform().Place({0.5f, 0.5f}, panelSize, {0, 40});

    engine::UiImage& icon = engine::UiFactory::CreateImage(panel.Owner(), "Icon", Ui("alert_success"), {220, 220});
    icon.GetRectTransform().Place({0.5f, 1.0f}, {220, 220}, {0, -170});
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);

    engine::UiImage& loading = engine::UiFactory::CreateImage(panel.Owner(), "Loading", Ui("round_ring"), {170, 170},
                                                              SceneStyle::TEXT_DARK);
    loading.GetRectTransform().Place({0.5f, 1.0f}, {170, 170}, {0, -170});
    loading.SetRaycastTarget(false);

    engine::Label& title = engine::UiFactory::CreateLabel(panel.Owner(), "Title", "", 76, {780, 120});
    title.GetRectTransform().Place({0.5f, 1.0f}, {780, 120}, {0, -350});
    title.SetFont(engine::Font::Named("display"));
    title.SetColor(SceneStyle::TEXT_DARK);
    title.SetAutoSize(true, 36, 76);
    title.SetRaycastTarget(false);

    engine::Label& message = engine::UiFactory::CreateLabel(panel.Owner(), "Message", "", 50, {760, 300},
                                                            engine::TextAlign::Center, engine::TextVerticalAlign::Top);
    message.GetRectTransform().Place({0.5f, 1.0f}, {760, 300}, {0, -580});
    message.SetColor(SceneStyle::TEXT_DARK);
    message.SetWrap(true);
    message.SetAutoSize(true, 28, 50);
    message.SetRaycastTarget(false);

    engine::Button& close = engine::UiFactory::CreateButton(panel.Owner(), "Close", Ui("round_close"), {130, 130});
    close.Owner().GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {130, 130}, {-30, -30});
    close.Owner().AddComponent<ButtonTweener>();
    close.AddClickListener([self] {
        if (self) {
            self->Dismiss();
        }
    });

    modal.backdrop = &backdrop;
    modal.modal = &panel.GetRectTransform();
    modal.backdropAlpha = 0.6f;
    alert.modal = &modal;
    alert.titleLabel = &title;
    alert.messageLabel = &message;
    alert.iconImg = &icon;
    alert.icons = {Ui("alert_success"), Ui("alert_error"), Ui("alert_reward")};
    alert.loadingIcon = &loading.Owner();
    alert.closeButton = &close.Owner();
    dialog.Owner().SetActive(false);
    return alert;
}

} // namespace game
