// The home scene's 3D side: the current theme's environment around the home character, the camera, and the
// swing between the home view and the map view of the level path (1.25 s out to the map, 1 s back; the home
// screen hides while the map overlay shows). Every frame each level label is kept over its level block.
// ChangeTheme stores a theme choice in the save record (not written to the file here) and reloads the scene.
// The builder sets every field; the camera's home view is read from the camera on creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class HomeOldCanvas;
class MapOldCanvas;
class ThemeEnvironment;

class OldMapController : public engine::Component {
public:
    // Over the block's top: our blocks are low hexagons, so the label sits just above one.
    static constexpr float LABEL_RISE = 1.1f;
    static constexpr float TO_MAP_SECONDS = 1.25f;
    static constexpr float TO_HOME_SECONDS = 1.0f;
    static constexpr float MAP_FOV = 45.0f;
    static constexpr glm::vec3 MAP_EULER{45.0f, 0.0f, 0.0f};
    static constexpr float MAP_HEIGHT = 10.0f;

    engine::Handle<HomeOldCanvas> _homeOldCanvas;
    engine::Handle<MapOldCanvas> _mapOldCanvas;
    std::vector<engine::Handle<engine::MeshRenderer>> levelBlocks;
    // One per theme; an empty one is built by `buildEnvironment` when it is first shown.
    std::vector<engine::Handle<ThemeEnvironment>> themeEnvironments;
    std::function<ThemeEnvironment*(int theme)> buildEnvironment;
    std::vector<engine::Handle<engine::RectTransform>> levelTexts;
    engine::Handle<engine::Camera> mainCamera;
    glm::vec3 cameraInitialPos{0.0f};
    glm::vec3 cameraInitialEuler{0.0f};
    float cameraInitialFov = 60.0f;
    int mapState = 0;
    float targetZ = -2.0f;

    void Initialize(engine::Transform* player);
    void ToggleMapView();
    void ChangeTheme(int theme);

    void OnCreate() override;
    void OnLateUpdate() override;
    // The labels follow the camera and the blocks, which move only in frames something else asked for.
    void DemandFrames(engine::FrameDemand&) const override {}

private:
    void MoveCamera(const glm::vec3& position, const glm::vec3& euler, float fov, float seconds);
};

} // namespace game
