// Position, rotation and scale of a game object, local to its parent and in the world. Every game object owns
// exactly one; the hierarchy itself (parent and children) is owned by the game objects.
// Euler angles are degrees, applied as yaw (Y), then pitch (X), then roll (Z): q = qY * qX * qZ.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& Owner() const { return *owner; }
    Transform* Parent() const;
    size_t ChildCount() const;
    Transform* Child(size_t index) const;
    // A child by name or a slash-separated path of names ("spine/spine.001/face"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const; // local +Z in the world
    glm::vec3 Right() const;   // local +X
    glm::vec3 Up() const;      // local +Y
    // Turns local +Z towards the target.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

    // Called by the hierarchy when this transform's parent chain changed.
    void MarkDirty() const;
    // The object is a UI element (it has a RectTransform): its changes move the world's UI stamp.
    void MarkUiElement() { uiElement = true; }

private:
    GameObject* owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable bool dirty = true;
    bool uiElement = false;
};

} // namespace engine
