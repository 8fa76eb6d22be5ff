/*
 * Plays the game unattended, as chosen by the autoplay options, by sending pointer taps to the
 * buttons and the arena. Install makes one object that outlives scene loads; from then on OnUpdate
 * picks the handler for the ad or scene on show, and that handler usually makes one move and calls
 * Wait. A tap is spread over two updates, press then release, and nothing else happens in the
 * releasing one. The handlers hold little state of their own: they look at what is visible on each
 * pass, so a move that did not take effect is simply tried again. Counts such as winsSeen,
 * shopVisits and shopStep carry a plan from one scene to the next.
 */
#include "game/match/Autoplay.h"

#include "engine/app/App.h"
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/diagnostics/ProcessStats.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Question.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/AnswerArea.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/GameController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/MatchStory.h"
#include "game/match/PlayerController.h"
#include "game/match/TutorialManager.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/meta/ShopCell.h"
#include "game/meta/ShopController.h"
#include "game/services/AdService.h"
#include "sdk/ads/TestAdOverlay.h"

namespace game {

namespace {

constexpr double WATCH_CLOSE_AFTER = 1.5; // an early close: well before the test ad's countdown ends

// Judges by active state and scale only, not by transparency or by what lies on top. A button at
// local scale 0.5 is still growing and fails, one at 0.95 passes; the width-to-height test also
// turns down one squeezed sideways.
bool Visible(const engine::GameObject* object) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    // Popped-in buttons start from scale 0: wait until they have grown.
    return object->GetTransform().LossyScale().x > 0.8f * object->GetTransform().LossyScale().y &&
           object->GetTransform().LocalScale().x > 0.9f;
}

// A template, so one check serves the different end screens: each has a `canvas` handle, and a
// disabled canvas counts as not showing.
template <class Screen> bool Showing(const Screen* screen) {
    return screen != nullptr && screen->canvas && screen->canvas->Enabled();
}

} // namespace

// Matches the exact lower-case words. "mixed" is not a policy here and gives nothing; Install
// handles it before asking.
std::optional<Autoplay::Policy> Autoplay::ParsePolicy(const std::string& text) {
    if (text == "right")
        return Policy::Right;
    if (text == "right-fast")
        return Policy::RightFast;
    if (text == "wrong")
        return Policy::Wrong;
    if (text == "random")
        return Policy::Random;
    if (text == "none")
        return Policy::None;
    return std::nullopt;
}

std::optional<Autoplay::AdChoice> Autoplay::ParseAdChoice(const std::string& text) {
    if (text == "watch")
        return AdChoice::Watch;
    if (text == "skip")
        return AdChoice::Skip;
    if (text == "close")
        return AdChoice::Close;
    return std::nullopt;
}

// True also when no autoplay was asked for, since then there is nothing to start; false means the
// options were wrong and an error was logged.
bool Autoplay::Install(const engine::AppOptions& options) {
    std::string policyText = options.Extra("autoplay");
    if (policyText.empty()) {
        return true;
    }
    const bool mixedPolicy = policyText == "mixed";
    const bool mixedAds = options.Extra("autoplay-ads") == "mixed";
    // With "mixed" these are only starting values, used until DrawMixedChoices draws for the first
    // match.
    auto policy = mixedPolicy ? Policy::Right : ParsePolicy(policyText);
    auto ads = mixedAds ? AdChoice::Watch : ParseAdChoice(options.Extra("autoplay-ads", "watch"));
    if (!policy || !ads) {
        engine::Log::Error(
            "Failed to start the autoplay '" + policyText + "' / '" + options.Extra("autoplay-ads") +
            "': policies are right, right-fast, wrong, random, none, mixed; ads are watch, skip, close, "
            "mixed.");
        return false;
    }
    engine::GameObject& object = engine::GameObject::Create("Autoplay");
    auto& autoplay = object.AddComponent<Autoplay>();
    autoplay.policy = *policy;
    autoplay.ads = *ads;
    autoplay.mixedPolicy = mixedPolicy;
    autoplay.mixedAds = mixedAds;
    // 0 means no limit. Text that is no number reads as 0, and a negative count is raised to it.
    autoplay.matchesToPlay = std::max(0, std::atoi(options.Extra("autoplay-matches", "0").c_str()));
    std::string shop = options.Extra("autoplay-shop", "off");
    if (shop != "on" && shop != "off") {
        engine::Log::Error("Failed to start the autoplay's shop visits '" + shop +
                           "': the choices are on and off.");
        return false;
    }
    autoplay.visitShop = shop == "on";
    // One instance has to see all the scenes: its win, visit and match counts would start again
    // with each load otherwise.
    object.SurviveSceneLoads();
    engine::Log::Info("Autoplay: " + policyText + ", ads " + options.Extra("autoplay-ads", "watch") + ".");
    return true;
}

