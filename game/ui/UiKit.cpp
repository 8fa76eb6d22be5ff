/*
 * Assembles the two dialogs object by object: a backdrop and panel first, then the panel's
 * contents, then the references the driving component needs, and last the switch to inactive.
 * Click listeners hold engine handles to that component and do nothing once it is gone. Later
 * siblings draw over earlier ones, so the order of creation is also the order of layers.
 */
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
#include "game/ui/AutoRotateSpinner.h"
#include "game/ui/BasicModal.h"
#include "game/ui/ButtonTweener.h"
#include "game/ui/LanguageModal.h"
#include "game/ui/LanguageTile.h"
#include "game/ui/LocalizedLabel.h"

#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace game {
namespace {

// Completes the path for sprites of the shared UI set, so callers pass the bare name.
std::shared_ptr<engine::Sprite> Ui(const std::string& name) {
    return engine::UiSprites::Load("Sprites/ui/" + name);
}

} // namespace

AlertManager& UiKit::BuildAlert(engine::Scene&) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("AlertCanvas", ALERT_SORT_ORDER);
    engine::GameObject& root = canvas.Owner();
    // The manager sits on the canvas root and the modal on the child dialog, so hiding the dialog
    // leaves the manager's object active.
    auto& alert = root.AddComponent<AlertManager>();

    engine::RectTransform& dialog = engine::UiFactory::CreateElement(root, "Alert");
    dialog.Stretch();
    auto& modal = dialog.Owner().AddComponent<BasicModal>();

    // Created with zero alpha; the strength of the dim is the separate modal.backdropAlpha of 0.6
    // set below.
    engine::UiImage& backdrop = engine::UiFactory::CreateImage(dialog.Owner(), "Backdrop", nullptr,
                                                               {1080, 1920}, {0.02f, 0.03f, 0.10f, 0.0f});
    backdrop.GetRectTransform().Stretch({-200, -400, -200, -400}); // past the edges of any screen shape
    // The listeners capture this handle by value and test it before use, so a click that comes
    // after the manager is destroyed is ignored.
    engine::Handle<AlertManager> self(&alert);
    backdrop.Owner().AddComponent<engine::Button>().AddClickListener([self] {
        if (self) {
            self->Dismiss();
        }
    });

    const glm::vec2 panelSize{880, 740};
    engine::UiImage& panel = engine::UiFactory::CreateImage(dialog.Owner(), "Panel", Ui("panel"), panelSize);
    panel.GetRectTransform().Place({0.5f, 0.5f}, panelSize, {0, 40});

    engine::UiImage& icon =
        engine::UiFactory::CreateImage(panel.Owner(), "Icon", Ui("alert_success"), {200, 200});
    icon.GetRectTransform().Place({0.5f, 1.0f}, {200, 200}, {0, -50});
    icon.SetPreserveAspect(true);
    // Decorations give up raycasts so that they cannot take a tap from the controls or the panel.
    icon.SetRaycastTarget(false);

    // The busy indicator: a ring of fading dots that turns on real time, also over a frozen game.
    engine::RectTransform& loading = engine::UiFactory::CreateElement(panel.Owner(), "Loading", {170, 170});
    loading.Place({0.5f, 1.0f}, {170, 170}, {0, -65});
    const int dots = 10;
    for (int i = 0; i < dots; ++i) {
        // Angles are divided by `dots`, so the last dot stops one step short of the first. Dot 0
        // sits at the top at (0, 62) and dot 1, at 36 degrees, at about (36, 50), which runs
        // clockwise.
        float angle = glm::two_pi<float>() * static_cast<float>(i) / dots;
        float size = 22.0f + 14.0f * static_cast<float>(i) / dots;
        glm::vec4 color = SceneStyle::TEXT_DARK;
        // Divides by dots - 1 so the last dot reaches full opacity: alpha runs from 0.15 at i = 0
        // through about 0.62 at i = 5 to 1.0 at i = 9. Sizes grow along with it, from 22 to 34.6.
        color.w = 0.15f + 0.85f * static_cast<float>(i) / (dots - 1);
        engine::UiImage& dot =
            engine::UiFactory::CreateImage(loading.Owner(), "Dot", Ui("particle_dot"), {size, size}, color);
        dot.GetRectTransform().Place({0.5f, 0.5f}, {size, size},
                                     {std::sin(angle) * 62.0f, std::cos(angle) * 62.0f});
        dot.SetRaycastTarget(false);
    }
    auto& spinner = loading.Owner().AddComponent<AutoRotateSpinner>();
    spinner.axis = {0.0f, 0.0f, -1.0f};
    spinner.speed = 6.0f;

    // Title and message start empty; the manager gets both labels below.
    engine::Label& title = engine::UiFactory::CreateLabel(panel.Owner(), "Title", "", 76, {700, 120});
    title.GetRectTransform().Place({0.5f, 1.0f}, {700, 120}, {0, -280});
    title.SetFont(engine::Font::Named("display"));
    title.SetColor(SceneStyle::TEXT_DARK);
    title.SetAutoSize(true, 36, 76);
    title.SetRaycastTarget(false);

    engine::Label& message =
        engine::UiFactory::CreateLabel(panel.Owner(), "Message", "", 50, {760, 260},
                                       engine::TextAlign::Center, engine::TextVerticalAlign::Middle);
    message.GetRectTransform().Place({0.5f, 1.0f}, {760, 260}, {0, -410});
    message.SetColor(SceneStyle::TEXT_DARK);
    message.SetWrap(true);
    // Wrapping and auto-size work together here: long messages break into lines and may shrink
    // from 50 down to 28 to stay inside the 760 by 260 box.
    message.SetAutoSize(true, 28, 50);
    message.SetRaycastTarget(false);

    engine::Button& close =
        engine::UiFactory::CreateButton(panel.Owner(), "Close", Ui("round_close"), {130, 130});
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
    // Done last, once the modal and the manager have their references.
    dialog.Owner().SetActive(false);
    return alert;
}

