/*
 * Builds three panels as trees of UI objects and wires them to their controllers: the connection
 * popup, the settings with their credits, and the rating prompt. Each builder makes a canvas, puts
 * the controlling component on a stretched root below it, hands that component pointers to the
 * parts it drives, and switches the root off once its children exist, so the panel starts closed.
 * Taps travel the other way, through click listeners that hold references to the controller, which
 * therefore has to outlive the buttons. The connection popup differs in that a separate manager
 * object drives it, and both outlive the scene that built them.
 */
#include "game/scenes/ServicePanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/Credits.h"
#include "game/scenes/UiParts.h"
#include "game/services/ConnectionManager.h"
#include "game/services/ConnectionPopup.h"
#include "game/services/FeedbackManager.h"
#include "game/ui/CreditsPager.h"
#include "game/ui/SettingsController.h"
#include "game/ui/TextFit.h"
#include "sdk/config/SdkConfig.h"

namespace game {
namespace {

// Takes a bare sprite name: Ui("panel") loads "Sprites/ui/panel".
std::shared_ptr<engine::Sprite> Ui(const std::string& name) {
    return engine::UiSprites::Load("Sprites/ui/" + name);
}

// A full-screen dim behind a panel; it takes the taps that miss the panel.
engine::UiImage& Backdrop(engine::GameObject& parent, float alpha) {
    // The 100 by 100 size is only a starting value, since Stretch() below sizes the dim from its
    // parent.
    engine::UiImage& dim = engine::UiFactory::CreateImage(parent, "Backdrop", Ui("white"), {100, 100},
                                                          glm::vec4(0.05f, 0.04f, 0.12f, alpha));
    dim.GetRectTransform().Stretch({-400, -400, -400, -400}); // past the edges of any phone shape
    return dim;
}

// Centres the panel in its parent, shifted vertically by y. Callers hang their content on the
// returned image's Owner(), so offsets inside a panel are relative to the panel and not to the
// screen.
engine::UiImage& Panel(engine::GameObject& parent, glm::vec2 size, float y = 0.0f) {
    engine::UiImage& panel = engine::UiFactory::CreateImage(parent, "Panel", Ui("panel"), size);
    panel.GetRectTransform().Place({0.5f, 0.5f}, size, {0, y});
    return panel;
}

} // namespace

// Builds the popup first and the manager second, because the manager needs the popup's address.
// The scene is used only to create the manager's object.
ConnectionManager& ServicePanels::BuildConnection(engine::Scene& scene) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("ConnectionCanvas", CONNECTION_SORT_ORDER);
    // The canvas has to survive along with the manager below. If a scene load destroyed it, the
    // manager would be left pointing at a popup that is gone.
    canvas.Owner().SurviveSceneLoads();
    engine::RectTransform& root = engine::UiFactory::CreateElement(canvas.Owner(), "Popup");
    root.Stretch();
    auto& popup = root.Owner().AddComponent<ConnectionPopup>();
    Backdrop(root.Owner(), 0.55f);
    engine::UiImage& panel = Panel(root.Owner(), {860, 560});
    popup._popup = &panel.GetRectTransform();

    // "Waiting" and "Connected" both stretch over the same panel, so only one of them should be
    // active at a time. ConnectionPopup gets a pointer to each in order to switch between them.
    engine::RectTransform& waiting = engine::UiFactory::CreateElement(panel.Owner(), "Waiting", {860, 560});
    waiting.Stretch();
    UiParts::Icon(waiting.Owner(), "Icon", "alert_error", {150, 150})
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {150, 150}, {0, -130});
    UiParts::Localized(waiting.Owner(), "Title", "connection_lost", 64, {760, 110}, false)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {760, 110}, {0, -30});
    UiParts::Localized(waiting.Owner(), "Message", "connection_waiting", 48, {760, 90}, false, false)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {760, 90}, {0, -140});
    popup._waitingForConnectionContainer = &waiting.Owner();

    engine::RectTransform& connected =
        engine::UiFactory::CreateElement(panel.Owner(), "Connected", {860, 560});
    connected.Stretch();
    UiParts::Icon(connected.Owner(), "Icon", "alert_success", {150, 150})
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {150, 150}, {0, -130});
    UiParts::Localized(connected.Owner(), "Title", "connection_back", 64, {760, 110}, false)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {760, 110}, {0, -60});
    // Starts off while "Waiting" stays on, so the popup's first state is the lost connection.
    connected.Owner().SetActive(false);
    popup._gotConnectedContainer = &connected.Owner();
    // Only the popup's root is switched off, while the canvas above it stays active.
    root.Owner().SetActive(false);

    // The manager sits on an object of its own, outside the popup's root, so switching the popup
    // off does not switch off the code that has to show it again.
    engine::GameObject& object = scene.CreateObject("ConnectionManager");
    object.SurviveSceneLoads();
    auto& manager = object.AddComponent<ConnectionManager>();
    manager._popup = &popup;
    // The address is read from the settings once, while building. A later change to the setting
    // does not reach the manager from here.
    manager.probeAddress = sdk::SdkConfig::Instance().GetString("connectivityProbe");
    return manager;
}

