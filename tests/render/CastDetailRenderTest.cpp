// The match draws every character and hat through its low-detail copy (game::CastBatch). Seen through the
// match camera at 1080 x 1920 the two must look the same: the whole cast, in hats, at the player's size
// (the largest in a match) is drawn full and then low, in the same pose, and the pictures may differ only
// in a few scattered pixels along edges. Both pictures go to render-output/ to look at.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/render/RenderFixture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace render_tests {
namespace {

const char* const CAST[] = {"Bean",     "Bunny", "Bear",    "Cat",    "Fox", "Frog",   "Penguin", "Panda",
                            "Robot",    "Alien", "Octopus", "Chick",  "Pig", "Monkey", "Dino",    "Ghost",
                            "Mushroom", "Donut", "Burger",  "Cactus", "Owl", "Shark",  "Snowman", "Koala"};
const char* const HATS[] = {"Crown",   "Cap",       "TopHat",    "PartyCone",  "WizardHat",    "VikingHelmet",
                            "ChefHat", "CowboyHat", "Beanie",    "Headphones", "PropellerCap", "Halo",
                            "Flower",  "PirateHat", "BunnyEars", "SantaHat"};

class CastDetailRender : public RenderFixture {
protected:
    CastDetailRender() { windowSize = "1080x1920"; }

    // The match's camera, light and the arena floor's colour behind the cast.
    static void PlaceMatchView() {
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetMain(true);
        camera.SetFieldOfView(42.0f);
        camera.SetBackgroundColor(glm::vec4(0.80f, 0.76f, 0.98f, 1.0f));
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 12.07f, -11.39f));
        cameraObject.GetTransform().SetEulerAngles(glm::vec3(45.0f, 0.0f, 0.0f));
        engine::GameObject& sun = engine::GameObject::Create("Sun");
        sun.GetTransform().SetEulerAngles(glm::vec3(48.0f, 30.0f, 0.0f));
        auto& light = sun.AddComponent<engine::Light>();
        light.SetIntensity(0.36f);
        light.SetColor(glm::vec4(1.0f, 0.98f, 0.94f, 1.0f));
        engine::RenderSettings::Current().SetAmbientColor(glm::vec4(0.68f, 0.68f, 0.72f, 1.0f));
    }

    // Every character in a grid over the arena's floor, facing the camera, a hat on most, held mid-idle.
    void PlaceCast() {
        for (size_t i = 0; i < std::size(CAST); ++i) {
            auto model = engine::Model::Load(std::string("Characters/") + CAST[i]);
            ASSERT_NE(model, nullptr) << CAST[i];
            const float x = -2.5f + static_cast<float>(i % 6) * 1.0f;
            const float z = -2.2f + static_cast<float>(i / 6) * 1.3f;
            engine::GameObject& root = model->Instantiate(glm::vec3(x, 0.23f, z),
                                                          engine::Transform::FromEuler(glm::vec3(0, 180, 0)));
            root.GetTransform().SetLocalScale(glm::vec3(0.6f));
            if (i < std::size(HATS)) {
                engine::GameObject* head =
                    root.FindChild("spine/spine.001/spine.002/spine.003/spine.004/face");
                ASSERT_NE(head, nullptr) << CAST[i];
                if (engine::GameObject* own = head->FindChild("DefaultHat")) {
                    own->SetActive(false);
                }
                engine::Model::Load(std::string("Hats/") + HATS[i])->Instantiate(head);
            }
            if (auto* animator = root.GetComponentInChildren<engine::Animator>()) {
                animator->SetSpeed(0.0f);
            }
            roots.push_back(&root);
        }
    }

    // Every body and hat on its low-detail copy; returns how many had none.
    int UseLowDetail() {
        int missing = 0;
        auto swap = [&missing](auto& renderer) {
            if (renderer.GetMesh()->LowDetail) {
                renderer.SetMesh(renderer.GetMesh()->LowDetail);
            } else {
                ++missing;
            }
        };
        for (engine::GameObject* root : roots) {
            for (auto* body : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
                swap(*body);
            }
            for (auto* hat : root->GetComponentsInChildren<engine::MeshRenderer>()) {
                swap(*hat);
            }
        }
        return missing;
    }

    std::vector<engine::GameObject*> roots;
};

TEST_F(CastDetailRender, TheLowDetailCastLooksTheSameThroughTheMatchCamera) {
    {
        engine::World::BuildScope scope(app->GetWorld());
        PlaceMatchView();
        PlaceCast();
    }
    RunFrames(3);
    const engine::Image full = Capture("full");
    EXPECT_EQ(UseLowDetail(), 0) << "every body and hat has a low-detail copy";
    const engine::Image low = Capture("low");
    ASSERT_EQ(full.width, low.width);
    ASSERT_EQ(full.height, low.height);

    // Per character, over the screen box of its body and hat: pixels shaded differently (a band, a part)
    // and pixels that are floor in one picture and character in the other (the outline moved).
    const glm::vec3 floor(0.80f, 0.76f, 0.98f);
    auto at = [](const engine::Image& image, int x, int y) {
        const uint8_t* p = image.At(x, y);
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    };
    double worstShade = 0.0;
    double worstEdge = 0.0;
    for (size_t c = 0; c < roots.size(); ++c) {
        engine::Bounds bounds;
        for (auto* renderer : roots[c]->GetComponentsInChildren<engine::Renderable>()) {
            bounds.Encapsulate(renderer->WorldBounds());
        }
        glm::vec2 lo(1e9f);
        glm::vec2 hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? bounds.max.x : bounds.min.x,
                              (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
            lo = glm::min(lo, Project(p));
            hi = glm::max(hi, Project(p));
        }
        size_t shown = 0;
        size_t shaded = 0;
        size_t moved = 0;
        // Screen y counts from the bottom, the picture's rows from the top; a margin for the outline.
        for (int y = std::max(0, static_cast<int>(lo.y) - 6);
             y < std::min(full.height, static_cast<int>(hi.y) + 6); ++y) {
            for (int x = std::max(0, static_cast<int>(lo.x) - 6);
                 x < std::min(full.width, static_cast<int>(hi.x) + 6); ++x) {
                const glm::vec3 a = at(full, x, full.height - 1 - y);
                const glm::vec3 b = at(low, x, full.height - 1 - y);
                const bool inA = Distance(a, floor) > 0.02f;
                shown += inA ? 1 : 0;
                shaded += Distance(a, b) > 0.15f ? 1 : 0;
                moved += inA != (Distance(b, floor) > 0.02f) ? 1 : 0;
            }
        }
        ASSERT_GT(shown, 1500u) << CAST[c] << " is on screen";
        const double shade = static_cast<double>(shaded) / static_cast<double>(shown);
        const double edge = static_cast<double>(moved) / static_cast<double>(shown);
        std::printf("%-9s %5zu pixels: %4.1f %% shaded otherwise, %4.2f %% at the outline\n", CAST[c], shown,
                    shade * 100.0, edge * 100.0);
        worstShade = std::max(worstShade, shade);
        worstEdge = std::max(worstEdge, edge);
        EXPECT_LT(shade, 0.06) << CAST[c] << " shades differently at low detail";
        EXPECT_LT(edge, 0.02) << CAST[c] << "'s outline moved at low detail";
    }
    std::printf("worst: %.1f %% shaded otherwise, %.2f %% at the outline\n", worstShade * 100.0,
                worstEdge * 100.0);
}

} // namespace
} // namespace render_tests