// Holds back the next move, measured in real time. It does not block: OnUpdate keeps running and
// still sends a pending release.
bool Autoplay::Wait(double seconds) {
    nextAction = engine::Time::RealTime() + seconds;
    return true;
}

// Sends only the press. OnUpdate sends the release at the same point one update later, so the
// input sees the finger down for a frame as with a real tap.
void Autoplay::TapAt(glm::vec2 screen) {
    engine::Input::PointerPressed(screen);
    releasePending = true;
    releaseAt = screen;
}

// Taps the middle of the named element. Its world position is used directly as the screen
// position, so this fits screen canvases and not ones standing in the world. False means the
// element is absent or inactive; true means only that the tap was sent, not that a button took it.
bool Autoplay::TapPath(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    auto* rect = object != nullptr && object->ActiveInHierarchy()
                     ? object->GetComponent<engine::RectTransform>()
                     : nullptr;
    if (rect == nullptr) {
        return false;
    }
    engine::Rect local = rect->LocalRect();
    glm::vec4 centre = rect->LocalToWorld() * glm::vec4(local.Center(), 0.0f, 1.0f);
    TapAt(glm::vec2(centre));
    return true;
}

// The order matters: the memory log comes before the early returns so no wait delays it, and the
// pending release comes before the waiting check, or the finger would stay down for the whole
// wait.
void Autoplay::OnUpdate() {
    LogMemoryAtMatchEnds();
    if (releasePending) {
        engine::Input::PointerReleased(releaseAt);
        releasePending = false;
        return;
    }
    double now = engine::Time::RealTime();
    // A negative quitAt means no stop is planned.
    if (quitAt >= 0.0 && now >= quitAt) {
        engine::Log::Info("Autoplay: " + std::to_string(matchesToPlay) + " matches played; stopping.");
        if (engine::App* app = engine::App::Current()) {
            app->RequestQuit();
        }
        quitAt = -1.0;
        return;
    }
    if (matchesToPlay > 0 && quitAt < 0.0 && MatchStory::MatchEnds() >= matchesToPlay) {
        quitAt = now + 3.0; // let the end screen show what it has to show
    }
    int scene = engine::World::Current().Scenes().ActiveSceneIndex();
    // A new scene gets one second to settle, whatever wait was left over. If Play set a wait of 2
    // s and the scene changes after 0.5 s, the next move comes at 1.5 s. sceneSince also times the
    // chest room's way out.
    if (scene != sceneIndex) {
        sceneIndex = scene;
        sceneSince = now;
        nextAction = now + 1.0;
    }
    if (now < nextAction) {
        return;
    }
    // Asked before the scene, because the ad lies over whichever scene opened it and has to go
    // first.
    if (sdk::TestAdOverlay::Showing() != nullptr) {
        PlayAd();
    } else if (scene == static_cast<int>(GameScene::Home)) {
        PlayHome();
    } else if (scene == static_cast<int>(GameScene::Game)) {
        PlayMatch();
    } else if (scene == static_cast<int>(GameScene::Shop)) {
        PlayShop();
    } else if (scene == static_cast<int>(GameScene::ChestRoom)) {
        PlayChestRoom();
    } else if (scene == static_cast<int>(GameScene::Map)) {
        PlayMap();
    }
}

