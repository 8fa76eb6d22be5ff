#include "samples/SampleGallery.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"
#include "samples/SampleGalleryDirector.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

namespace samples {
namespace {

using engine::GameObject;

// The layout, in world units on a plane upright to the camera's view (x right, y up, y = 0 at the top).
constexpr int COLUMNS = 4;            // character pairs per row
constexpr float CELL_WIDTH = 2.4f;    // one pair
constexpr float PAIR_SPACING = 1.12f; // between the bare character and the one in a hat
constexpr float ROW_HEIGHT = 2.25f;   // room for the tallest hat, a cheer's jump and the name below
constexpr float TITLE_HEIGHT = 0.9f;
constexpr int HAT_COLUMNS = 8;
constexpr float HAT_ROW_HEIGHT = 1.95f;
constexpr float HAT_STAND_SCALE = 1.15f;
constexpr float SHELF_DEPTH = 1.1f;
constexpr float LABEL_BAND =
    SampleGallery::SHELF_THICKNESS + 0.1f; // below the feet: the shelf, its name plates
constexpr float PITCH = 8.0f;              // the camera looks down a little, onto the shelves
constexpr float FIELD_OF_VIEW = 24.0f;     // narrow, so the far corners are not stretched
constexpr float LABEL_UNITS = 200.0f;      // canvas units per world unit

constexpr int CastRows() {
    return (static_cast<int>(SampleGallery::CAST.size()) + COLUMNS - 1) / COLUMNS;
}
constexpr int HatRows() {
    return (static_cast<int>(SampleGallery::HATS.size()) + HAT_COLUMNS - 1) / HAT_COLUMNS;
}
constexpr float LayoutWidth() {
    return COLUMNS * CELL_WIDTH;
}
constexpr float LayoutHeight() {
    return TITLE_HEIGHT + CastRows() * ROW_HEIGHT + HatRows() * HAT_ROW_HEIGHT;
}

// Maps layout coordinates onto the tilted plane; figures placed there still stand upright.
struct Plane {
    glm::vec3 up;
    glm::vec3 toCamera;

    Plane() {
        float p = glm::radians(PITCH);
        up = glm::vec3(0.0f, std::cos(p), std::sin(p));
        toCamera = glm::vec3(0.0f, std::sin(p), -std::cos(p));
    }
    glm::vec3 At(float x, float y, float towardCamera = 0.0f) const {
        return glm::vec3(x - LayoutWidth() * 0.5f, 0.0f, 0.0f) + up * (y + LayoutHeight() * 0.5f) +
               toCamera * towardCamera;
    }
};

std::shared_ptr<engine::Material> ToonMaterial(const std::string& name, const glm::vec4& color,
                                               float outline) {
    auto material = engine::Material::Create("Toon", name);
    material->SetColor(color);
    material->SetFloat("_OtlWidth", outline);
    return material;
}

GameObject& MakeShape(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                      std::shared_ptr<engine::Material> material, const glm::vec3& localPosition) {
    GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetLocalPosition(localPosition);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return object;
}

// The title: white letters in a dark outline over the sky. Name plates: dark letters, a little bolder, which
// stay crisp at the small sizes a whole-cast screen gives them.
std::shared_ptr<engine::FontMaterial> TitleStyle() {
    static const auto style = engine::FontMaterial::Outline("Gallery title", SampleGallery::INK, 0.14f);
    return style;
}
std::shared_ptr<engine::FontMaterial> PlateStyle() {
    static const auto style = [] {
        auto plate = std::make_shared<engine::FontMaterial>();
        plate->name = "Gallery plate";
        plate->faceDilate = 0.04f;
        return plate;
    }();
    return style;
}

// A name on a world-space canvas: the title turns to the camera, name plates lie flat on the shelf's front.
engine::Label& MakeLabel(GameObject& parent, const std::string& name, const std::string& text,
                         const glm::vec3& position, glm::vec2 size, float fontSize, bool title = false) {
    engine::Canvas& canvas = engine::UiFactory::CreateWorldCanvas(name, size, LABEL_UNITS, title, &parent);
    canvas.Owner().GetTransform().SetPosition(position);
    engine::Label& label = engine::UiFactory::CreateLabel(canvas.Owner(), "Text", text, fontSize, size);
    label.GetRectTransform().Stretch(
        glm::vec4(fontSize * 0.25f, 0.0f, fontSize * 0.25f, 0.0f)); // room for the outline
    label.SetFont(engine::Font::Named("display"));
    label.SetAutoSize(true, fontSize * 0.5f, fontSize);
    label.SetMaterial(title ? TitleStyle() : PlateStyle());
    if (!title) {
        label.SetColor(SampleGallery::INK);
    }
    label.SetWrap(false); // a long name shrinks to fit its plate
    return label;
}

// "PropellerCap" as "Propeller Cap".
std::string Spaced(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) != 0) {
            out += ' ';
        }
        out += name[i];
    }
    return out;
}