LanguageModal& UiKit::BuildLanguagePicker(engine::GameObject& canvasRoot) {
    engine::RectTransform& root = engine::UiFactory::CreateElement(canvasRoot, "LanguageModal");
    root.Stretch();
    auto& picker = root.Owner().AddComponent<LanguageModal>();
    engine::Handle<LanguageModal> self(&picker);
    // Shared by the backdrop and the close button. It toggles, so the same call would open a
    // closed picker; both controls are children of the root and out of reach while it is inactive.
    auto toggle = [self] {
        if (self) {
            self->ToggleModal();
        }
    };

    engine::UiImage& backdrop = engine::UiFactory::CreateImage(root.Owner(), "Backdrop", nullptr,
                                                               {1080, 1920}, {0.0f, 0.0f, 0.0f, 0.0f});
    backdrop.GetRectTransform().Stretch({-200, -400, -200, -400});
    backdrop.Owner().AddComponent<engine::Button>().AddClickListener(toggle);

    const glm::vec2 panelSize{940, 1320};
    engine::UiImage& panel = engine::UiFactory::CreateImage(root.Owner(), "Panel", Ui("panel"), panelSize);
    panel.GetRectTransform().Place({0.5f, 0.5f}, panelSize);

    // The text is a table key rather than wording, which is why a LocalizedLabel is added to the
    // same object below.
    engine::Label& title =
        engine::UiFactory::CreateLabel(panel.Owner(), "Title", "language_title", 80, {700, 130});
    title.GetRectTransform().Place({0.5f, 1.0f}, {700, 130}, {0, -70});
    title.SetFont(engine::Font::Named("display"));
    title.SetColor(SceneStyle::TEXT_DARK);
    title.SetRaycastTarget(false);
    title.Owner().AddComponent<LocalizedLabel>();

    engine::RectTransform& grid = engine::UiFactory::CreateElement(panel.Owner(), "Tiles", {820, 1020});
    grid.Place({0.5f, 0.0f}, {820, 1020}, {0, 60});
    const glm::vec2 tileSize{390, 320};
    // A tile's place comes from its index, not from the order of iteration, so the map may list
    // the codes in any order.
    for (const auto& [code, index] : picker.languageMap) {
        // Two columns, filled row by row: index 3 gives column 1, row 1 and the offset (430,
        // -350). The steps leave gaps of 40 and 30 between tiles. The 820 by 1020 grid holds
        // exactly three rows, so an index of 6 or more would land below it.
        int column = index % 2;
        int row = index / 2;
        engine::Button& tileButton =
            engine::UiFactory::CreateButton(grid.Owner(), code, Ui("cell"), tileSize);
        auto& tileRect = *tileButton.Owner().GetComponent<engine::RectTransform>();
        tileRect.Place({0.0f, 1.0f}, tileSize, {column * 430.0f, -row * 350.0f}); // pivot: top left
        tileButton.Owner().AddComponent<ButtonTweener>();
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        int chosen = index;
        tileButton.AddClickListener([self, chosen] {
            if (self) {
                self->SelectLanguage(chosen);
            }
        });
        auto& tile = tileButton.Owner().AddComponent<LanguageTile>();

        engine::UiImage& flag = engine::UiFactory::CreateImage(
            tileButton.Owner(), "Flag", engine::UiSprites::Load("Language/" + code), {216, 162});
        flag.GetRectTransform().Place({0.5f, 1.0f}, {216, 162}, {0, -40});
        flag.SetRaycastTarget(false);
        // Sprites use the code as it is, table keys use lower case: "EN" loads "Language/EN" and
        // asks for "language_en".
        std::string lower = code;
        for (char& c : lower) {
            // The cast to unsigned char matters because std::tolower is undefined for negative
            // values other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        engine::Label& name =
            engine::UiFactory::CreateLabel(tileButton.Owner(), "Name", "language_" + lower, 52, {350, 80});
        name.GetRectTransform().Place({0.5f, 0.0f}, {350, 80}, {0, 36});
        name.SetColor(SceneStyle::TEXT_DARK);
        name.SetRaycastTarget(false);
        name.Owner().AddComponent<LocalizedLabel>();

        engine::UiImage& outline = engine::UiFactory::CreateImage(
            tileButton.Owner(), "Outline", Ui("frame_outline"), tileSize, LanguageTile::NORMAL_COLOR);
        // Negative margins let the frame reach 6 units past the tile on every side.
        outline.GetRectTransform().Stretch({-6, -6, -6, -6});
        outline.SetRaycastTarget(false);
        engine::UiImage& check =
            engine::UiFactory::CreateImage(tileButton.Owner(), "Check", Ui("check"), {96, 96});
        check.GetRectTransform().Place({1.0f, 1.0f}, {96, 96}, {-14, -14});
        check.SetRaycastTarget(false);
        // Zero scale hides the mark while its object stays active, so selecting a tile can scale
        // it up.
        check.GetTransform().SetLocalScale(glm::vec3(0.0f));

        tile.outlineImage = &outline;
        tile.checkMark = &check.Owner();
        // Appended in the map's order, so a position in `tiles` need not equal a language index.
        picker.tiles.emplace_back(&tile);
    }

    engine::Button& close =
        engine::UiFactory::CreateButton(panel.Owner(), "Close", Ui("round_close"), {130, 130});
    close.Owner().GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {130, 130}, {-30, -30});
    close.Owner().AddComponent<ButtonTweener>();
    close.AddClickListener(toggle);

    picker.modal = &panel.Owner();
    picker.backdrop = &backdrop;
    // Unlike the alert, the driving component sits on the object being hidden, so callers need the
    // returned reference to open the picker.
    root.Owner().SetActive(false);
    return picker;
}

} // namespace game
