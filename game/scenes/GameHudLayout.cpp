/*
 * Builds the whole match HUD in one pass: each widget is created, placed, then stored by address
 * in the component that will drive it, while clicks are bound to the HUD, the controller or the
 * reactions. Small local helpers make the pieces that repeat: answer rows, hint panels and
 * pointing hands. Order matters, since a later sibling draws over an earlier one and the tutorial
 * borrows the two-answer layout, which must exist first. What belongs to a running round hangs
 * from one parent that is left switched off; the waiting view, the back button and the hint panels
 * hang from the canvas itself.
 */
#include "game/scenes/GameHudLayout.h"

#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/GameController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/ReactController.h"
#include "game/match/RoundIndicator.h"
#include "game/match/TutorialManager.h"
#include "game/scenes/UiParts.h"

#include <string>
#include <vector>

namespace game {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::UiSprites;

// Where one answer button goes. The size is left out because the buttons of one layout share it;
// the anchor also serves as the button's pivot, so with a bottom-centre anchor the offset leads to
// the middle of the button's lower edge.
struct ButtonSlot {
    glm::vec2 anchor;
    glm::vec2 offset;
};

// The answer buttons of one layout: wide orange buttons at the bottom, under their areas.
AnswersWrapper& BuildAnswers(GameObject& parent, const std::string& name, glm::vec2 size,
                             const std::vector<ButtonSlot>& slots, float fontSize) {
    // The holder covers its whole parent, so the slots' anchors count from the screen's edges
    // wherever the layout is hung. That lets the HUD and the tutorial pass the same slots and get
    // the same places.
    engine::RectTransform& holder = UiFactory::CreateElement(parent, name);
    holder.Stretch();
    auto& layout = holder.Owner().AddComponent<AnswersWrapper>();
    // The four lists filled at the end of this loop run in parallel: entry i of each belongs to
    // the same button, and i is also the answer's index. A step that skips one list would shift
    // the others against it.
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::Button& button =
            UiParts::SpriteButton(holder.Owner(), "Answer" + std::to_string(i), "button_white", size);
        UiParts::Rect(button).Place(slots[i].anchor, size, slots[i].offset);
        auto* image = button.Owner().GetComponent<engine::UiImage>();
        // The sprite is white, so the tint alone decides the colour a player sees.
        image->SetColor(layout.BUTTON_COLOR);
        engine::Label& label =
            UiParts::Outlined(button.Owner(), "Label", "", fontSize, size - glm::vec2(70.0f, 50.0f));
        // The text box is the button less 70 by 50 units, which keeps long answers off the rounded
        // edges: a 470 x 200 button leaves 400 x 150, a 320 x 190 one 250 x 140. It sits 6 units
        // above the middle.
        label.GetRectTransform().Place({0.5f, 0.5f}, size - glm::vec2(70.0f, 50.0f), {0.0f, 6.0f});
        label.SetWrap(true);
        engine::UiImage& mark = UiParts::Icon(button.Owner(), "Mark", "check", {96.0f, 96.0f});
        mark.GetRectTransform().Place({0.0f, 1.0f}, {96.0f, 96.0f}, {26.0f, -20.0f});
        // The mark is made in advance for every button and starts hidden, so showing a result
        // needs no new objects.
        mark.Owner().SetActive(false);
        layout.answerButtons.emplace_back(&button);
        layout.answerButtonImages.emplace_back(image);
        layout.answerLabels.emplace_back(&label);
        layout.answerMarks.emplace_back(&mark);
    }
    return layout;
}