namespace {

// One switch: a round button with the feature's icon (tinted by the controller) and its name under it.
engine::UiImage& Switch(engine::GameObject& panel, const char* name, const char* icon, const char* key,
                        float x, std::function<void()> click) {
    engine::Button& button = UiParts::SpriteButton(panel, name, "round_white", {200, 200});
    // All switches hang at the same height from the panel's top edge, and x alone picks the
    // column.
    UiParts::Rect(button).Place({0.5f, 1.0f}, {200, 200}, {x, -250});
    engine::UiImage& image = UiParts::Icon(button.Owner(), "Icon", icon, {120, 120});
    image.GetRectTransform().Place({0.5f, 0.5f}, {120, 120});
    engine::Label& label = UiParts::Localized(button.Owner(), "Label", key, 40, {260, 64}, false);
    // Anchored to the button's bottom edge and moved down by 48. The columns are 280 apart and the
    // label is 260 wide, so neighbouring names keep a gap of 20.
    label.GetRectTransform().Place({0.5f, 0.0f}, {260, 64}, {0, -48});
    // Returning the icon and not the button suits the callers, which store it in settingImages.
    // The click handler is already fully wired at this point.
    button.AddClickListener(std::move(click));
    return image;
}

// Makes a button whose label is inset by 60 in width and 40 in height, so a size of 520 by 160
// leaves 460 by 120 for the text. A size of 60 by 40 or less would leave no room for it.
engine::Button& WideButton(engine::GameObject& parent, const char* name, const char* sprite, const char* key,
                           glm::vec2 size, glm::vec2 anchor, glm::vec2 offset) {
    engine::Button& button = UiParts::SpriteButton(parent, name, sprite, size);
    UiParts::Rect(button).Place(anchor, size, offset);
    UiParts::Localized(button.Owner(), "Label", key, 52, {size.x - 60, size.y - 40}, true)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {size.x - 60, size.y - 40}, {0, 4});
    return button;
}