// A character facing the camera, optionally wearing `hat` on its face bone instead of its own.
GameObject* MakeCharacter(GameObject& parent, const engine::Model& model, const engine::Model* hat,
                          const std::string& name, const glm::vec3& position,
                          SampleGalleryDirector& director) {
    GameObject& character = model.Instantiate(&parent);
    character.SetName(name);
    character.GetTransform().SetPosition(position);
    character.GetTransform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    if (auto* animator = character.GetComponent<engine::Animator>()) {
        director.AddCharacter(*animator);
    } else {
        engine::Log::Warning("Gallery: model '" + model.Name() + "' has no animator.");
    }
    if (hat == nullptr) {
        return &character;
    }
    GameObject* face = character.FindChild(SampleGallery::HAT_BONE);
    if (face == nullptr) {
        engine::Log::Warning("Gallery: model '" + model.Name() + "' has no hat bone.");
        return &character;
    }
    if (GameObject* own = face->FindChild("DefaultHat")) {
        own->SetActive(false);
    }
    GameObject& worn = hat->Instantiate(face);
    worn.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    worn.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return &character;
}

engine::Camera& BuildStage() {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.SetFogEnabled(false);
    // Bright shade bands: the cartoon look wants the unlit side coloured, not dark.
    settings.SetAmbientColor(glm::vec4(0.72f, 0.72f, 0.76f, 1.0f));

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles(glm::vec3(42.0f, 28.0f, 0.0f)); // from the upper left, over the camera
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.33f);
    light.SetColor(glm::vec4(1.0f, 0.98f, 0.94f, 1.0f));

    GameObject& cameraObject = GameObject::Create(SampleGallery::CAMERA);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(SampleGallery::BACKGROUND);
    camera.SetFieldOfView(FIELD_OF_VIEW);
    camera.SetNearClip(1.0f);
    return camera;
}

} // namespace

