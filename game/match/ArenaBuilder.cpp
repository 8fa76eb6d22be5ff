#include "game/match/ArenaBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"
#include "game/content/ThemeObject.h"
#include "game/match/CameraController.h"
#include "game/match/CastBatch.h"
#include "game/match/Character.h"
#include "game/match/FinisherController.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchView.h"
#include "game/match/PlayerController.h"

#include <algorithm>

namespace game {
namespace {

constexpr float LABEL_UNITS = 200.0f; // canvas units per world unit
constexpr glm::vec2 LABEL_SIZE{420.0f, 84.0f};
// Above the contestant's root, clear of a bot's head; every other contestant along the start row carries its
// name higher, so neighbours' names do not run into each other (the player's larger model takes a high one).
constexpr float LABEL_HEIGHT = 0.95f;
constexpr float HIGH_LABEL_HEIGHT = 1.25f;
constexpr float BUBBLE_HEIGHT = 1.45f;
constexpr glm::vec3 CAMERA_ROTATION{39.0f, 0.0f, 0.0f};
const glm::vec4 INK{0.16f, 0.13f, 0.3f, 1.0f};

std::shared_ptr<engine::FontMaterial> NameStyle() {
    static const auto style = engine::FontMaterial::Outline("Contestant name", INK, 0.18f);
    return style;
}

} // namespace

std::shared_ptr<engine::Sprite> ArenaBuilder::ReactionSprite(const std::string& name) {
    static const auto atlas = engine::SpriteAtlas::Load("Sprites/reactions");
    return atlas != nullptr ? atlas->Get(name) : nullptr;
}

namespace {

// The root node's extras of arena `number` (null when the model is missing).
nlohmann::json ArenaExtras(int number) {
    auto model = engine::Model::Load("QuestionBase" + std::to_string(number));
    if (model == nullptr || model->Roots().empty()) {
        return nullptr;
    }
    return model->Nodes()[model->Roots().front()].extras;
}

glm::vec3 Vec3(const nlohmann::json& value, const glm::vec3& fallback) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        return fallback;
    }
    return glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

} // namespace

std::vector<BaseObject::StartSpot> ArenaBuilder::StartSpots(int number) {
    std::vector<BaseObject::StartSpot> spots;
    if (auto model = engine::Model::Load("QuestionBase" + std::to_string(number))) {
        const int root = model->Roots().empty() ? -1 : model->Roots().front();
        const nlohmann::json& extras = root >= 0 ? model->Nodes()[root].extras : nlohmann::json();
        if (extras.is_object() && extras.contains("starts") && extras["starts"].is_array()) {
            for (const auto& name : extras["starts"]) {
                const int node = name.is_string() ? model->FindNode(name.get<std::string>()) : -1;
                if (node >= 0) {
                    // Start spots are children of the root, which stands at the origin unturned.
                    const auto& n = model->Nodes()[node];
                    spots.push_back({n.translation, n.rotation});
                }
            }
        }
    }
    if (spots.empty()) {
        const float xs[] = {0.0f, 0.55f, -0.55f, 1.1f, -1.1f, 1.65f, -1.65f};
        for (float x : xs) {
            spots.push_back({glm::vec3(x, 0.0f, 0.85f), engine::Transform::FromEuler(glm::vec3(0, 180, 0))});
        }
    }
    return spots;
}

Character& ArenaBuilder::AddBot(engine::GameObject& parent, const std::string& name,
                                const BaseObject::StartSpot& spot, bool highLabel) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetPosition(spot.position);
    object.GetTransform().SetRotation(spot.rotation);
    return MakeContestant(object, false, highLabel);
}

Character& ArenaBuilder::MakeContestant(engine::GameObject& object, bool player, bool highLabel) {
    Character& character = player ? static_cast<Character&>(object.AddComponent<PlayerController>())
                                  : object.AddComponent<Character>();
    character.smashParticle = MatchEffects::Smash();
    object.AddComponent<engine::BlobShadow>().SetFloorOffset(Character::SKIN_HEIGHT);

    engine::Canvas& canvas =
        engine::UiFactory::CreateWorldCanvas("Name", LABEL_SIZE, LABEL_UNITS, false, &object);
    canvas.Owner().GetTransform().SetLocalPosition(
        glm::vec3(0.0f, highLabel ? HIGH_LABEL_HEIGHT : LABEL_HEIGHT, 0.0f));
    engine::Label& label = engine::UiFactory::CreateLabel(canvas.Owner(), "Text", "", 50.0f, LABEL_SIZE);
    label.GetRectTransform().Stretch();
    label.SetFont(engine::Font::Named("textBold")); // the display face's round a reads as c this small
    label.SetAutoSize(true, 28.0f, 50.0f);
    label.SetWrap(false);
    label.SetRichTextEnabled(false); // names are shown as typed
    label.SetMaterial(NameStyle());
    label.SetColor(player ? glm::vec4(1.0f, 0.86f, 0.25f, 1.0f) : glm::vec4(1.0f));
    character.nameLabel = &label;

    // The bubble (scaled by React) and the picture in it, both turned to the camera.
    engine::GameObject& bubble = object.CreateChild("Bubble");
    bubble.GetTransform().SetLocalPosition(glm::vec3(0.0f, BUBBLE_HEIGHT, 0.0f));
    bubble.GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto& back = bubble.AddComponent<engine::SpriteRenderer>();
    static const auto ui = engine::SpriteAtlas::Load("Sprites/ui");
    back.SetSprite(ui != nullptr ? ui->Get("bubble") : nullptr);
    back.SetBillboard(true);
    engine::GameObject& picture = bubble.CreateChild("React");
    picture.GetTransform().SetLocalScale(glm::vec3(0.72f)); // inside the bubble's rim
    picture.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.06f, 0.0f));
    auto& react = picture.AddComponent<engine::SpriteRenderer>();
    react.SetBillboard(true);
    react.SetSortingOrder(1);
    character.reactSr = &react;
    return character;
}

