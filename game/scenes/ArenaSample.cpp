/*
 * Builds complete arena rounds and chains them by reloading one scene. Build registers a scene
 * builder that turns a running round counter into a theme, an answer count and a seed for
 * BuildRound. BuildRound seeds the random generator, adds the managers that are absent, and then
 * puts stage, areas, theme, models and picks on an ArenaDemo. When that director reports the end
 * of its show, the callback loads the scene again, which runs the builder for the next round.
 */
#include "game/scenes/ArenaSample.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/content/ThemeObject.h"
#include "game/match/AnswerArea.h"
#include "game/match/AssetManager.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/FinisherController.h"
#include "game/match/MatchEffects.h"
#include "game/match/PlayerController.h"
#include "game/scenes/ArenaDemo.h"
#include "game/ui/AudioManager.h"

namespace game {
namespace {

constexpr float PLAYER_SCALE = 0.6f; // as the match enlarges the player's model

// Bot names from the content (entry 0 is a placeholder), or numbered ones.
std::vector<std::string> BotNames() {
    // A missing text, a failed parse or the lack of a names array all give an empty list, and the
    // caller then numbers the bots.
    std::vector<std::string> names;
    if (auto text = engine::Resources::LoadText("BotNames")) {
        auto json = engine::Json::Parse(*text);
        if (json && json->contains("names") && (*json)["names"].is_array()) {
            for (size_t i = 1; i < (*json)["names"].size(); ++i) {
                if ((*json)["names"][i].is_string()) {
                    names.push_back((*json)["names"][i].get<std::string>());
                }
            }
        }
    }
    return names;
}

int roundIndex = 0; // which of the sample's rounds the next load builds

} // namespace

// The order of the random draws matters: a draw added or moved changes the later names, answers
// and picks for the same seed. onRoundOver is left empty, so a round built on its own ends without
// a reload.
ArenaDemo& ArenaSample::BuildRound(int theme, int answers, uint64_t seed) {
    engine::Random::Seed(seed);
    AssetManager* assets = AssetManager::Instance();
    if (assets == nullptr) { // the splash scene makes it in the game; the sample makes its own once
        assets = &engine::GameObject::Create("AssetManager").AddComponent<AssetManager>();
    }
    if (AudioManager::Instance() == nullptr) { // the splash scene makes it in the game
        engine::GameObject& sound = engine::GameObject::Create("AudioManager");
        auto& audio = sound.AddComponent<AudioManager>();
        audio.audioSource = &sound.CreateChild("Effects").AddComponent<engine::AudioSource>();
    }
    auto& demo = engine::GameObject::Create("GameController").AddComponent<ArenaDemo>();
    demo.splashParticle = MatchEffects::Splash();
    demo.stage = ArenaBuilder::BuildStage();

    BaseObject* base = BaseObject::Create(ArenaBuilder::ARENA_NUMBER);
    if (base != nullptr) {
        base->Initialize();
        base->ShowAreas(answers);
        demo.SetQuestionBase(base);
    }
    // A theme that does not load leaves `device` empty, and the round is then judged without an
    // elimination.
    if (auto themeObject = ThemeObject::Load(theme)) {
        demo.device = ArenaBuilder::ApplyTheme(*themeObject, demo.stage.camera.Get());
        demo.openWrongFloors = themeObject->name == "Ocean";
    }
    // The count really shown replaces the requested one, so the picks and the right answer refer
    // to areas that exist.
    demo.answers = base != nullptr ? base->ShownAreas() : answers;

    // Models: the player's choice (the first character when nothing is saved), random bots.
    if (PlayerController* player = demo.stage.player.Get(); player != nullptr) {
        if (CharacterSkin* skin = assets->InstantiateCharacter(player->GetTransform().Position(),
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true)) {
            player->SetSkin(*skin);
            skin->GetTransform().SetLocalScale(glm::vec3(PLAYER_SCALE));
        }
    }
    std::vector<std::string> names = BotNames();
    for (size_t i = 0; i < demo.stage.bots.size(); ++i) {
        Character* bot = demo.stage.bots[i].Get();
        {
            if (CharacterSkin* skin = assets->InstantiateBot(bot->GetTransform().Position(),
                                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true)) {
                bot->SetSkin(*skin);
            }
        }
        // Each name is drawn independently, so two bots can share one.
        bot->SetName(
            names.empty()
                ? "Bot " + std::to_string(i + 1)
                : names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
    }

    // The round: a right answer and everyone's picks; at least one is wrong, so the device always fires.
    demo.correctAnswer = engine::Random::Range(0, demo.answers);
    // The picks are stored in the order of Contestants(), the player first, because the director
    // looks them up by that index.
    const size_t contestants = demo.Contestants().size();
    bool anyWrong = false;
    for (size_t i = 0; i < contestants; ++i) {
        int pick = engine::Random::Range(0, demo.answers);
        demo.picks.push_back(pick);
        anyWrong = anyWrong || pick != demo.correctAnswer;
    }
    if (!anyWrong && !demo.picks.empty()) {
        // The last contestant moves to the next answer, wrapping at the end: with 3 answers and 2
        // as the right one, 3 % 3 gives 0. This needs at least two answers, as with one the result
        // is the right answer again.
        demo.picks.back() = (demo.correctAnswer + 1) % demo.answers;
    }
    engine::Log::Info("Arena sample: theme " + std::to_string(theme) + ", " + std::to_string(demo.answers) +
                      " answers.");
    return demo;
}

void ArenaSample::Build(engine::World& world, const engine::AppOptions& options) {
    const uint64_t seed = options.seed.value_or(12);
    // The counter is file-wide and survives scene loads, so a new Build has to start it from zero.
    roundIndex = 0;
    engine::World* at = &world;
    world.Scenes().SetBuildList({{"Arena",
                                  [at, seed](engine::Scene&) {
                                      const int round = roundIndex++;
                                      // The answer count changes each round and the theme every
                                      // third one: round 4 gives theme 1 with 3 answers. Round 9
                                      // is back at theme 0 with 2 answers, but with another seed.
                                      const int theme = (round / LAYOUTS) % THEMES;
                                      const int answers = 2 + round % LAYOUTS;
                                      ArenaDemo& demo =
                                          BuildRound(theme, answers, seed + static_cast<uint64_t>(round));
                                      demo.onRoundOver = [at] { at->Scenes().LoadScene(0); };
                                  },
                                  nullptr}});
    world.Scenes().LoadScene(0);
}

} // namespace game