// Two answers sit either side of the centre line (the tutorial's pointer moves by the buttons' x).
std::vector<ButtonSlot> TwoSlots() {
    // With buttons 470 wide, centres at -250 and 250 leave a gap of 30 between them (-15 to 15). A
    // wider button needs wider offsets here.
    return {{{0.5f, 0.0f}, {-250, 190}}, {{0.5f, 0.0f}, {250, 190}}};
}
// Places pin a corner or edge of the element (its pivot is its anchor): these are bottom-centre points.
std::vector<ButtonSlot> ThreeSlots() {
    // Buttons 320 wide at steps of 355 leave gaps of 35, and the outer edges fall at 515 from the
    // centre, inside the 540 of half a reference screen.
    return {{{0.5f, 0.0f}, {-355, 190}}, {{0.5f, 0.0f}, {0, 190}}, {{0.5f, 0.0f}, {355, 190}}};
}
// Areas 2 and 3 stand behind 0 and 1: their buttons are the upper row.
std::vector<ButtonSlot> FourSlots() {
    // The lower row is 170 high and starts at 150, so it ends at 320 and the upper row, at 340,
    // clears it by 20. The order of the entries is the order of the answer indices.
    return {{{0.5f, 0.0f}, {-250, 150}},
            {{0.5f, 0.0f}, {250, 150}},
            {{0.5f, 0.0f}, {-250, 340}},
            {{0.5f, 0.0f}, {250, 340}}};
}

// Makes a full-screen, see-through panel with one text bubble and returns its group, so that the
// panel can be faded as a whole. It lets touches through by default; a caller whose panel has
// buttons must turn blocking on afterwards.
engine::CanvasGroup& HintPanel(GameObject& canvas, const std::string& name, const std::string& key,
                               glm::vec2 anchor, glm::vec2 offset) {
    engine::RectTransform& panel = UiFactory::CreateElement(canvas, name);
    // Callers hang pointers on this panel with screen anchors, which works only while it covers
    // the canvas.
    panel.Stretch();
    auto& group = panel.Owner().AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    engine::UiImage& bubble =
        UiFactory::CreateImage(panel.Owner(), "Bubble", UiSprites::Load("Sprites/ui/panel_dark"),
                               {860.0f, 150.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.92f));
    bubble.GetRectTransform().Place(anchor, {860.0f, 150.0f}, offset);
    bubble.SetRaycastTarget(false);
    engine::Label& text = UiParts::Localized(bubble.Owner(), "Text", key, 50, {800.0f, 120.0f}, true, false);
    text.GetRectTransform().Place({0.5f, 0.5f}, {800.0f, 120.0f});
    text.SetWrap(true);
    return group;
}

// Makes a hand whose fingertip, not its corner, lies on the given point. Place sets the pivot to
// the anchor, so the fingertip pivot has to be set after it; in the other order Place would
// overwrite it.
engine::GameObject& Pointer(GameObject& parent, glm::vec2 anchor, glm::vec2 offset) {
    engine::UiImage& hand = UiParts::Icon(parent, "Pointer", "hand", {170.0f, 170.0f});
    hand.GetRectTransform().Place(anchor, {170.0f, 170.0f}, offset);
    hand.GetRectTransform().SetPivot({0.35f, 0.95f}); // the fingertip
    return hand.Owner();
}

} // namespace

