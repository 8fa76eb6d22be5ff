// The built-in shapes and the winding rule: each shape shows its outside to a camera in front of it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

class PrimitiveRender : public RenderFixture {
protected:
    void Place(const char* name, std::shared_ptr<engine::Mesh> mesh, const glm::vec3& position,
               const glm::vec4& color) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        auto material = engine::Material::Create("Unlit");
        material->SetColor(color);
        renderer.SetSharedMaterial(material);
    }
};

TEST_F(PrimitiveRender, EveryShapeShowsItsOutsideFromAbove) {
    {
        engine::World::BuildScope scope(app->GetWorld());
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 6.0f, -6.0f));
        cameraObject.GetTransform().LookAt(glm::vec3(0.0f, 0.0f, 0.0f));
        Place("Plane", engine::Mesh::Plane(glm::vec2(1.2f)), glm::vec3(-1.0f, 0.0f, 1.0f),
              glm::vec4(1, 0, 0, 1));
        Place("Box", engine::Mesh::Box(glm::vec3(1.0f)), glm::vec3(1.0f, 0.0f, 1.0f), glm::vec4(0, 1, 0, 1));
        Place("Sphere", engine::Mesh::Sphere(0.6f), glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec4(0, 0, 1, 1));
        Place("Cylinder", engine::Mesh::Cylinder(0.5f, 1.0f), glm::vec3(1.0f, 0.0f, -1.0f),
              glm::vec4(1, 1, 0, 1));
    }
    engine::Image frame = Capture("shapes");
    struct Expect {
        const char* name;
        glm::vec3 top;
        glm::vec3 color;
    } expects[] = {{"Plane", {-1.0f, 0.0f, 1.0f}, {1, 0, 0}},
                   {"Box", {1.0f, 0.5f, 1.0f}, {0, 1, 0}},
                   {"Sphere", {-1.0f, 0.6f, -1.0f}, {0, 0, 1}},
                   {"Cylinder", {1.0f, 0.5f, -1.0f}, {1, 1, 0}}};
    for (const Expect& e : expects) {
        glm::vec3 seen = PixelAt(frame, Project(e.top));
        EXPECT_LT(Distance(seen, e.color), 0.05f)
            << e.name << " shows " << seen.x << " " << seen.y << " " << seen.z;
    }
    // +X is on the right of a camera looking along +Z.
    EXPECT_GT(Project(glm::vec3(1.0f, 0.0f, 0.0f)).x, Project(glm::vec3(-1.0f, 0.0f, 0.0f)).x);
}

} // namespace
} // namespace render_tests
