// One camera's view of the frame, as the renderables see it while they hand in their draws: matrices, the
// camera's place and axes (for billboards and sorting) and the frame size.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;

struct CameraView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec2 pixelSize{1.0f};
    unsigned long long frame = 0; // the renderer's frame counter, for work done once per frame
};

} // namespace engine