ArenaStage ArenaBuilder::BuildStage() {
    ArenaStage stage;
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetFarClip(220.0f);
    camera.SetNearClip(0.3f);
    // The framing the arena's author suggests, when the model has one.
    const nlohmann::json extras = ArenaExtras(ARENA_NUMBER);
    const nlohmann::json view =
        extras.is_object() && extras.contains("camera") ? extras["camera"] : nlohmann::json();
    const nlohmann::json none;
    cameraObject.GetTransform().SetEulerAngles(
        Vec3(view.is_object() ? view.value("rotation", none) : none, CAMERA_ROTATION));
    auto& framing = cameraObject.AddComponent<CameraController>();
    if (view.is_object()) {
        framing.cameraStart = Vec3(view.value("cameraStart", nlohmann::json()), framing.cameraStart);
        framing.cameraEnd = Vec3(view.value("cameraEnd", nlohmann::json()), framing.cameraEnd);
        framing.fovStart = view.value("fovStart", framing.fovStart);
        framing.fovEnd = view.value("fovEnd", framing.fovEnd);
    }
    framing.Frame(); // again with the arena's values, when creation already framed with the defaults
    stage.camera = &camera;
    stage.cameraController = &framing;

    engine::GameObject& sun = engine::GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles(glm::vec3(48.0f, 30.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.36f);
    light.SetColor(glm::vec4(1.0f, 0.98f, 0.94f, 1.0f));
    engine::RenderSettings::Current().SetAmbientColor(glm::vec4(0.68f, 0.68f, 0.72f, 1.0f));

    const auto spots = StartSpots();
    engine::GameObject& contestants = engine::GameObject::Create("Contestants");
    contestants.AddComponent<CastBatch>(); // the cast in a few draws, whoever joins the row later
    const size_t count = std::min(spots.size(), static_cast<size_t>(BOTS) + 1);
    for (size_t i = 0; i < count; ++i) {
        // The spot's place from the left along the row.
        size_t rank = 0;
        for (size_t j = 0; j < count; ++j) {
            rank += spots[j].position.x < spots[i].position.x ? 1 : 0;
        }
        const bool player = i == 0;
        engine::GameObject& object = contestants.CreateChild(player ? "Player" : "Bot" + std::to_string(i));
        object.GetTransform().SetPosition(spots[i].position);
        object.GetTransform().SetRotation(spots[i].rotation);
        Character& character = MakeContestant(object, player, rank % 2 == 1);
        if (player) {
            stage.player = static_cast<PlayerController*>(&character);
        } else {
            stage.bots.emplace_back(&character);
        }
    }
    return stage;
}

FinisherController* ArenaBuilder::ApplyTheme(const ThemeObject& theme, engine::Camera* camera) {
    if (!theme.inGameEnvironment.empty()) {
        if (auto environment = engine::Model::Load(theme.inGameEnvironment)) {
            // The scenery never changes while a match plays: one draw (and one outline) for all of it, its
            // animated props (gears, a duck, asteroids) moving as bones.
            engine::GameObject& scenery = environment->Instantiate();
            engine::SkinnedMeshRenderer* combined =
                engine::MeshCombiner::Combine(scenery, engine::MeshCombiner::Below(scenery));
            // What the match camera never shows (behind it, far below, off to the sides) is left out.
            const auto* framing =
                camera != nullptr ? camera->Owner().GetComponent<CameraController>() : nullptr;
            if (combined != nullptr && framing != nullptr && combined->GetMesh()) {
                MatchView::Fit(*combined->GetMesh(), *combined, scenery.GetTransform().LocalToWorld(),
                               *framing, MatchView::AnimatedJoints(scenery, *combined), true, true,
                               "The scenery '" + theme.inGameEnvironment + "'");
            }
            // Seen from one place all match: the props in front are drawn before the floor and walls behind
            // them, which then shade only what still shows.
            if (combined != nullptr && camera != nullptr && combined->GetMesh()) {
                const glm::vec3 eye = camera->GetTransform().Position();
                engine::MeshOrder::NearFirst(
                    *combined->GetMesh(),
                    glm::vec3(scenery.GetTransform().WorldToLocal() * glm::vec4(eye, 1.0f)));
            }
            // And all of it after what stands in front of it.
            if (combined != nullptr) {
                MatchView::DrawBehindTheArena(*combined);
            }
        }
    }
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.SetFogEnabled(theme.fogEnabled);
    settings.SetFogColor(theme.fogColor);
    settings.SetFogStart(theme.fogStart);
    settings.SetFogEnd(theme.fogEnd);
    if (camera != nullptr) {
        camera->SetBackgroundColor(theme.cameraBackgroundColor);
    }
    return theme.finisherController.empty() ? nullptr : FinisherController::Create(theme.finisherController);
}

} // namespace game