// One move per call, with whatever covers the screen dealt with first. When nothing could be
// tapped no wait is set, so Play is looked for again on the next update.
void Autoplay::PlayHome() {
    // The rating prompt covers the screen once per installation: five stars, then rate (the store review's
    // stand-in records the flow). An open settings panel is closed first.
    if (Visible(engine::GameObject::Find("RateCanvas/Prompt"))) {
        // The rate button itself tells how far the prompt is: while it takes no taps the fifth
        // star is tapped, and once it does, a later pass presses it.
        auto* rate = engine::GameObject::Find("RateCanvas/Prompt/Panel/Rate");
        auto* button = rate != nullptr ? rate->GetComponent<engine::Button>() : nullptr;
        if (button != nullptr && button->Interactable()) {
            TapPath("RateCanvas/Prompt/Panel/Rate");
        } else {
            TapPath("RateCanvas/Prompt/Panel/Stars/Star5");
        }
        Wait(0.8);
        return;
    }
    if (Visible(engine::GameObject::Find("SettingsCanvas/Settings"))) {
        TapPath("SettingsCanvas/Settings/Panel/Close");
        Wait(0.5);
        return;
    }
    if (visitShop && winsSeen > shopVisits) {
        // Holds the wins counted at the last visit rather than a number of visits. With 3 wins
        // seen and 1 stored there is one trip to the shop, not two, and the next needs a fourth
        // win.
        shopVisits = winsSeen;
        shopStep = 0;
        // The home screen's shop button when it has one; the shop scene itself otherwise.
        if (!TapPath("HomeCanvas/Shop")) {
            SceneMaster::LoadScene(GameScene::Shop);
        }
        Wait(2.0);
        return;
    }
    if (TapPath("HomeCanvas/Play")) {
        Wait(2.0);
    }
}

