/*
 * Builds a small 3D scene that exercises the renderer: fog, light, toon blocks, characters with
 * hats, material overrides, a trail, a sprite and particles. PickModels gathers the models first,
 * from the project's assets or else the bundled test files, and Build then places everything in
 * front of one fixed camera. Characters and hats are taken by index and wrap around, so one model
 * of each is enough to fill the scene. What moves later is driven by the timer and runner
 * components attached here.
 */
#include "samples/Sample3d.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "samples/SampleRunner.h"
#include "samples/SampleTimer.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace samples {
namespace {

using engine::GameObject;

// The cast of assets/docs order; the sample shows the first ones that exist.
const char* const CAST[] = {"Bean", "Bunny", "Bear", "Cat", "Fox", "Frog", "Penguin", "Panda"};
// Hats are paired with characters by position among those that loaded, so a missing file shifts
// the later pairs.
const char* const HATS[] = {"PartyCone", "Crown", "TopHat", "Cap", "WizardHat"};

// `test` speaks for the characters only; hats fall back on their own and can be test hats on
// project characters.
struct Models {
    std::vector<std::shared_ptr<engine::Model>> characters;
    std::vector<std::shared_ptr<engine::Model>> hats;
    bool test = false;
};

// Logs the reason and returns null on failure, so callers must check the result.
std::shared_ptr<engine::Model> LoadTestModel(const char* file) {
    std::string error;
    auto model = engine::Model::LoadFile(std::filesystem::path(BRELLO_SAMPLES_DIR) / "assets" / file, error);
    if (!model) {
        engine::Log::Error(std::string("Failed to load model '") + file + "': " + error + ".");
    }
    return model;
}

Models PickModels(const engine::AppOptions& options) {
    Models models;
    if (options.Extra("sample-models", "project") != "test") {
        for (const char* name : CAST) {
            // Checks for the file first, so a model the project does not have is skipped without a
            // load attempt.
            if (std::filesystem::exists(engine::Paths::AssetsDir() / "Characters" /
                                        (std::string(name) + ".glb"))) {
                if (auto model = engine::Model::Load(std::string("Characters/") + name)) {
                    models.characters.push_back(model);
                }
            }
        }
        for (const char* name : HATS) {
            if (std::filesystem::exists(engine::Paths::AssetsDir() / "Hats" / (std::string(name) + ".glb"))) {
                if (auto model = engine::Model::Load(std::string("Hats/") + name)) {
                    models.hats.push_back(model);
                }
            }
        }
    }
    // Reached both when the option asks for test models and when no project character could be
    // loaded. The list can still be empty afterwards if the test file fails too, and Build checks
    // for that.
    if (models.characters.empty()) {
        models.test = true;
        if (auto bean = LoadTestModel("TestBean.glb")) {
            models.characters.push_back(bean);
        }
    }
    if (models.hats.empty()) {
        if (auto hat = LoadTestModel("TestHat.glb")) {
            models.hats.push_back(hat);
        }
    }
    return models;
}

// A soft white ring on a transparent square, the shape of an answer area's ring.
std::shared_ptr<engine::Sprite> RingSprite() {
    constexpr int SIZE = 256;
    // Every byte starts at 255, so the picture is white throughout and the loop writes only the
    // alpha channel.
    std::vector<uint8_t> pixels(SIZE * SIZE * 4, 255);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Maps pixel centres to the range -1 to 1: column 0 becomes about -0.996 and column
            // 255 about 0.996, which keeps the ring centred.
            float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // `edge` is 1 at radius 0.86 and falls to 0 at 0.76 and 0.96, inside the texture's
            // border. Multiplying by 3 before clamping gives a solid band with soft sides: at d =
            // 0.94, edge is 0.2, alpha 0.6 and the stored byte 153.
            float edge = 1.0f - std::abs(d - 0.86f) / 0.1f;
            float alpha = std::clamp(edge * 3.0f, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * SIZE + x) * 4 + 3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    auto texture = engine::Texture::FromPixels(SIZE, SIZE, std::move(pixels), true);
    texture->SetName("Ring");
    return engine::Sprite::FromTexture(texture, SIZE / 1.6f); // 1.6 units across
}

// Paper squares: white, so the particles' colours show as they are.
std::shared_ptr<engine::Texture> ConfettiPiece() {
    // A static local, so the texture is made on the first call and shared by every later burst.
    static const std::shared_ptr<engine::Texture> piece = [] {
        constexpr int SIZE = 16;
        std::vector<uint8_t> pixels(SIZE * SIZE * 4, 255);
        for (int i = 0; i < SIZE; ++i) { // a soft one-pixel rim keeps the edges smooth when they spin
            for (int j = 0; j < SIZE; ++j) {
                bool rim = i == 0 || j == 0 || i == SIZE - 1 || j == SIZE - 1;
                pixels[static_cast<size_t>(i * SIZE + j) * 4 + 3] = rim ? 110 : 255;
            }
        }
        auto texture = engine::Texture::FromPixels(SIZE, SIZE, std::move(pixels), true);
        texture->SetName("Confetti");
        return texture;
    }();
    return piece;
}

engine::ParticleSettings Confetti() {
    engine::ParticleSettings confetti;
    confetti.texture = ConfettiPiece();
    confetti.name = "Confetti";
    confetti.duration = 0.2f;
    confetti.bursts = {{0.0f, 60, 1, 0.01f}};
    // No steady emission: all pieces come from the burst above.
    confetti.rateOverTime = 0.0f;
    confetti.startLifetime = {1.4f, 2.2f};
    confetti.startSpeed = {3.5f, 6.0f};
    confetti.startSize = {0.12f, 0.2f};
    confetti.startRotation = {0.0f, 360.0f};
    confetti.angularVelocity = {-360.0f, 360.0f};
    confetti.startColorMin = engine::Color::FromBytes(255, 80, 120);
    confetti.startColorMax = engine::Color::FromBytes(255, 230, 60);
    confetti.gravity = 0.6f;
    confetti.drag = 0.8f;
    confetti.shape = engine::ParticleShape::Cone;
    confetti.angle = 30.0f;
    confetti.radius = 0.1f;
    confetti.space = engine::ParticleSpace::World;
    // Pieces stay opaque for three quarters of their life and then fade; one that lives 2 seconds
    // starts fading at 1.5.
    confetti.colorOverLifetime = {
        {0.0f, glm::vec4(1.0f)}, {0.75f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    confetti.shader = "Particles/Alpha";
    // The launcher creates a new system for every burst, so finished ones must remove themselves
    // or they would pile up.
    confetti.stopAction = engine::ParticleStopAction::Destroy;
    return confetti;
}

// A character with a hat on its face bone, facing the camera.
GameObject& MakeCharacter(const engine::Model& model, const engine::Model* hat, const std::string& name,
                          const glm::vec3& position, float heading) {
    GameObject& character = model.Instantiate();
    character.SetName(name);
    character.GetTransform().SetPosition(position);
    character.GetTransform().SetEulerAngles(glm::vec3(0.0f, heading, 0.0f));
    // Without this bone the character is still returned, placed and named, but bareheaded.
    GameObject* face = character.FindChild(Sample3d::HAT_BONE);
    if (face == nullptr) {
        engine::Log::Warning("Sample: model '" + model.Name() + "' has no hat bone.");
        return character;
    }
    if (hat != nullptr) {
        // A hat built into the model is hidden so that two are not worn at once. With no hat
        // passed in, the built-in one stays visible.
        if (GameObject* own = face->FindChild("DefaultHat")) {
            own->SetActive(false);
        }
        GameObject& worn = hat->Instantiate(face);
        // Resets position and rotation so the hat sits exactly on the bone; its scale is left as
        // the model has it.
        worn.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        worn.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return character;
}

// Prefers a skinned mesh and falls back to a static one. Null when the character has neither, so
// callers test the result.
engine::Renderable* Body(GameObject& character) {
    if (auto* skinned = character.GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
        return skinned;
    }
    return character.GetComponentInChildren<engine::MeshRenderer>();
}

GameObject& MakeBlock(const std::string& name, std::shared_ptr<engine::Mesh> mesh, const glm::vec4& color,
                      const glm::vec3& position, float outline = 0.0f) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    // Each block gets a material of its own, so its colour and outline width do not spread to
    // other blocks.
    auto material = engine::Material::Create("Toon", name);
    material->SetColor(color);
    material->SetFloat("_OtlWidth", outline);
    renderer.SetSharedMaterial(material);
    return object;
}

} // namespace

void Sample3d::Build(engine::World& world, const engine::AppOptions& options) {
    (void)world;
    Models models = PickModels(options);
    engine::Log::Info(std::string("Sample 3d: ") + std::to_string(models.characters.size()) +
                      " character model(s)" + (models.test ? " (test models)" : "") + ", " +
                      std::to_string(models.hats.size()) + " hat(s).");

    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.SetFogEnabled(true);
    settings.SetFogColor(FOG);
    // The two pillars show the fog's range: the near one is about 9 units from the camera, before
    // the fog starts, and the far one about 47, deep inside it.
    settings.SetFogStart(12.0f);
    settings.SetFogEnd(60.0f);
    settings.SetAmbientColor(glm::vec4(0.66f, 0.66f, 0.7f, 1.0f));

    GameObject& cameraObject = GameObject::Create(CAMERA);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(BACKGROUND);
    camera.SetFieldOfView(50.0f);
    camera.SetFarClip(200.0f);
    // The camera looks towards positive z, so characters need a heading near 180 to face it.
    cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 2.4f, -6.2f));
    cameraObject.GetTransform().LookAt(glm::vec3(0.0f, 1.0f, 2.0f));

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles(glm::vec3(50.0f, 25.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.36f);

    MakeBlock("Floor", engine::Mesh::Plane(glm::vec2(120.0f, 120.0f)),
              engine::Color::FromBytes(120, 200, 110), glm::vec3(0.0f, 0.0f, 20.0f));
    MakeBlock(NEAR_PILLAR, engine::Mesh::Cylinder(0.35f, 3.0f), PILLAR, glm::vec3(1.9f, 1.5f, 3.0f), 1.0f);
    MakeBlock(FAR_PILLAR, engine::Mesh::Cylinder(1.4f, 12.0f), PILLAR, glm::vec3(-5.0f, 6.0f, 40.0f), 1.0f);
    // Centred at half its height of 0.16, the box rests on the floor and its top is at 0.16, the
    // height at which the row of characters stands.
    MakeBlock("Stage", engine::Mesh::Box(glm::vec3(4.6f, 0.16f, 2.4f)),
              engine::Color::FromBytes(250, 240, 225), glm::vec3(0.0f, 0.08f, 0.6f));

    const glm::vec4 tints[] = {
        engine::Color::FromBytes(90, 170, 255), engine::Color::FromBytes(255, 110, 170),
        engine::Color::FromBytes(150, 110, 255), engine::Color::FromBytes(80, 220, 160)};
    // Wraps around: with three characters, index 3 gives the first again. The modulo is undefined
    // for an empty list, so this must not be called before the check below.
    auto model = [&models](size_t i) { return models.characters[i % models.characters.size()]; };
    auto hat = [&models](size_t i) {
        return models.hats.empty() ? nullptr : models.hats[i % models.hats.size()].get();
    };
    // With no character at all the scene keeps its camera, light and blocks, but goes without the
    // ring and the confetti too.
    if (models.characters.empty()) {
        return;
    }

    // The row: the star in the middle keeps the model's shared material and gets a thick outline through its
    // own instance; the others show a per-renderer override and an instance colour.
    GameObject& star = MakeCharacter(*model(0), hat(0), STAR, glm::vec3(0.0f, 0.16f, 0.6f), 180.0f);
    if (engine::Renderable* body = Body(star)) {
        body->GetMaterial().SetFloat("_OtlWidth", STAR_OUTLINE);
    }
    GameObject& left = MakeCharacter(*model(1), hat(1), "Left", glm::vec3(1.4f, 0.16f, 0.7f), 160.0f);
    // Tints are for test models only. There the whole row is the same bean and needs telling
    // apart, while project models keep their own colours.
    if (engine::Renderable* body = Body(left); body != nullptr && models.test) {
        // A property block changes the colour for this renderer alone and leaves its material
        // untouched, unlike the right-hand character below.
        engine::MaterialPropertyBlock block;
        block.SetColor("_Color", tints[0]);
        body->SetPropertyBlock(block);
    }
    GameObject& right = MakeCharacter(*model(2), hat(2), "Right", glm::vec3(-1.4f, 0.16f, 0.7f), 200.0f);
    if (engine::Renderable* body = Body(right); body != nullptr && models.test) {
        body->GetMaterial().SetColor(tints[1]);
    }
    // Held as a handle because the timer's callback outlives this function. It is empty for a
    // model without an animator, and the callback then does nothing.
    engine::Handle<engine::Animator> cheering = right.GetComponentInChildren<engine::Animator>();
    right.AddComponent<SampleTimer>(1.5f, 4.0f, [cheering] {
        if (engine::Animator* animator = cheering.Get()) {
            animator->SetTrigger("Cheer");
        }
    });

    // Two runners behind the row, one leaving a trail.
    for (int i = 0; i < 2; ++i) {
        // Placed at the origin for now; the SampleRunner added below receives the numbers for its
        // course.
        GameObject& runner =
            MakeCharacter(*model(3 + i), hat(3 + i), "Runner" + std::to_string(i), glm::vec3(0.0f), 0.0f);
        runner.GetTransform().SetLocalScale(glm::vec3(0.8f));
        // The runners differ in two arguments: i * 3.1416 is 0 for the first and about pi for the
        // second, and 4.0f + i gives 4 and 5.
        runner.AddComponent<SampleRunner>(glm::vec3(0.0f, 0.0f, 5.5f), 2.6f, i * 3.1416f, 4.0f + i, 1.5f);
        if (engine::Renderable* body = Body(runner); body != nullptr && models.test) {
            // Uses the last two of the four tints, so a third runner would need another entry in
            // the array.
            body->GetMaterial().SetColor(tints[2 + i]);
        }
        if (i == 0) {
            // A child object carries the trail, so it follows the runner from a point above its
            // feet: 0.35 locally, 0.28 after the runner's scale of 0.8.
            GameObject& tail = runner.CreateChild("Trail");
            tail.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.35f, 0.0f));
            auto& trail = tail.AddComponent<engine::TrailRenderer>();
            trail.SetTime(0.8f);
            trail.SetStartWidth(0.25f);
            trail.SetStartColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
            // Same white as the start but with zero alpha, so the tail fades out instead of ending
            // abruptly.
            trail.SetEndColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        }
    }

    // The star's ring on the floor, in the answer areas' resting orange.
    GameObject& ring = GameObject::Create(RING);
    // Lies 0.01 above the stage top at 0.16, so the two surfaces do not flicker through each
    // other.
    ring.GetTransform().SetPosition(glm::vec3(0.0f, 0.17f, 0.6f));
    // A quarter turn about x lays the upright sprite flat.
    ring.GetTransform().SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    auto& ringRenderer = ring.AddComponent<engine::SpriteRenderer>();
    ringRenderer.SetSprite(RingSprite());
    // The sprite is white, so this tint appears unchanged.
    ringRenderer.SetColor(engine::Color::FromBytes(255, 140, 0));

    // Confetti now and then, to the side of the row.
    GameObject& launcher = GameObject::Create("Confetti Launcher");
    launcher.GetTransform().SetPosition(glm::vec3(-2.2f, 0.3f, 3.5f));
    launcher.AddComponent<SampleTimer>(0.5f, 3.0f, [] {
        // The position repeats the launcher's own, because the callback captures nothing. Moving
        // the launcher alone does not move the bursts, so change both together.
        engine::ParticleSystem::Instantiate(Confetti(), glm::vec3(-2.2f, 0.3f, 3.5f),
                                            engine::Transform::FromEuler(glm::vec3(-90.0f, 0.0f, 0.0f)));
    });
}

} // namespace samples
