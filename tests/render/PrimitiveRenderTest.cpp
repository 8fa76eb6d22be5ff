// The built-in shapes and the winding rule: each shape shows its outside to a camera in front of it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

// The picture tests share these two helpers: Place adds one object with its own renderer and
// material, and PlaceCamera adds the view they are judged from. Both tests call them inside a
// World::BuildScope that ends before the first frame runs.
class PrimitiveRender : public RenderFixture {
protected:
    // A null texture leaves "_MainTex" unset, which is the case the second test compares with real
    // pictures. Mesh and texture come in by value and are moved on, so a caller that passes a copy
    // keeps its own reference.
    void Place(const char* name, std::shared_ptr<engine::Mesh> mesh, const glm::vec3& position,
               const glm::vec4& color, const char* shader = "Unlit",
               std::shared_ptr<engine::Texture> texture = nullptr) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        auto material = engine::Material::Create(shader);
        material->SetColor(color);
        if (texture) {
            material->SetTexture("_MainTex", std::move(texture));
        }
        renderer.SetSharedMaterial(material);
    }
    // Above and behind the origin, looking down at it over a black background.
    static void PlaceCamera() {
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // Equal height and distance give a view 45 degrees down and towards +Z, so upper faces are
        // in sight and +X falls on the right.
        cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 6.0f, -6.0f));
        cameraObject.GetTransform().LookAt(glm::vec3(0.0f, 0.0f, 0.0f));
    }
};

TEST_F(PrimitiveRender, EveryShapeShowsItsOutsideFromAbove) {
    {
        engine::World::BuildScope scope(app->GetWorld());
        PlaceCamera();
        // The shapes stand two units apart so that none hides another's top. The sight line to the
        // plane's centre, for instance, is still about 1.7 high where it passes z = -1, over the
        // sphere's 0.6.
        Place("Plane", engine::Mesh::Plane(glm::vec2(1.2f)), glm::vec3(-1.0f, 0.0f, 1.0f),
              glm::vec4(1, 0, 0, 1));
        Place("Box", engine::Mesh::Box(glm::vec3(1.0f)), glm::vec3(1.0f, 0.0f, 1.0f), glm::vec4(0, 1, 0, 1));
        Place("Sphere", engine::Mesh::Sphere(0.6f), glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec4(0, 0, 1, 1));
        Place("Cylinder", engine::Mesh::Cylinder(0.5f, 1.0f), glm::vec3(1.0f, 0.0f, -1.0f),
              glm::vec4(1, 1, 0, 1));
    }
    engine::Image frame = Capture("shapes");
    // The top is the centre of the upper surface: half the height for the box and cylinder (0.5),
    // the radius for the sphere (0.6) and 0 for the flat plane.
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
        // A shape that is not drawn leaves the black background, at a distance of 1 from red,
        // green or blue and 1.41 from yellow, far over the limit.
        EXPECT_LT(Distance(seen, e.color), 0.05f)
            << e.name << " shows " << seen.x << " " << seen.y << " " << seen.z;
    }
    // +X is on the right of a camera looking along +Z.
    EXPECT_GT(Project(glm::vec3(1.0f, 0.0f, 0.0f)).x, Project(glm::vec3(-1.0f, 0.0f, 0.0f)).x);
}

// A draw whose picture is the plain white one runs a program without the texture fetch: it must look exactly
// like the same colour drawn through a picture, and a real picture must still show.
TEST_F(PrimitiveRender, DrawsWithoutAPictureMatchThoseWithOne) {
    const glm::vec4 orange(0.9f, 0.45f, 0.1f, 1.0f);
    // Makes a 2x2 picture of one colour, so the spot where it is sampled does not matter. Channels
    // must lie in 0..1 to fit a byte.
    auto picture = [](const glm::vec4& c) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 4; ++i) {
            for (float channel : {c.x, c.y, c.z, c.w}) {
                // Adding a half rounds to the nearest level, where the cast alone would cut down:
                // 0.45 gives 114.75 and is stored as 115, not 114.
                rgba.push_back(static_cast<uint8_t>(channel * 255.0f + 0.5f));
            }
        }
        return engine::Texture::FromPixels(2, 2, std::move(rgba), false);
    };
    struct Case {
        const char* name;
        const char* shader;
        glm::vec3 position;
        glm::vec4 color;
        std::shared_ptr<engine::Texture> texture; // null: none set (white)
    };
    // The first three boxes reach the same orange by different ways: colour alone, colour with a
    // white picture, and white colour with an orange picture. The fourth has a white colour, so
    // blue can only come from its picture.
    const Case cases[] = {
        {"Toon plain", "Toon", {-1.0f, 0.0f, 1.0f}, orange, nullptr},
        {"Toon white picture", "Toon", {1.0f, 0.0f, 1.0f}, orange, engine::Texture::White()},
        {"Toon pictured", "Toon", {-1.0f, 0.0f, -1.0f}, glm::vec4(1.0f), picture(orange)},
        {"Unlit pictured", "Unlit", {1.0f, 0.0f, -1.0f}, glm::vec4(1.0f), picture(glm::vec4(0, 0, 1, 1))},
    };
    {
        engine::World::BuildScope scope(app->GetWorld());
        PlaceCamera();
        for (const Case& c : cases) {
            Place(c.name, engine::Mesh::Box(glm::vec3(1.0f)), c.position, c.color, c.shader, c.texture);
        }
    }
    engine::Image frame = Capture("pictures");
    auto top = [&](const Case& c) {
        // Half the box's height leads from its centre to its top face, which points the same way
        // on every box, so the toon boxes can be compared.
        return PixelAt(frame, Project(c.position + glm::vec3(0.0f, 0.5f, 0.0f)));
    };
    // The plain box is the reference rather than the orange constant, because toon lighting may
    // change the brightness.
    const glm::vec3 plain = top(cases[0]);
    // These two checks keep the comparison below from passing on boxes that are all black or all
    // grey.
    EXPECT_GT(plain.x, 0.3f) << "the plain toon box is lit";
    EXPECT_GT(plain.x, plain.z + 0.2f) << "and orange";
    for (int i : {1, 2}) {
        // The limit allows for byte rounding: one level off in all three channels is about 0.007
        // and passes, two levels are about 0.014 and fail.
        EXPECT_LT(Distance(top(cases[i]), plain), 0.01f)
            << cases[i].name << " differs from " << cases[0].name;
    }
    EXPECT_LT(Distance(top(cases[3]), glm::vec3(0, 0, 1)), 0.05f) << "the blue picture shows";
}

} // namespace
} // namespace render_tests