// Runs over several calls, with shopStep as the place in the visit: first a gem purchase, then a
// video, then the way back. A step with nothing to do still moves on, so the visit always reaches
// the way back.
void Autoplay::PlayShop() {
    auto* root = engine::GameObject::Find("ShopCanvas");
    ShopController* shop = root != nullptr ? root->GetComponent<ShopController>() : nullptr;
    if (shop == nullptr) {
        return;
    }
    const GameData& data = GameManager::GameData();
    // Advanced before acting, so each buying step is tried once per visit even when nothing was
    // found.
    const int step = shopStep++;
    if (step == 0) {
        // The cheapest locked gem item of either tab that the balance pays for.
        const ShopCell* best = nullptr;
        int bestTab = 0;
        int bestIndex = -1;
        for (int tab = 0; tab < 2; ++tab) {
            const auto& cells = tab == 0 ? shop->modelCells : shop->hatCells;
            const auto& owned = tab == 0 ? data.UnlockedCharacters : data.UnlockedHats;
            // Stops at the shorter list: a cell without an entry in the saved data cannot be told
            // locked from owned.
            for (size_t i = 0; i < cells.size() && i < owned.size(); ++i) {
                const ShopCell* cell = cells[i].Get();
                // Strictly cheaper, so the first of equals stays and characters go before hats.
                // With 250 gems and locked items at 300, 200 and 200, the first one at 200 is
                // bought.
                if (cell != nullptr && !owned[i] && cell->item.unlockMethod == UnlockMethod::Gems &&
                    cell->price <= data.Gems && (best == nullptr || cell->price < best->price)) {
                    best = cell;
                    bestTab = tab;
                    bestIndex = static_cast<int>(i);
                }
            }
        }
        if (best != nullptr) {
            engine::Log::Info("Autoplay: buying '" + best->item.name + "' for " +
                              std::to_string(best->price) + " gems.");
            TapPath(bestTab == 0 ? "ShopCanvas/Tabs/Characters" : "ShopCanvas/Tabs/Hats");
            // The cell may be scrolled out of view: the unlock button's own handler is what a tap on it
            // calls.
            shop->HandleItemClick(bestTab, bestIndex, UnlockMethod::Gems, false);
        }
        Wait(2.0);
        return;
    }
    // With the other ad choices, or when no locked ad item is found, this step falls through to
    // leaving the shop.
    if (step == 1 && ads == AdChoice::Watch) {
        // One video towards the locked ad item with the most videos watched (the first such item on a tie);
        // the test ad is then played through like any other.
        int bestTab = -1;
        int bestIndex = -1;
        // Below zero, so an item with no video watched yet can still be picked.
        int bestWatched = -1;
        for (int tab = 0; tab < 2; ++tab) {
            const auto& cells = tab == 0 ? shop->modelCells : shop->hatCells;
            const auto& owned = tab == 0 ? data.UnlockedCharacters : data.UnlockedHats;
            const auto& watched = tab == 0 ? data.AdsWatchedCharacters : data.AdsWatchedHats;
            for (size_t i = 0; i < cells.size() && i < owned.size() && i < watched.size(); ++i) {
                const ShopCell* cell = cells[i].Get();
                if (cell != nullptr && !owned[i] && cell->item.unlockMethod == UnlockMethod::Ads &&
                    watched[i] > bestWatched) {
                    bestTab = tab;
                    bestIndex = static_cast<int>(i);
                    bestWatched = watched[i];
                }
            }
        }
        if (bestIndex >= 0) {
            engine::Log::Info("Autoplay: watching a video towards '" +
                              (bestTab == 0 ? shop->modelCells : shop->hatCells)[bestIndex]->item.name +
                              "'.");
            TapPath(bestTab == 0 ? "ShopCanvas/Tabs/Characters" : "ShopCanvas/Tabs/Hats");
            shop->HandleItemClick(bestTab, bestIndex, UnlockMethod::Ads, false);
            Wait(2.0);
            return;
        }
    }
    TapPath("ShopCanvas/Back");
    // Keeps the visit past both buying steps: if the shop is still up after the wait, only Back is
    // tapped again. PlayHome sets it back to 0 for the next visit.
    shopStep = 2;
    Wait(2.0);
}

// Does nothing while the chest is still opening up its choices, and sets no wait then, so the
// buttons are looked at on every update until one is ready.
void Autoplay::PlayChestRoom() {
    auto* root = engine::GameObject::Find("ChestCanvas");
    ChestScreen* chest = root != nullptr ? root->GetComponent<ChestScreen>() : nullptr;
    if (chest == nullptr || chest->Claimed()) {
        return;
    }
    if (chest->Claimable() && Visible(chest->claimButton ? &chest->claimButton->Owner() : nullptr)) {
        TapPath("ChestCanvas/Claim");
        Wait(1.0);
    } else if (chest->Offering()) {
        engine::GameObject* open = chest->getRewardButton ? &chest->getRewardButton->Owner() : nullptr;
        engine::GameObject* skip = chest->skipButton ? &chest->skipButton->Owner() : nullptr;
        AdService* service = AdService::Instance();
        // Opening the chest is tried only with a video ready to play.
        bool adReady = service != nullptr && service->IsRewardedVideoAvailable();
        if (ads != AdChoice::Skip && adReady && Visible(open)) {
            TapPath("ChestCanvas/Open");
            // Skip is pressed at once when ads are to be skipped. Otherwise it is the way out
            // after 20 s in this scene when no video is ready or the open button is not up, so the
            // run does not stall here.
            Wait(1.0);
        } else if ((ads == AdChoice::Skip || engine::Time::RealTime() - sceneSince > 20.0) && Visible(skip)) {
            TapPath("ChestCanvas/Skip");
            Wait(1.0);
        }
    }
}

// The button is tapped only once it has grown in; until then each update looks again.
void Autoplay::PlayMap() {
    auto* object = engine::GameObject::Find("MapCanvas/Continue");
    if (Visible(object) && TapPath("MapCanvas/Continue")) {
        Wait(2.0);
    }
}

