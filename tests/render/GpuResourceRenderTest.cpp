// Textures and meshes are shared CPU objects (the Resources cache keeps them for the whole process); their
// GL copies belong to the renderer that drew them. A renderer torn down and a new one in a new context (a
// second app in one process, as the render tests and a restart do) uploads them again instead of binding
// names of the context that is gone, and a texture or mesh that goes first takes its copy out of the store.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

#include <epoxy/gl.h>
#include <iostream>

namespace render_tests {
namespace {

class GpuResourceRender : public RenderFixture {
protected:
    static std::shared_ptr<engine::Texture> Plain(uint8_t r, uint8_t g, uint8_t b) {
        return engine::Texture::FromPixels(1, 1, {r, g, b, 255});
    }

    void Camera() {
        engine::GameObject& object = engine::GameObject::Create("Camera");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        object.GetTransform().SetPosition(glm::vec3(0.0f, 6.0f, -0.01f));
        object.GetTransform().LookAt(glm::vec3(0.0f));
    }

    engine::GameObject& Place(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Texture> texture,
                              float x) {
        engine::GameObject& object = engine::GameObject::Create("Shape");
        object.GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        auto& shape = object.AddComponent<engine::MeshRenderer>();
        shape.SetMesh(std::move(mesh));
        auto material = engine::Material::Create("Unlit");
        material->SetMainTexture(std::move(texture));
        shape.SetSharedMaterial(material);
        return object;
    }

    glm::vec3 Seen(const engine::Image& frame, float x) {
        return PixelAt(frame, Project(glm::vec3(x, 0, 0)));
    }

    // A new app: the window, its context, the world and the renderer all made again.
    void Restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(GpuResourceRender, ASecondRendererUploadsSharedTexturesAndMeshesAgain) {
    const auto red = Plain(255, 0, 0);
    const auto plane = engine::Mesh::Plane(glm::vec2(1.5f));
    const unsigned redInFirst = renderer->Gpu().TextureName(*red); // first: likely the context's first name
    renderer->Gpu().TextureName(*engine::Texture::White());
    {
        engine::World::BuildScope scope(app->GetWorld());
        Camera();
        Place(plane, red, 1.0f);
    }
    engine::Image first = Capture("first");
    EXPECT_LT(Distance(Seen(first, 1.0f), {1, 0, 0}), 0.05f);
    EXPECT_TRUE(renderer->Gpu().Holds(*red));
    EXPECT_TRUE(renderer->Gpu().Holds(*plane));

    Restart();
    EXPECT_FALSE(red->OnGpu()) << "the renderer that went took its copies";
    EXPECT_FALSE(plane->OnGpu());
    EXPECT_FALSE(engine::Texture::White()->OnGpu()) << "a process-wide picture too";
    EXPECT_EQ(renderer->Gpu().Count(), 0u);

    // The new context hands out its names from the start again: a fresh picture uploaded first likely gets
    // the name the shared one had, so a stale name would show green where red belongs.
    const auto green = Plain(0, 255, 0);
    const unsigned greenName = renderer->Gpu().TextureName(*green);
    if (greenName != redInFirst) {
        std::cout << "The new context gave other names (" << greenName << ", was " << redInFirst
                  << "): the colour check still holds, with less reach.\n";
    }
    {
        engine::World::BuildScope scope(app->GetWorld());
        Camera();
        Place(engine::Mesh::Plane(glm::vec2(1.5f)), green, -1.0f);
        Place(plane, red, 1.0f);
    }
    engine::Image second = Capture("second");
    EXPECT_LT(Distance(Seen(second, 1.0f), {1, 0, 0}), 0.05f) << "the shared plane and its picture, again";
    EXPECT_LT(Distance(Seen(second, -1.0f), {0, 1, 0}), 0.05f);
    const unsigned redInSecond = renderer->Gpu().TextureName(*red);
    EXPECT_NE(redInSecond, greenName);
    EXPECT_TRUE(glIsTexture(redInSecond));
}

TEST_F(GpuResourceRender, ACopyFollowsItsTextureAndGoesWithIt) {
    auto blue = Plain(0, 0, 255);
    auto box = engine::Mesh::Box(glm::vec3(1.0f));
    engine::GameObject* shape = nullptr;
    {
        engine::World::BuildScope scope(app->GetWorld());
        Camera();
        shape = &Place(box, blue, 0.0f);
    }
    EXPECT_LT(Distance(Seen(Capture("blue"), 0.0f), {0, 0, 1}), 0.05f);
    const unsigned name = renderer->Gpu().TextureName(*blue);
    ASSERT_TRUE(glIsTexture(name));

    // New pixels go into the same GL texture before the next draw.
    blue->SetPixels(1, 1, {255, 255, 0, 255});
    EXPECT_LT(Distance(Seen(Capture("yellow"), 0.0f), {1, 1, 0}), 0.05f);
    EXPECT_EQ(renderer->Gpu().TextureName(*blue), name);

    const size_t held = renderer->Gpu().Count();
    engine::Object::Destroy(shape);
    RunFrames(1);
    blue.reset();
    box.reset();
    EXPECT_EQ(renderer->Gpu().Count(), held - 2) << "the picture and the box took their copies";
    EXPECT_FALSE(glIsTexture(name)) << "the picture's GL name was deleted with it";
}

} // namespace
} // namespace render_tests