void SampleGallery::Build(engine::World& world, const engine::AppOptions& options) {
    (void)world;
    Plane plane;
    engine::Camera& camera = BuildStage();

    GameObject& root = GameObject::Create(ROOT);
    auto& director = root.AddComponent<SampleGalleryDirector>();
    GameObject& cast = root.CreateChild("Cast");
    GameObject& hats = root.CreateChild("Hats");
    GameObject& shelves = root.CreateChild("Shelves");
    GameObject& labels = root.CreateChild("Labels");

    engine::Label& title =
        MakeLabel(labels, "TitleLabel", "", plane.At(LayoutWidth() * 0.5f, -TITLE_HEIGHT * 0.5f),
                  {LayoutWidth() * LABEL_UNITS, TITLE_HEIGHT * 0.8f * LABEL_UNITS}, 110.0f, true);
    director.SetTitle(title);

    auto shelfMaterial = ToonMaterial("GalleryShelf", SHELF, 1.0f);
    auto shelfMesh = engine::Mesh::Box(glm::vec3(LayoutWidth() + 0.2f, SHELF_THICKNESS, SHELF_DEPTH));
    auto addShelf = [&](int index, float feetY) {
        MakeShape(shelves, "Shelf" + std::to_string(index), shelfMesh, shelfMaterial,
                  plane.At(LayoutWidth() * 0.5f, feetY) - glm::vec3(0.0f, SHELF_THICKNESS * 0.5f, 0.0f));
    };
    // Names sit on the shelf's front face, under their figures.
    auto plate = [&](float x, float feetY) {
        return plane.At(x, feetY) + glm::vec3(0.0f, -SHELF_THICKNESS * 0.5f, -SHELF_DEPTH * 0.5f - 0.15f);
    };
    const float plateHeight = (SHELF_THICKNESS - 0.06f) * LABEL_UNITS;

    int loaded = 0;
    for (size_t i = 0; i < CAST.size(); ++i) {
        int row = static_cast<int>(i) / COLUMNS;
        int column = static_cast<int>(i) % COLUMNS;
        float feetY = -TITLE_HEIGHT - static_cast<float>(row + 1) * ROW_HEIGHT + LABEL_BAND;
        float cellX = (static_cast<float>(column) + 0.5f) * CELL_WIDTH;
        if (column == 0) {
            addShelf(row, feetY);
        }
        const std::string name = CAST[i];
        MakeLabel(labels, name + "Label", name, plate(cellX, feetY), {CELL_WIDTH * LABEL_UNITS, plateHeight},
                  48.0f);
        auto model = engine::Model::Load("Characters/" + name);
        if (!model) {
            continue;
        }
        ++loaded;
        auto hat = engine::Model::Load(std::string("Hats/") + HatOf(i));
        MakeCharacter(cast, *model, nullptr, name, plane.At(cellX - PAIR_SPACING * 0.5f, feetY), director);
        MakeCharacter(cast, *model, hat.get(), name + "WithHat", plane.At(cellX + PAIR_SPACING * 0.5f, feetY),
                      director);
    }

    // Every hat on a stand: a short post and a plain head the size of the cast's heads, so each sits as worn.
    auto standMaterial = ToonMaterial("GalleryStand", engine::Color::FromBytes(236, 232, 246), 1.0f);
    auto postMesh = engine::Mesh::Cylinder(0.1f, 0.22f);
    auto headMesh = engine::Mesh::Sphere(0.27f);
    const float hatCell = LayoutWidth() / HAT_COLUMNS;
    const float hatsTop = -TITLE_HEIGHT - static_cast<float>(CastRows()) * ROW_HEIGHT;
    for (size_t i = 0; i < HATS.size(); ++i) {
        int row = static_cast<int>(i) / HAT_COLUMNS;
        int column = static_cast<int>(i) % HAT_COLUMNS;
        float feetY = hatsTop - static_cast<float>(row + 1) * HAT_ROW_HEIGHT + LABEL_BAND;
        float x = (static_cast<float>(column) + 0.5f) * hatCell;
        if (column == 0) {
            addShelf(static_cast<int>(CastRows()) + row, feetY);
        }
        const std::string name = HATS[i];
        MakeLabel(labels, name + "Label", Spaced(name), plate(x, feetY), {hatCell * LABEL_UNITS, plateHeight},
                  36.0f);
        GameObject& stand = hats.CreateChild(name + "Stand");
        stand.GetTransform().SetPosition(plane.At(x, feetY));
        stand.GetTransform().SetLocalScale(glm::vec3(HAT_STAND_SCALE));
        director.AddHatStand(stand);
        MakeShape(stand, "Post", postMesh, standMaterial, glm::vec3(0.0f, 0.11f, 0.0f));
        MakeShape(stand, "Head", headMesh, standMaterial, glm::vec3(0.0f, 0.22f + 0.27f, 0.0f));
        if (auto hat = engine::Model::Load("Hats/" + name)) {
            GameObject& shown = hat->Instantiate(&stand);
            shown.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.22f + 0.54f, 0.0f));
        }
    }

    // --gallery-clip NAME holds one clip instead of playing them in turn.
    const std::string held = options.Extra("gallery-clip");
    for (size_t i = 0; i < SampleGalleryDirector::CLIPS.size(); ++i) {
        if (held == SampleGalleryDirector::CLIPS[i]) {
            director.Hold(static_cast<int>(i));
        }
    }
    director.SetFraming(camera, plane.At(LayoutWidth() * 0.5f, -LayoutHeight() * 0.5f),
                        glm::vec2(LayoutWidth(), LayoutHeight()), PITCH);
    engine::Log::Info("Sample gallery: " + std::to_string(loaded) + " of " + std::to_string(CAST.size()) +
                      " characters, each bare and in a hat, and " + std::to_string(HATS.size()) + " hats.");
}

} // namespace samples