void Autoplay::PlayAd() {
    sdk::TestAdOverlay* ad = sdk::TestAdOverlay::Showing();
    // Close leaves once 1.5 s have played: for an ad of 5 s, when less than 3.5 s are left. The
    // other choices stay until the reward is given, Skip included, should an ad show anyway.
    bool close = ads == AdChoice::Close
                     ? ad->SecondsLeft() < sdk::TestAdOverlay::AD_SECONDS - WATCH_CLOSE_AFTER
                     : ad->RewardGiven();
    if (close) {
        // Closes the overlay directly when its button cannot be found, since an ad left standing
        // would hold up all other play.
        if (!TapPath(std::string(sdk::TestAdOverlay::CANVAS_NAME) + "/Close")) {
            ad->Close();
        }
        Wait(0.5);
    }
}

// Writes one line when the count of match ends has changed since the last call. The first call
// only notes the count.
void Autoplay::LogMemoryAtMatchEnds() {
    const int ends = MatchStory::MatchEnds();
    if (memoryLogged < 0) {
        memoryLogged = ends; // ends before this autoplay began are not its matches
    }
    if (ends == memoryLogged) {
        return;
    }
    memoryLogged = ends;
    // The live heap tells what the program keeps; the resident set adds what the allocator keeps for it
    // (the sanitizer's quarantine, free lists), which levels off on its own.
    auto kib = [](long long value) {
        return value < 0 ? std::string("unknown") : std::to_string(value) + " KiB";
    };
    const long long heap = engine::ProcessStats::LiveHeapBytes();
    // A negative reading means unknown and has to be caught before dividing: in whole numbers -1 /
    // 1024 is 0, which would be logged as "0 KiB".
    engine::Log::Info("Memory after match " + std::to_string(ends) + ": live heap " +
                      kib(heap < 0 ? -1 : heap / 1024) + ", resident " + kib(engine::ProcessStats::RssKib()) +
                      ".");
}

// End screens go first, so they are still answered with the ad choice of the match just played.
// The draw for a new match comes before its tutorial or first round, which already depend on the
// policy.
void Autoplay::PlayMatch() {
    if (PlayEndScreens()) {
        return;
    }
    GameController* controller = GameManager::GameController();
    if (controller == nullptr) {
        return;
    }
    DrawMixedChoices(*controller);
    if (PlayTutorial(*controller)) {
        return;
    }
    PlayRound(*controller);
}

// Draws once per match, told apart by its controller, so the choice holds for all its rounds and
// its end screens. Only the part given as "mixed" is drawn; the other stays as told.
void Autoplay::DrawMixedChoices(GameController& match) {
    if ((!mixedPolicy && !mixedAds) || mixedMatch.Get() == &match) {
        return;
    }
    mixedMatch = &match;
    ++mixedMatches;
    static constexpr Policy POLICIES[] = {Policy::Right, Policy::RightFast, Policy::Wrong, Policy::Random};
    // Names run in the same order as the values beside them, and the draws below use the array
    // lengths, 4 and 3, as their excluded upper ends. A new choice has to be added to both arrays
    // and to its draw. None is not among them, so a drawn policy always means to answer.
    static constexpr const char* POLICY_NAMES[] = {"right", "right-fast", "wrong", "random"};
    static constexpr AdChoice CHOICES[] = {AdChoice::Watch, AdChoice::Skip, AdChoice::Close};
    static constexpr const char* CHOICE_NAMES[] = {"watch", "skip", "close"};
    int p = -1;
    int a = -1;
    if (mixedPolicy) {
        p = engine::Random::Range(0, 4);
        policy = POLICIES[p];
    }
    if (mixedAds) {
        a = engine::Random::Range(0, 3);
        ads = CHOICES[a];
    }
    engine::Log::Info("Autoplay: match " + std::to_string(mixedMatches) + " plays " +
                      (p >= 0 ? POLICY_NAMES[p] : "as told") + ", ads " +
                      (a >= 0 ? CHOICE_NAMES[a] : "as told") + ".");
}

