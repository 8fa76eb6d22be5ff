// The gallery's conductor: plays the four character clips in turn on every character at once ("Idle",
// "Running", "Fall", "Cheer", through the character controller's own bool and triggers, as the game drives
// them), shows which clip is playing in the title, sways the hats on their stands, and keeps the camera
// framing the whole layout when the window changes shape. Lives on the gallery's root object; holds
// everything else by handle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class GameObject;
class Label;
} // namespace engine

namespace samples {

class SampleGalleryDirector final : public engine::Component {
public:
    static constexpr std::array<const char*, 4> CLIPS = {"Idle", "Running", "Fall", "Cheer"};
    // Seconds each clip is shown: a breath or two, a few strides, the fall and a moment lying there, the
    // cheer.
    static constexpr std::array<float, 4> SECONDS = {2.5f, 2.0f, 2.2f, 1.8f};

    void AddCharacter(engine::Animator& animator) { characters.emplace_back(animator); }
    void AddHatStand(engine::GameObject& stand) { stands.emplace_back(stand); }
    void SetTitle(engine::Label& label) { title = label; }
    // The rectangle to keep in view: its centre, its extent along the frame's right and up axes, and the
    // camera's pitch down (degrees).
    void SetFraming(engine::Camera& camera, const glm::vec3& center, const glm::vec2& size, float pitch);

    // Switches every character to clip `index` of CLIPS now; with auto-play off the gallery then stays there
    // (a test or a person looking at one clip).
    void Show(int index);
    // Before the start: show clip `index` from the first frame on and stay there.
    void Hold(int index) {
        showing = index;
        autoPlay = false;
    }
    int Showing() const { return showing; }
    void SetAutoPlay(bool value) { autoPlay = value; }
    size_t CharacterCount() const { return characters.size(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    static constexpr float SWAY_DEGREES = 28.0f;

    void UpdateTitle();
    void FitCamera();

    std::vector<engine::Handle<engine::Animator>> characters;
    std::vector<engine::Handle<engine::GameObject>> stands;
    engine::Handle<engine::Label> title;
    engine::Handle<engine::Camera> camera;
    glm::vec3 center{0.0f};
    glm::vec2 size{1.0f};
    float pitch = 0.0f;
    float fittedAspect = 0.0f;
    int showing = 0;
    float elapsed = 0.0f;
    float swayTime = 0.0f;
    bool autoPlay = true;
};

} // namespace samples