// The listeners below capture references to components and to the controller, not to locals of
// this function, so they stay valid after it returns as long as those objects live. The controller
// must therefore outlast the HUD's buttons.
GameOldCanvas& GameHudLayout::Build(GameController& controller) {
    engine::Canvas& canvas = UiFactory::CreateCanvas(CANVAS, SORT_ORDER);
    GameObject& root = canvas.Owner();
    GameOldCanvas& hud = root.AddComponent<GameOldCanvas>();
    hud.canvas = &canvas;

    // The waiting view: until the bots have come in and the first question is up.
    engine::UiImage& waiting =
        UiFactory::CreateImage(root, "WaitingPlayers", UiSprites::Load("Sprites/ui/panel_dark"),
                               {820.0f, 150.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
    // A child of the canvas and not of the game elements, so it can show while those are switched
    // off.
    waiting.GetRectTransform().Place({0.5f, 1.0f}, {820.0f, 150.0f}, {0.0f, -290.0f});
    engine::Label& waitingText =
        UiParts::Localized(waiting.Owner(), "Text", "game_waiting", 58, {760.0f, 110.0f}, true);
    waitingText.GetRectTransform().Place({0.5f, 0.5f}, {760.0f, 110.0f});
    hud.waitingPlayersObject = &waiting.Owner();

    // One parent for the round's widgets: switching it on or off shows or hides them together,
    // without touching the state each one has of its own.
    engine::RectTransform& elements = UiFactory::CreateElement(root, "GameElements");
    elements.Stretch();
    GameObject& game = elements.Owner();
    hud.gameElements = &game;

    // Top rows: the round title and dots, the timer, the question.
    engine::Label& round = UiParts::Outlined(game, "RoundLabel", "ROUND 1", 66, {460.0f, 90.0f});
    round.GetRectTransform().Place({0.5f, 1.0f}, {460.0f, 90.0f}, {0.0f, -42.0f});
    hud.roundLabel = &round;

    // Each round takes 58 units: a ring of 46 and a gap of 12. Twelve rounds make the row 696
    // wide.
    engine::RectTransform& dots =
        UiFactory::CreateElement(game, "RoundIndicator", {MAX_ROUNDS * 58.0f, 52.0f});
    dots.Place({0.5f, 1.0f}, {MAX_ROUNDS * 58.0f, 52.0f}, {0.0f, -135.0f});
    auto& indicator = dots.Owner().AddComponent<RoundIndicator>();
    for (int i = 0; i < MAX_ROUNDS; ++i) {
        engine::UiImage& ring =
            UiParts::Icon(dots.Owner(), "Ring" + std::to_string(i), "round_ring", {46.0f, 46.0f});
        ring.GetRectTransform().Place({0.5f, 0.5f}, {46.0f, 46.0f}, {58.0f * i, 0.0f}); // centred when shown
        engine::UiImage& fill = UiParts::Icon(ring.Owner(), "Fill", "round_fill", {46.0f, 46.0f});
        // The fill starts transparent rather than inactive, so its alpha alone brings it in. Ring
        // i and fill i are stored at the same index.
        fill.SetAlpha(0.0f);
        indicator.roundRings.emplace_back(&ring.Owner());
        indicator.roundFills.emplace_back(&fill);
    }
    hud.roundIndicator = &indicator;

    engine::UiImage& timerBack =
        UiFactory::CreateImage(game, "Timer", UiSprites::Load("Sprites/ui/timer_back"), {860.0f, 48.0f});
    // The bar is moved 30 to the right to make room for the clock at its left end. It spans -350
    // to 410 and the clock begins at -420, so the two together look centred.
    timerBack.GetRectTransform().Place({0.5f, 1.0f}, {760.0f, 48.0f}, {30.0f, -200.0f});
    timerBack.SetRaycastTarget(false);
    engine::UiImage& timerFill = UiFactory::CreateImage(
        timerBack.Owner(), "Fill", UiSprites::Load("Sprites/ui/timer_fill"), {744.0f, 34.0f});
    // Insets of 8 at the sides and 7 above and below leave 744 x 34 of the 760 x 48 back, so the
    // frame stays visible around the fill.
    timerFill.GetRectTransform().Stretch({8.0f, 7.0f, 8.0f, 7.0f});
    // A filled image is cut off at a fraction of its width instead of being squeezed, so the bar's
    // art keeps its shape as the time runs down. It starts full.
    timerFill.SetType(engine::ImageType::Filled);
    timerFill.SetFillMethod(engine::FillMethod::Horizontal);
    timerFill.SetFillAmount(1.0f);
    timerFill.SetRaycastTarget(false);
    engine::UiImage& clock = UiParts::Icon(timerBack.Owner(), "Clock", "time_up", {92.0f, 92.0f});
    clock.GetRectTransform().Place({0.0f, 0.5f}, {92.0f, 92.0f}, {-70.0f, 4.0f});
    hud.timerProgressImage = &timerFill;

    engine::UiImage& box =
        UiFactory::CreateImage(game, "QuestionBox", UiSprites::Load("Sprites/ui/panel"), {1010.0f, 300.0f});
    // The box runs from 275 to 575 below the top edge; the picture's holder starts at 595, which
    // leaves 20 between them. Moving or resizing one means moving the other.
    box.GetRectTransform().Place({0.5f, 1.0f}, {1010.0f, 300.0f}, {0.0f, -275.0f});
    box.SetRaycastTarget(false);
    engine::Label& question = UiFactory::CreateLabel(box.Owner(), "QuestionLabel", "", 58, {930.0f, 250.0f});
    question.GetRectTransform().Place({0.5f, 0.5f}, {930.0f, 250.0f}, {0.0f, 6.0f});
    question.SetFont(engine::Font::Named("display"));
    question.SetColor(UiParts::INK);
    question.SetWrap(true);
    question.SetRaycastTarget(false);
    hud.questionBox = &box.Owner();
    hud.questionLabel = &question;

    // The picture, under the question: small until tapped; its frame's size is what zooms.
    engine::RectTransform& holder = UiFactory::CreateElement(game, "Picture", {400.0f, 400.0f});
    holder.Place({0.5f, 1.0f}, {400.0f, 400.0f}, {0.0f, -595.0f});
    // The scale is on the holder so that the frame inside is free to change its own size for the
    // zoom. Whatever size the frame has shows 1.7 times as large on the canvas.
    holder.Owner().GetTransform().SetLocalScale(glm::vec3(1.7f));
    engine::Button& frame =
        UiParts::SpriteButton(holder.Owner(), "QuestionImageBox", "frame_picture", GameOldCanvas::SMALL_SIZE);
    UiParts::Rect(frame).Place({0.5f, 1.0f}, GameOldCanvas::SMALL_SIZE);
    // Pinned by the middle of its top edge, the frame grows downwards and to both sides when it
    // zooms, and its top stays under the question box.
    UiParts::Rect(frame).SetPivot({0.5f, 1.0f});
    frame.AddClickListener([&hud] { hud.ToggleZoomImage(); });
    engine::UiImage& picture =
        UiFactory::CreateImage(frame.Owner(), "QuestionImage", nullptr, {80.0f, 80.0f});
    // The picture stretches with the frame, so zooming has to change only the frame's size.
    // Keeping the aspect fits a picture of any shape inside without distortion, and with touches
    // off the tap reaches the frame's button below.
    picture.GetRectTransform().Stretch({7.0f, 7.0f, 7.0f, 9.0f});
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
    hud.questionImageBox = &UiParts::Rect(frame);
    hud.questionImage = &picture;
    GameObject& hint = Pointer(frame.Owner(), {1.0f, 0.0f}, {-6.0f, 34.0f});
    // The hand inherits the holder's scale too: 0.45 x 1.7 is 0.765, so its 170 units show as
    // about 130.
    hint.GetTransform().SetLocalScale(glm::vec3(0.45f));
    // The hint shows until the player has zoomed once.
    hint.SetActive(engine::Settings::GetInt("pointer", 0) == 0);
    hud.pointerTransform = &hint;
    frame.Owner().SetActive(false);

    // Bottom rows: the answers, the joker and the reactions.
    hud.answerWrappers.emplace_back(&BuildAnswers(game, "Answers2", {470.0f, 200.0f}, TwoSlots(), 54));
    // The layouts go in by number of answers: index 0 has two, 1 has three and 2 has four. The
    // tutorial setup below relies on index 0 being the two-answer one.
    hud.answerWrappers.emplace_back(&BuildAnswers(game, "Answers3", {320.0f, 190.0f}, ThreeSlots(), 46));
    hud.answerWrappers.emplace_back(&BuildAnswers(game, "Answers4", {470.0f, 170.0f}, FourSlots(), 50));
    for (const auto& layout : hud.answerWrappers) {
        for (size_t i = 0; i < layout->answerButtons.size(); ++i) {
            // The listener takes the index by value, because the loop variable is gone by the time
            // a button is pressed.
            int index = static_cast<int>(i);
            layout->answerButtons[i]->AddClickListener([&hud, index] { hud.AnswerQuestion(index); });
        }
        // The three layouts share the bottom of the screen, so all start hidden and one can be
        // switched on to suit the question.
        layout->Owner().SetActive(false);
    }

    engine::Button& joker = UiParts::SpriteButton(game, "Joker", "round_joker", {160.0f, 160.0f});
    UiParts::Rect(joker).Place({1.0f, 0.0f}, {160.0f, 160.0f}, {-40.0f, 430.0f});
    // The joker goes straight to the controller, unlike the answers, which pass through the HUD.
    joker.AddClickListener([&controller] { controller.HandleJokerClick(); });
    engine::UiImage& video = UiParts::Icon(joker.Owner(), "Video", "video", {72.0f, 72.0f});
    video.GetRectTransform().Place({1.0f, 1.0f}, {72.0f, 72.0f}, {-10.0f, -10.0f});
    joker.Owner().SetActive(false);
    hud.jokerButton = &joker.Owner();

    engine::RectTransform& react = UiFactory::CreateElement(game, "React", {150.0f, 150.0f});
    react.Place({0.0f, 0.0f}, {150.0f, 150.0f}, {40.0f, 430.0f});
    auto& reactions = react.Owner().AddComponent<ReactController>();
    engine::Button& reactButton = UiParts::SpriteButton(react.Owner(), "Button", "bubble", {150.0f, 150.0f});
    engine::UiImage& face = engine::UiFactory::CreateImage(
        reactButton.Owner(), "Face", ArenaBuilder::ReactionSprite("react_happy"), {92.0f, 92.0f});
    face.GetRectTransform().Place({0.5f, 0.5f}, {92.0f, 92.0f}, {0.0f, 8.0f});
    face.SetRaycastTarget(false);
    reactButton.AddClickListener([&reactions] { reactions.ToggleReactList(); });
    engine::RectTransform& list = UiFactory::CreateElement(react.Owner(), "ReactList", {130.0f, 6 * 140.0f});
    list.Place({0.5f, 1.0f}, {130.0f, 6 * 140.0f}, {0.0f, 10.0f});
    // Place has put the list at the top edge of the reaction button; moving the pivot to the
    // list's bottom makes it open upwards from there, 10 units above the button.
    list.SetPivot({0.5f, 0.0f});
    const char* pictures[] = {"react_laugh",  "react_love", "react_wow",
                              "react_thumbs", "react_cry",  "react_angry"};
    for (int i = 0; i < 6; ++i) {
        auto sprite = ArenaBuilder::ReactionSprite(pictures[i]);
        engine::Button& pick =
            engine::UiFactory::CreateButton(list.Owner(), pictures[i], sprite, {120.0f, 120.0f});
        // Offsets count up from the bottom, so the index is turned round to keep the array's order
        // from top to bottom: the first picture gets 70 + 140 x 5 = 770, the last 70.
        UiParts::Rect(pick).Place({0.5f, 0.0f}, {120.0f, 120.0f}, {0.0f, 70.0f + 140.0f * (5 - i)});
        // The sprite is captured by value, since the local ends with each turn of the loop.
        pick.AddClickListener([&reactions, sprite] { reactions.HandleReactClick(sprite); });
    }
    list.Owner().SetActive(false);
    reactions.reactList = &list.Owner();
    hud.reactTransform = &react.Owner();
    hud.reactController = &reactions;

    // The praise after a right answer, over the arena.
    engine::Label& praise = UiParts::Outlined(game, "Feedback", "", 120, {960.0f, 170.0f});
    praise.GetRectTransform().Place({0.5f, 0.5f}, {960.0f, 170.0f}, {0.0f, 120.0f});
    praise.SetColor(UiParts::GOLD);
    engine::Label& gems = UiParts::Outlined(praise.Owner(), "FeedbackGem", "+50", 80, {300.0f, 110.0f});
    // The gem line and the bonus line are children of the praise, so they move, scale and hide
    // with it. Below the praise's lower edge the gem line takes 5 to 115 and the bonus 125 to 215,
    // so they do not overlap.
    gems.GetRectTransform().Place({0.5f, 0.0f}, {300.0f, 110.0f}, {-40.0f, -115.0f});
    engine::UiImage& gemIcon = UiParts::Icon(gems.Owner(), "Gem", "gem", {90.0f, 90.0f});
    gemIcon.GetRectTransform().Place({1.0f, 0.5f}, {90.0f, 90.0f}, {-10.0f, 0.0f});
    engine::Label& bonus =
        UiParts::Localized(praise.Owner(), "SpeedBonus", "speed_bonus", 60, {800.0f, 90.0f}, true);
    bonus.GetRectTransform().Place({0.5f, 0.0f}, {800.0f, 90.0f}, {0.0f, -215.0f});
    hud.feedbackLabel = &praise;
    hud.feedbackGemLabel = &gems;
    hud.speedBonusLabel = &bonus;
    hud.feedbackFontMaterials = {
        UiParts::OutlineStyle(),
        engine::FontMaterial::Outline("praise purple", {0.44f, 0.18f, 0.85f, 1.0f}, 0.14f),
        engine::FontMaterial::Outline("praise orange", {0.85f, 0.35f, 0.0f, 1.0f}, 0.14f)};

    // The gem counter, top right.
    engine::UiImage& counter = UiFactory::CreateImage(game, "Gems", UiSprites::Load("Sprites/ui/panel_dark"),
                                                      {250.0f, 96.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    counter.GetRectTransform().Place({1.0f, 1.0f}, {240.0f, 96.0f}, {-30.0f, -40.0f});
    counter.SetRaycastTarget(false);
    engine::UiImage& counterGem = UiParts::Icon(counter.Owner(), "Gem", "gem", {84.0f, 84.0f});
    counterGem.GetRectTransform().Place({0.0f, 0.5f}, {84.0f, 84.0f}, {20.0f, 0.0f});
    engine::Label& counterLabel =
        UiParts::Outlined(counter.Owner(), "Label", "0", 52, {150.0f, 80.0f}, false);
    counterLabel.GetRectTransform().Place({1.0f, 0.5f}, {130.0f, 80.0f}, {-18.0f, 0.0f});
    // Right alignment keeps the last digit in place while the number grows towards the gem.
    counterLabel.SetAlignment(engine::TextAlign::Right, engine::TextVerticalAlign::Middle);
    hud.gemLabel = &counterLabel;

    // Time up: the clock over the arena with its words.
    engine::UiImage& timeUp = UiParts::Icon(game, "TimeUp", "time_up", {440.0f, 440.0f});
    timeUp.GetRectTransform().Place({0.5f, 0.5f}, {440.0f, 440.0f}, {0.0f, 60.0f});
    engine::Label& timeUpText =
        UiParts::Localized(timeUp.Owner(), "Text", "game_timeup", 96, {960.0f, 140.0f}, true);
    timeUpText.GetRectTransform().Place({0.5f, 0.0f}, {960.0f, 140.0f}, {0.0f, -60.0f});
    timeUpText.SetColor({1.0f, 0.32f, 0.36f, 1.0f});
    hud.timeUpImage = &timeUp;
    // Switched off only once everything under it is built and wired.
    game.SetActive(false);

    // The back button, always at hand in the corner (hidden while an ad shows and once the HUD was hidden).
    engine::Button& back = UiParts::SpriteButton(root, "Back", "round_back", {130.0f, 130.0f});
    UiParts::Rect(back).Place({0.0f, 1.0f}, {120.0f, 120.0f}, {30.0f, -30.0f});
    back.AddClickListener([&hud] { hud.OnBackClick(); });
    hud._backButton = &back;

    // The tutorial's hint panels, above the game widgets; touches pass through them to the real picture.
    auto& tutorial = root.AddComponent<Tutorial::TutorialManager>();
    // The tutorial gets the real two-answer layout here and a copy of its own further down.
    tutorial.AnswersWrapper = hud.answerWrappers[0];
    engine::CanvasGroup& enlarge =
        HintPanel(root, "TutorialEnlarge", "tutorial_zoom", {0.5f, 1.0f}, {0.0f, -820.0f});
    engine::UiImage& enlargeCopy =
        UiFactory::CreateImage(enlarge.Owner(), "QuestionSprite", nullptr, {0.0f, 0.0f});
    enlargeCopy.Owner().SetActive(false); // the real picture shows under the panel
    tutorial.EnlargePanel = &enlarge.Owner();
    tutorial.EnlargePanelGroup = &enlarge;
    tutorial.QuestionSprite = &enlargeCopy;
    // The fingertip lands 105 below the top edge of the picture's holder, which is at 595. If the
    // picture moves, this offset has to follow.
    tutorial.PointerTransform = &Pointer(enlarge.Owner(), {0.5f, 1.0f}, {40.0f, -700.0f});
    engine::CanvasGroup& shrink =
        HintPanel(root, "TutorialShrink", "tutorial_shrink", {0.5f, 0.0f}, {0.0f, 420.0f});
    engine::UiImage& shrinkCopy =
        UiFactory::CreateImage(shrink.Owner(), "QuestionSpriteShrink", nullptr, {0.0f, 0.0f});
    shrinkCopy.Owner().SetActive(false);
    tutorial.ShrinkPanel = &shrink.Owner();
    tutorial.ShrinkPanelGroup = &shrink;
    tutorial.QuestionSpriteShrink = &shrinkCopy;
    tutorial.PointerTransformShrink = &Pointer(shrink.Owner(), {0.5f, 0.0f}, {330.0f, 760.0f});
    engine::CanvasGroup& answers =
        HintPanel(root, "TutorialAnswers", "tutorial_answer", {0.5f, 0.0f}, {0.0f, 430.0f});
    // The same size and slots as the real two-answer layout, under a parent that also fills the
    // canvas, so the copy lies exactly over it. It is not in the HUD's list, so the answer
    // listeners bound above do not apply to it.
    AnswersWrapper& copy = BuildAnswers(answers.Owner(), "Buttons", {470.0f, 200.0f}, TwoSlots(), 54);
    copy.Owner().SetActive(false);
    // A height of 280 is inside the buttons, which span 190 to 390. The x of 0 is just a start
    // between the two.
    engine::GameObject& answerPointer = Pointer(answers.Owner(), {0.5f, 0.0f}, {0.0f, 280.0f});
    answerPointer.SetActive(false);
    tutorial.AnswersPanelGroup = &answers;
    tutorial.TutorialAnswersWrapper = &copy;
    tutorial.TutorialPointerTransform = &answerPointer;
    // Only the answer step takes touches (on its own buttons).
    answers.SetBlocksRaycasts(true);
    // The answer panel is not in this list: its buttons and its hand were switched off one by one
    // above.
    for (GameObject* panel : {&enlarge.Owner(), &shrink.Owner()}) {
        panel->SetActive(false);
    }
    // The HUD and the controller share this one tutorial, so both see the same step.
    hud.TutorialManager = &tutorial;
    controller.TutorialManager = &tutorial;
    return hud;
}

} // namespace game