// True as long as an end screen shows, even when no button was ready to tap, so that no round is
// played underneath it.
bool Autoplay::PlayEndScreens() {
    GameController* controller = GameManager::GameController();
    if (controller == nullptr) {
        return false;
    }
    if (FinishOldCanvas* finish = controller->_finishOldCanvas.Get(); Showing(finish)) {
        // The screen stays up for many updates, so the win is counted once per controller.
        // PlayHome compares this count to decide on a shop visit.
        if (wonMatch.Get() != controller) {
            wonMatch = controller;
            ++winsSeen;
        }
        engine::GameObject* doubled =
            finish->extraRewardButton ? &finish->extraRewardButton->Owner() : nullptr;
        engine::GameObject* claim =
            finish->normalRewardButton ? &finish->normalRewardButton->Owner() : nullptr;
        if (ads != AdChoice::Skip && Visible(doubled)) {
            TapPath("FinishCanvas/Panel/Double");
            // With ads wanted, the plain claim is pressed only while the doubling button is not
            // visible.
            Wait(1.0);
        } else if (Visible(claim) && (ads == AdChoice::Skip || !Visible(doubled))) {
            TapPath("FinishCanvas/Panel/Claim");
            Wait(1.0);
        }
        return true;
    }
    if (GameoverOldCanvas* over = controller->_gameoverOldCanvas.Get(); Showing(over)) {
        // At most three taps on Revive, after which the branches below leave the match. The count
        // goes back to 0 only there, so a revive that keeps failing cannot loop for ever.
        if (over->ReviveOffered() && ads != AdChoice::Skip && reviveTries < 3) {
            // While the button is still growing in, nothing is tapped and no try is used up.
            if (Visible(over->reviveButton.Get())) {
                ++reviveTries;
                TapPath("GameoverCanvas/Panel/Revive");
                Wait(1.5);
            }
        } else if (Visible(over->restartButton.Get())) {
            reviveTries = 0;
            TapPath("GameoverCanvas/Panel/Restart");
            Wait(2.0);
        } else if (over->ReviveOffered()) {
            // The revive is not taken (or no ad came), and it stands where Play again would: the way home
            // leads to Play, which plays the tournament again.
            reviveTries = 0;
            TapPath("GameoverCanvas/Panel/Home");
            Wait(2.0);
        }
        return true;
    }
    return false;
}

// True for the whole tutorial, also in steps that need no tap, which keeps PlayRound from
// answering in between.
bool Autoplay::PlayTutorial(GameController& controller) {
    Tutorial::TutorialManager* tutorial = controller.TutorialManager.Get();
    if (tutorial == nullptr || !tutorial->IsInTutorial()) {
        return false;
    }
    switch (tutorial->Step()) {
    case 1:
        TapPath(std::string("GameCanvas/GameElements/Picture/QuestionImageBox"));
        Wait(1.2);
        break;
    case 2: {
        // Anywhere away from the picture and the buttons: the arena's right side.
        glm::vec2 screen(engine::Screen::Width(), engine::Screen::Height());
        TapAt({screen.x * 0.92f, screen.y * 0.55f});
        Wait(1.2);
        break;
    }
    case 3:
        // The policy counts here only as None or not: all others give the right answer, so the
        // tutorial is passed even when a match is to be lost. The question is read only when the
        // match has rounds.
        if (policy != Policy::None && controller.MaxRounds() > 0) {
            // The tutorial shows two buttons: correct answer 0 goes to Answer0, anything else to
            // Answer1.
            int right = controller.ActiveQuestion().correctAnswer == 0 ? 0 : 1;
            TapPath("GameCanvas/TutorialAnswers/Buttons/Answer" + std::to_string(right));
            Wait(1.0);
        }
        break;
    default:
        break;
    }
    return true;
}