// Builds the credits under the settings' own root, so closing the settings hides the credits as
// well. The pager gets its label, buttons and page label before SetText() is called. If
// Credits::Text() yields nothing, the text shown is "-".
void BuildCredits(SettingsController& settings, engine::GameObject& root) {
    engine::RectTransform& panelRoot = engine::UiFactory::CreateElement(root, "CreditsPanel");
    panelRoot.Stretch();
    engine::UiImage& panel = Panel(panelRoot.Owner(), {960, 1500});
    // Keeps taps on the credits from falling through to the settings buttons that lie behind them.
    panel.SetRaycastTarget(true);
    UiParts::Localized(panel.Owner(), "Title", "settings_credits", 70, {800, 110}, false)
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {800, 110}, {0, -90});

    // One page at a time: the text is the licences' full wording, dozens of phone screens long.
    glm::vec2 view{840, 900};
    auto& pager = panel.Owner().AddComponent<CreditsPager>();
    engine::Label& label = engine::UiFactory::CreateLabel(
        panel.Owner(), "Text", "", 32, view, engine::TextAlign::Left, engine::TextVerticalAlign::Top);
    label.SetColor(UiParts::INK);
    label.SetWrap(true);
    // The text is shown as written: anything in a licence that looks like a markup tag must appear
    // as plain characters and not be taken as formatting.
    label.SetRichTextEnabled(false);
    label.SetRaycastTarget(false);
    label.GetRectTransform().Place({0.5f, 1.0f}, view, {0, -200});
    pager.label = &label;

    engine::Button& previous = UiParts::SpriteButton(panel.Owner(), "Previous", "round_back", {120, 120});
    UiParts::Rect(previous).Place({0.5f, 0.0f}, {120, 120}, {-300, 300});
    // The pager is a component of the panel that also holds both arrow buttons, so the captured
    // reference lasts as long as they do.
    previous.AddClickListener([&pager] { pager.PreviousPage(); });
    pager.previousButton = &previous;
    engine::Button& next = UiParts::SpriteButton(panel.Owner(), "Next", "round_play", {120, 120});
    UiParts::Rect(next).Place({0.5f, 0.0f}, {120, 120}, {300, 300});
    next.AddClickListener([&pager] { pager.NextPage(); });
    pager.nextButton = &next;
    // "1 / 1" is a starting text. The label is handed to the pager below so that it can be kept in
    // step with the page shown.
    engine::Label& page =
        engine::UiFactory::CreateLabel(panel.Owner(), "Page", "1 / 1", 44, {360, 80},
                                       engine::TextAlign::Center, engine::TextVerticalAlign::Middle);
    page.SetColor(UiParts::INK);
    page.GetRectTransform().Place({0.5f, 0.0f}, {360, 80}, {0, 300});
    pager.pageLabel = &page;
    engine::Button& close = WideButton(panel.Owner(), "Close", "button_orange", "common_close", {420, 150},
                                       {0.5f, 0.0f}, {0, 120});
    // Close goes through the settings controller, which gets the credits root at the end of this
    // method, and not through the pager, which only turns pages.
    close.AddClickListener([&settings] { settings.ToggleCredits(); });
    panelRoot.Owner().SetActive(false);
    // Given while closed, so the pages are made when the panel first opens.
    pager.SetText(Credits::Readable(Credits::Text(engine::Paths::AssetsDir()).value_or("-")));
    settings.creditsPanel = &panelRoot.Owner();
}

} // namespace

// The controller is added before any button because every listener here captures it by reference.
SettingsController& ServicePanels::BuildSettings() {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("SettingsCanvas", SETTINGS_SORT_ORDER);
    engine::RectTransform& root = engine::UiFactory::CreateElement(canvas.Owner(), "Settings");
    root.Stretch();
    auto& settings = root.Owner().AddComponent<SettingsController>();
    engine::UiImage& dim = Backdrop(root.Owner(), 0.25f);
    auto& dimButton = dim.Owner().AddComponent<engine::Button>();
    // The backdrop can be tapped only while the root is active, that is, while the settings are
    // open, so a toggle from here closes them. The Close button relies on the same thing.
    dimButton.AddClickListener([&settings] { settings.ToggleSettings(); });
    settings.backdrop = &dim;

    engine::UiImage& panel = Panel(root.Owner(), {940, 1100});
    panel.SetRaycastTarget(true); // taps on the panel do not reach the backdrop
    settings.modal = &panel.Owner();
    UiParts::Localized(panel.Owner(), "Title", "settings_title", 80, {760, 120}, false)
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {760, 120}, {0, -110});
    // The slots are fixed: 0 is sound, 1 is music and 2 is vibration. Keep each icon paired with
    // the handler passed beside it when changing this order.
    settings.settingImages[0] = &Switch(panel.Owner(), "Sound", "icon_sound", "settings_sound", -280,
                                        [&settings] { settings.HandleSfxClick(); });
    settings.settingImages[1] = &Switch(panel.Owner(), "Music", "icon_music", "settings_music", 0,
                                        [&settings] { settings.HandleMusicClick(); });
    settings.settingImages[2] = &Switch(panel.Owner(), "Vibration", "icon_vibration", "settings_vibration",
                                        280, [&settings] { settings.HandleHapticClick(); });

    engine::Button& privacy = WideButton(panel.Owner(), "Privacy", "button_blue", "settings_privacy",
                                         {760, 140}, {0.5f, 0.0f}, {0, 400});
    privacy.AddClickListener([&settings] { settings.OpenPrivacyPolicy(); });
    engine::Button& credits = WideButton(panel.Owner(), "Credits", "button_purple", "settings_credits",
                                         {760, 140}, {0.5f, 0.0f}, {0, 240});
    credits.AddClickListener([&settings] { settings.ToggleCredits(); });
    engine::Button& close = WideButton(panel.Owner(), "Close", "button_orange", "common_close", {420, 140},
                                       {0.5f, 0.0f}, {0, 70});
    close.AddClickListener([&settings] { settings.ToggleSettings(); });

    // Built after the settings panel and under the same root, so the credits come later among the
    // root's children and lie over the panel when open.
    BuildCredits(settings, root.Owner());
    root.Owner().SetActive(false);
    return settings;
}

