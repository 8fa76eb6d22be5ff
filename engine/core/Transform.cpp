/*
 * Keeps local position, rotation and scale, and derives world values from them and the owner's
 * parent chain. Setters end up writing local fields; the world-space ones first convert their
 * value into the parent's space. Each local change calls MarkDirty, which flags the subtree, and
 * LocalToWorld rebuilds a flagged matrix when it is next read. Rotation and LossyScale do not use
 * that cached matrix: they multiply up the chain on each call.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::Parent() const {
    GameObject* parent = owner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const {
    return owner->ChildCount();
}

Transform* Transform::Child(size_t index) const {
    GameObject* child = owner->Child(index);
    return child != nullptr ? &child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner->FindChild(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner->SetParent(parent != nullptr ? &parent->Owner() : nullptr, worldPositionStays);
}

// Relies on one rule: below a dirty transform everything is dirty too. LocalToWorld keeps it by
// cleaning the parent before itself. The change stamps move ahead of the early return, so a second
// change to an already dirty transform is still counted.
void Transform::MarkDirty() const {
    if (uiElement) {
        owner->GetWorld().NoteUiChange();
    } else {
        owner->GetWorld().NoteChange();
    }
    if (dirty) {
        return; // children are already dirty: they were marked when this one was
    }
    dirty = true;
    for (size_t i = 0; i < owner->ChildCount(); ++i) {
        owner->Child(i)->GetTransform().MarkDirty();
    }
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Rotation() multiplies these values without normalising again, so they have to be unit length
    // when stored.
    localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScale = value;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1.0f), localScale);
        const Transform* parent = Parent();
        worldMatrix = parent != nullptr ? parent->LocalToWorld() * local : local;
        dirty = false;
    }
    return worldMatrix;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// The parent's matrix has to be invertible: with a zero scale on an axis up the chain there is no
// local position to solve for.
void Transform::SetPosition(const glm::vec3& value) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(value) : value);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * localRotation : localRotation;
}

// Solves parent * local = value for local, the reverse of the product in Rotation().
void Transform::SetRotation(const glm::quat& value) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

// Multiplies axis by axis and ignores the rotations between levels: parent (2, 1, 1) and local (3,
// 1, 1) give (6, 1, 1) even if the child is turned a quarter about Z.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}
glm::vec3 Transform::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1.0f, 0.0f, 0.0f));
}
glm::vec3 Transform::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0.0f, 1.0f, 0.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - Position();
    // The squared distance is compared, so a target within about 1e-6 units leaves the rotation as
    // it was: normalising a zero vector would give NaN.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) {
        up = glm::vec3(0.0f, 0.0f, 1.0f); // looking straight up or down: any other up will do
    }
    // quatLookAtRH turns -Z towards the direction; we want +Z, so look the other way.
    SetRotation(glm::quatLookAtRH(-direction, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

// Applies rotation only, so scale and position have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first: roll, then pitch, then yaw, about the parent's
    // fixed axes.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (Y-X-Z order). Angles come back in [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1]; // -(row 1, column 2)
    // Rounding can push the value just past 1, where asin returns NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    // asin gives -90 to 90 degrees, so a steeper pitch comes back as an equivalent triple: (120,
    // 0, 0) reads as (60, 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis
        // and cannot be told apart. Roll is set to 0 and yaw takes both: (90, 30, 10) reads as
        // about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) {
            deg += 360.0f;
        }
        // A tiny negative angle such as -0.0001 becomes about 359.9999 above; it snaps to 0 so
        // that rounding noise does not read as a full turn.
        return deg >= 359.9995f ? 0.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

} // namespace engine