// Gives the slot to tap, or -1 to leave the round alone. With 4 slots, right answer 2 and slots 0
// and 3 taken by the joker, the open ones are 1 and 2: Wrong can only give 1, Random gives either.
int Autoplay::PickAnswer(GameController& controller) const {
    int slots = controller.AnswerSlots();
    int right = controller.ActiveQuestion().correctAnswer;
    std::vector<int> open;
    for (int i = 0; i < slots; ++i) {
        if (i != controller.JokerAnswer1() && i != controller.JokerAnswer2()) {
            open.push_back(i);
        }
    }
    if (open.empty()) {
        return -1;
    }
    switch (policy) {
    case Policy::Right:
    case Policy::RightFast:
        return right;
    case Policy::Wrong: {
        std::vector<int> wrong;
        for (int i : open) {
            if (i != right) {
                wrong.push_back(i);
            }
        }
        // No wrong slot left open means no answer, rather than falling back to the right one.
        return wrong.empty() ? -1 : wrong[engine::Random::Range(0, static_cast<int>(wrong.size()))];
    }
    case Policy::Random:
        return open[engine::Random::Range(0, static_cast<int>(open.size()))];
    case Policy::None:
        return -1;
    }
    return -1;
}

// Called on every update of a running round. The first call plans when to answer, later ones use
// the joker and then tap once the time has come; a recorded SelectedAnswer ends it for the round.
void Autoplay::PlayRound(GameController& controller) {
    PlayerController* player = PlayerController::Current();
    if (GameManager::GameState() != GameState::PLAYING || !controller.AcceptsAnswers() || player == nullptr ||
        player->SelectedAnswer >= 0 || controller.MaxRounds() == 0) {
        return;
    }
    double now = engine::Time::RealTime();
    // Both are compared because round numbers repeat from one match to the next. The delay is
    // drawn once per round: drawn on every update, the answer time would keep moving ahead.
    if (plannedMatch.Get() != &controller || plannedRound != controller.Round()) {
        plannedMatch = &controller;
        plannedRound = controller.Round();
        jokerTried = false;
        // Right-fast answers 0.3 to 0.9 s after the round opens, the others after 1 to 4 s.
        double delay = policy == Policy::RightFast ? engine::Random::Range(0.3f, 0.9f)
                                                   : engine::Random::Range(1.0f, 4.0f);
        answerAt = now + delay;
    }
    GameOldCanvas* hud = controller._gameOldCanvas.Get();
    // Comes before the answer time is checked, so the joker can take slots away before PickAnswer
    // looks at them. It is tapped at most once a round, and a policy of None still uses it.
    if (!jokerTried && ads != AdChoice::Skip && controller.CanUseJoker() && hud != nullptr &&
        hud->JokerShown() && Visible(hud->jokerButton.Get())) {
        jokerTried = true;
        TapPath("GameCanvas/GameElements/Joker");
        Wait(0.5);
        return;
    }
    if (now < answerAt || policy == Policy::None) {
        return;
    }
    // Chosen anew for each tap, so a retry takes the joker's removed slots into account, and Wrong
    // or Random may pick another slot than before.
    int answer = PickAnswer(controller);
    if (answer < 0) {
        return;
    }
    // Every other round through the floor, so both ways a finger answers are played.
    bool throughArea = controller.Round() % 2 == 1;
    auto areas = controller.answerAreas();
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera or an area for this answer, an odd round uses the buttons too.
    if (throughArea && camera != nullptr && answer < static_cast<int>(areas.size()) &&
        areas[answer] != nullptr) {
        // The floor area is tapped where the camera shows its position on the screen.
        glm::vec3 screen = camera->WorldToScreenPoint(areas[answer]->GetTransform().Position());
        TapAt(glm::vec2(screen));
    } else if (hud != nullptr && hud->QuestionType() >= 1) {
        // The button group is named one above the question type: type 1 with answer 0 is
        // "Answers2/Answer0".
        TapPath("GameCanvas/GameElements/Answers" + std::to_string(hud->QuestionType() + 1) + "/Answer" +
                std::to_string(answer));
    }
    // A tap that missed (a button still popping in) is tried again a little later.
    answerAt = now + 0.6;
}

} // namespace game