// Puts the FeedbackManager on the prompt's root, so switching the prompt off also makes the
// manager's own object inactive. Callers use the returned reference to reach it while it is
// hidden.
FeedbackManager& ServicePanels::BuildRatingPrompt() {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("RateCanvas", RATE_SORT_ORDER);
    engine::RectTransform& root = engine::UiFactory::CreateElement(canvas.Owner(), "Prompt");
    root.Stretch();
    auto& prompt = root.Owner().AddComponent<FeedbackManager>();
    // Unlike the settings' backdrop, this one gets no click listener, so a tap beside the panel
    // does not close the prompt.
    Backdrop(root.Owner(), 0.45f);
    engine::UiImage& panel = Panel(root.Owner(), {940, 860});
    panel.SetRaycastTarget(true);
    prompt._popup = &panel.GetRectTransform();
    UiParts::Localized(panel.Owner(), "Title", "rate_title", 72, {820, 120}, false)
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {820, 120}, {0, -110});
    UiParts::Localized(panel.Owner(), "Message", "rate_message", 46, {820, 90}, false, false)
        .GetRectTransform()
        .Place({0.5f, 1.0f}, {820, 90}, {0, -220});

    engine::RectTransform& stars = engine::UiFactory::CreateElement(panel.Owner(), "Stars", {820, 170});
    stars.Place({0.5f, 0.5f}, {820, 170}, {0, -10});
    for (int i = 0; i < FeedbackManager::STARS; ++i) {
        engine::Button& slot = engine::UiFactory::CreateButton(stars.Owner(), "Star" + std::to_string(i + 1),
                                                               Ui("star_empty"), {150, 150});
        // Stars stand 160 apart, centred on the third: i = 0 gives -320, i = 2 gives 0 and i = 4
        // gives 320. At 150 wide, five stars span 790 of the row's 820. The 2.0 fits a count of
        // five, so another STARS value would need a new middle and a new width check.
        UiParts::Rect(slot).Place({0.5f, 0.5f}, {150, 150}, {(static_cast<float>(i) - 2.0f) * 160.0f, 0});
        // The filled star lies over the empty one that the button itself draws. Each starts off,
        // so the prompt opens with no rating showing.
        engine::UiImage& fill = UiParts::Icon(slot.Owner(), "Fill", "star", {150, 150});
        fill.GetRectTransform().Stretch();
        fill.Owner().SetActive(false);
        // A copy made in each pass, counted from 1, so the first star sends 1. Capturing i by
        // reference instead would leave the listeners with a variable that is gone after the loop.
        int rating = i + 1;
        slot.AddClickListener([&prompt, rating] { prompt.SetRating(rating); });
        // Stored by i, so the star that sends rating r is found at index r - 1.
        prompt._stars[i] = &slot.Owner();
    }
    engine::Button& rate =
        WideButton(panel.Owner(), "Rate", "button_green", "rate_button", {520, 160}, {0.5f, 0.0f}, {0, 140});
    // Rate() takes no argument, so the chosen number has to reach the manager earlier, through the
    // stars' SetRating() calls.
    rate.AddClickListener([&prompt] { prompt.Rate(); });
    prompt._rateButton = &rate;
    root.Owner().SetActive(false);
    return prompt;
}

} // namespace game
