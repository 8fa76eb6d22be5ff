// A named animation: keyframed translation, rotation and scale channels, each aimed at a node by its path
// below the animated object ("spine/spine.001"; empty for the object itself), plus named events at set times.
// Loaded from glTF (Model), or built in code. Values are in the engine's left-handed frame.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AnimationPath { Translation, Rotation, Scale };
enum class Interpolation { Step, Linear, CubicSpline };

struct AnimationChannel {
    std::string target; // node path below the animated object; "" is the object itself
    AnimationPath path = AnimationPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times; // ascending, seconds
    // One value per key: xyz for translation and scale, a quaternion (x, y, z, w) for rotation. Cubic splines
    // store three per key: in-tangent, value, out-tangent.
    std::vector<glm::vec4> values;
};

// A call made when the clip's time passes `time`: `function` names a method that a component of the animated
// object registered (AnimationEvents), with optional parameters.
struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float at, std::string name) : time(at), function(std::move(name)) {}

    float time = 0.0f;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class AnimationClip {
public:
    std::string name;
    float duration = 0.0f; // the latest key time of any channel unless set longer
    bool loop = false;     // what the clip asks for; a state machine state may say otherwise
    std::vector<AnimationChannel> channels;
    std::vector<AnimationEvent> events; // sorted by time

    // The channel's value at `time` (clamped to its keys): rotations normalised, cubic splines per glTF 2.0.
    static glm::vec4 Sample(const AnimationChannel& channel, float time);
    static glm::quat ToQuat(const glm::vec4& xyzw) { return glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z); }
    static glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

    // Duration from the channels' keys (and the events).
    void RecalculateDuration();
    void SortEvents();
};

} // namespace engine
