// A skinned mesh is drawn by the program of as many joints as its vertices follow (Mesh::SkinInfluences:
// a rigid part one, a character two, else four), which fetches only those. The cheaper programs must draw
// exactly what the four-joint one draws, outline included, and a mesh that really blends must keep its blend.
// Directions and colours go up as 16-bit fractions where they fit: those that do not must keep their values.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

class SkinVariantRender : public RenderFixture {
protected:
    static void PlaceCamera() {
        engine::GameObject& object = engine::GameObject::Create("Camera");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(1.0f));
        object.GetTransform().SetPosition(glm::vec3(0.0f, 4.0f, -4.0f));
        object.GetTransform().LookAt(glm::vec3(0.0f));
    }

    // A box skinned to `bones` objects at `positions`, each vertex weighted `weights` over joints `joints`.
    static engine::SkinnedMeshRenderer& PlaceSkin(const std::vector<glm::vec3>& positions,
                                                  const glm::u16vec4& joints, const glm::vec4& weights,
                                                  float lineWidth) {
        auto mesh = engine::Mesh::Box(glm::vec3(1.0f));
        mesh->Joints.assign(mesh->VertexCount(), joints);
        mesh->Weights.assign(mesh->VertexCount(), weights);
        mesh->Colors.assign(mesh->VertexCount(), glm::vec4(1.0f, 0.75f, 0.5f, 1.0f));
        mesh->MarkChanged();
        engine::GameObject& root = engine::GameObject::Create("Skin");
        std::vector<engine::Handle<engine::GameObject>> bones;
        for (size_t i = 0; i < positions.size(); ++i) {
            engine::GameObject& bone = root.CreateChild("Bone" + std::to_string(i));
            bone.GetTransform().SetPosition(positions[i]);
            bones.emplace_back(&bone);
        }
        auto& skin = root.AddComponent<engine::SkinnedMeshRenderer>();
        skin.SetMesh(mesh);
        skin.SetBones(std::move(bones), std::vector<glm::mat4>(positions.size(), glm::mat4(1.0f)));
        auto material = engine::Material::Create("Toon");
        material->SetColor(glm::vec4(0.5f, 0.75f, 1.0f, 1.0f));
        material->SetFloat("_OtlWidth", lineWidth);
        skin.SetSharedMaterial(material);
        for (size_t i = 0; i < positions.size(); ++i) {
            skin.SetJointTint(i, glm::vec4(0.75f, 1.0f, 0.5f, 1.0f));
        }
        return skin;
    }

    // Draws one skin alone and returns the frame.
    engine::Image DrawAlone(const std::string& label, const std::vector<glm::vec3>& positions,
                            const glm::u16vec4& joints, const glm::vec4& weights, float lineWidth,
                            int expectedInfluences) {
        engine::GameObject* placed = nullptr;
        {
            engine::World::BuildScope scope(app->GetWorld());
            if (engine::GameObject::Find("Camera") == nullptr) {
                PlaceCamera();
            }
            engine::SkinnedMeshRenderer& skin = PlaceSkin(positions, joints, weights, lineWidth);
            EXPECT_EQ(skin.GetMesh()->SkinInfluences(), expectedInfluences) << label;
            placed = &skin.Owner();
        }
        engine::Image frame = Capture(label);
        placed->SetActive(false);
        return frame;
    }

    static size_t CountPixels(const engine::Image& frame, bool (*keep)(const uint8_t*)) {
        size_t count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                count += keep(frame.At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(SkinVariantRender, FewerJointProgramsDrawExactlyWhatTheFullSkinDraws) {
    // Every joint stands where the first does, and the weights are halves and quarters of numbers with few
    // bits: the weighted sums are exact, so the four-joint program's picture is the reference to the bit.
    const glm::vec3 at(0.5f, 0.25f, 0.0f);
    struct Case {
        const char* name;
        std::vector<glm::vec3> bones;
        glm::u16vec4 joints;
        glm::vec4 weights;
        int influences;
    };
    const Case cases[] = {
        {"four", {at, at, at, at}, {0, 1, 2, 3}, {0.5f, 0.25f, 0.125f, 0.125f}, 4},
        {"rigid", {at, at}, {0, 0, 1, 0}, {0.0f, 0.0f, 1.0f, 0.0f}, 1}, // its one joint in the third slot
        {"two", {at, at, at}, {2, 0, 0, 1}, {0.5f, 0.0f, 0.0f, 0.5f}, 2},
        {"rigid first slot", {at}, {0, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}, 1},
    };
    std::vector<engine::Image> frames;
    for (const Case& c : cases) {
        frames.push_back(DrawAlone(c.name, c.bones, c.joints, c.weights, 2.0f, c.influences));
    }
    const engine::Image& full = frames[0];
    // The reference shows the box and its line (not a blank frame that anything would match).
    auto lit = [](const uint8_t* p) { return p[0] < 230 && p[0] > 40; };
    auto line = [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
    EXPECT_GT(CountPixels(full, lit), 2000u);
    EXPECT_GT(CountPixels(full, line), 100u);
    for (size_t i = 1; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].rgba.size(), full.rgba.size());
        size_t differing = 0;
        for (size_t p = 0; p < full.rgba.size(); p += 4) {
            differing += (frames[i].rgba[p] != full.rgba[p] || frames[i].rgba[p + 1] != full.rgba[p + 1] ||
                          frames[i].rgba[p + 2] != full.rgba[p + 2])
                             ? 1
                             : 0;
        }
        EXPECT_EQ(differing, 0u) << cases[i].name << " differs from the four-joint skin";
    }
}

TEST_F(SkinVariantRender, EachVertexFollowsTheJointsItNames) {
    // Bones at x -1.5 and +1.5 (and, for four, two more at -0.5 and +0.5): every vertex weighs them evenly,
    // so the box stands in the middle. A program that read fewer joints than the mesh uses (or the wrong
    // slots) would draw it over one of the bones instead. The rigid box follows its one joint, the middle
    // bone, named in its third slot.
    struct Case {
        const char* name;
        std::vector<glm::vec3> bones;
        glm::u16vec4 joints;
        glm::vec4 weights;
        int influences;
    };
    const Case cases[] = {
        {"rigid", {{-1.5f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}}, {0, 0, 1, 2}, {0.0f, 0.0f, 1.0f, 0.0f}, 1},
        {"two", {{-1.5f, 0, 0}, {1.5f, 0, 0}}, {0, 0, 0, 1}, {0.5f, 0.0f, 0.0f, 0.5f}, 2},
        {"four",
         {{-1.5f, 0, 0}, {1.5f, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}},
         {0, 1, 2, 3},
         {0.25f, 0.25f, 0.25f, 0.25f},
         4},
    };
    for (const Case& c : cases) {
        engine::Image frame = DrawAlone(c.name, c.bones, c.joints, c.weights, 0.0f, c.influences);
        auto shows = [&frame](float x) {
            return Luminance(PixelAt(frame, Project(glm::vec3(x, 0.5f, 0.0f)))) < 0.95f;
        };
        EXPECT_TRUE(shows(0.0f)) << c.name << ": the box stands between its bones";
        EXPECT_FALSE(shows(-1.5f)) << c.name << ": not over the first bone";
        EXPECT_FALSE(shows(1.5f)) << c.name << ": nor over the last";
    }
}

TEST_F(SkinVariantRender, StreamsBeyondTheCompactRangeKeepTheirValues) {
    // Two boxes side by side that must look alike: one's line width comes from outline normals of length 4,
    // the other's from the material's width four times as big; one's colour is four times over-bright in its
    // vertices and a quarter in its material.
    auto place = [](const char* name, float x, float normalLength, float width, float vertexColor,
                    float materialColor) {
        auto mesh = engine::Mesh::Box(glm::vec3(1.0f));
        for (glm::vec3& n : mesh->OutlineNormals) {
            n *= normalLength;
        }
        mesh->Colors.assign(mesh->VertexCount(), glm::vec4(glm::vec3(vertexColor), 1.0f));
        mesh->MarkChanged();
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(mesh);
        auto material = engine::Material::Create("Toon");
        material->SetColor(glm::vec4(glm::vec3(materialColor), 1.0f));
        material->SetFloat("_OtlWidth", width);
        renderer.SetSharedMaterial(material);
    };
    {
        engine::World::BuildScope scope(app->GetWorld());
        PlaceCamera();
        place("Long normals", -0.8f, 4.0f, 1.5f, 4.0f, 0.125f);
        place("Wide material", 0.8f, 1.0f, 6.0f, 1.0f, 0.5f);
    }
    engine::Image frame = Capture("ranges");
    // The line's dark pixels above each box's far top edge, straight up from its top's middle, and the top's
    // lit colour.
    auto look = [&frame](float x) {
        const glm::vec2 top = Project(glm::vec3(x, 0.5f, 0.0f));
        int dark = 0;
        for (float py = top.y; py < top.y + 100.0f; py += 1.0f) {
            dark += Luminance(PixelAt(frame, glm::vec2(top.x, py))) < 0.2f ? 1 : 0;
        }
        return std::make_pair(dark, PixelAt(frame, top));
    };
    const auto [longLine, longColor] = look(-0.8f);
    const auto [wideLine, wideColor] = look(0.8f);
    EXPECT_GE(wideLine, 5) << "the reference line is there";
    EXPECT_NEAR(longLine, wideLine, 1) << "an outline normal of length 4 widens the line fourfold";
    EXPECT_GT(Luminance(wideColor), 0.2f) << "the reference box is lit";
    EXPECT_LT(Distance(longColor, wideColor), 0.02f) << "a vertex colour above 1 keeps its value";
}

} // namespace
} // namespace render_tests
