#include "game/match/MatchView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEditCache.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/CameraController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game {
namespace {

// The outline's push in pixels of a 1920-pixel-tall frame per unit of line width (the toon shader's unit).
constexpr float PUSH_PIXELS = 2.5f;
constexpr float FRAME_HEIGHT = 1920.0f;

// Everything a cut's outcome depends on besides the mesh's own streams.
uint64_t CutContext(const CameraController::Sight& sight, const engine::SkinnedMeshRenderer& combined,
                    const glm::mat4& toWorld, const std::vector<bool>& moving, const glm::vec3& eye) {
    using engine::MeshEditCache;
    const float numbers[] = {sight.spacing,
                             sight.lowestPitch,
                             sight.highestPitch,
                             sight.halfHeight,
                             sight.halfWidth,
                             sight.farClip,
                             sight.roughSpacing,
                             sight.everything ? 1.0f : 0.0f,
                             eye.x,
                             eye.y,
                             eye.z};
    uint64_t hash = MeshEditCache::Digest(numbers, sizeof(numbers));
    hash = MeshEditCache::Digest(&toWorld, sizeof(toWorld), hash);
    hash = MeshEditCache::Digest(sight.eyes, hash);
    hash = MeshEditCache::Digest(sight.corners, hash);
    hash = MeshEditCache::Digest(sight.roughEyes, hash);
    const std::vector<uint8_t> movingBytes(moving.begin(), moving.end());
    hash = MeshEditCache::Digest(movingBytes, hash);
    std::vector<float> widths;
    for (size_t m = 0; m < combined.MaterialCount(); ++m) {
        const auto& material = combined.SharedMaterial(m);
        widths.push_back(material ? material->GetFloat("_OtlWidth") : -1.0f);
    }
    return MeshEditCache::Digest(widths, hash);
}

} // namespace

engine::Bounds MatchView::WinnerGround(int number) {
    engine::Bounds ground;
    auto model = engine::Model::Load("QuestionBase" + std::to_string(number));
    const int node = model != nullptr ? model->FindNode("Platform") : -1;
    if (node < 0 || model->Nodes()[node].mesh < 0) {
        return ground;
    }
    const auto& mesh = model->Meshes()[static_cast<size_t>(model->Nodes()[node].mesh)].mesh;
    if (mesh == nullptr) {
        return ground;
    }
    // The platform hangs from the root, which stands at the origin unturned.
    for (const glm::vec3& p : mesh->Positions) {
        ground.Encapsulate(glm::vec3(p.x, 0.0f, p.z) + model->Nodes()[node].translation);
    }
    ground.max.y = ground.min.y + 0.35f;
    return ground;
}

std::vector<bool> MatchView::AnimatedJoints(engine::GameObject& root,
                                            const engine::SkinnedMeshRenderer& combined) {
    std::vector<const engine::GameObject*> animated;
    for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(true)) {
        for (const auto& clip : animator->Clips()) {
            for (const auto& channel : clip->channels) {
                engine::GameObject* node =
                    channel.target.empty() ? &animator->Owner() : animator->Owner().FindChild(channel.target);
                if (node != nullptr) {
                    animated.push_back(node);
                }
            }
        }
    }
    std::vector<bool> moving(combined.BoneCount(), false);
    for (size_t j = 0; j < combined.BoneCount(); ++j) {
        for (const engine::GameObject* node = combined.Bone(j); node != nullptr; node = node->Parent()) {
            if (std::find(animated.begin(), animated.end(), node) != animated.end()) {
                moving[j] = true;
                break;
            }
        }
    }
    return moving;
}

void MatchView::Fit(engine::Mesh& mesh, const engine::SkinnedMeshRenderer& combined, const glm::mat4& toWorld,
                    const CameraController& camera, const std::vector<bool>& moving, bool dropUnseen,
                    const std::string& what) {
    const auto started = std::chrono::steady_clock::now();
    const CameraController::Sight sight = camera.Reach(WinnerGround(ArenaBuilder::ARENA_NUMBER));
    if (sight.everything) {
        return;
    }
    const size_t before = mesh.TriangleCount();
    size_t unseen = 0;
    if (dropUnseen) {
        const float scale = std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                                      glm::length(glm::vec3(toWorld[2]))});
        unseen = engine::MeshOrder::DropUnseen(
            mesh,
            [&](const glm::vec3& centre, float radius) {
                return sight.MightSee(glm::vec3(toWorld * glm::vec4(centre, 1.0f)), radius * scale);
            },
            moving);
    }
    // The widest line a vertex of the mesh can have, and how far the outline pass pushes it, as an angle.
    float widest = 0.0f;
    for (size_t m = 0; m < combined.MaterialCount(); ++m) {
        if (const auto& material = combined.SharedMaterial(m)) {
            widest = std::max(widest, material->GetFloat("_OtlWidth"));
        }
    }
    float weight = 0.0f;
    for (const glm::vec3& n : mesh.OutlineNormals) {
        weight = std::max(weight, glm::length(n));
    }
    const float pixelsPerRadian = FRAME_HEIGHT * 0.5f / std::tan(glm::radians(sight.halfHeight));
    const float push = widest * weight * PUSH_PIXELS / pixelsPerRadian;
    // Each corner may move by the push: an altitude of twice that keeps the turn, twice again to be sure.
    const glm::mat4 toMesh = glm::inverse(toWorld);
    auto inMesh = [&toMesh](const std::vector<glm::vec3>& points) {
        std::vector<glm::vec3> out;
        for (const glm::vec3& p : points) {
            out.push_back(glm::vec3(toMesh * glm::vec4(p, 1.0f)));
        }
        return out;
    };
    std::vector<glm::vec3> samples = inMesh(sight.roughEyes);
    const std::vector<glm::vec3> corners = inMesh(sight.corners);
    samples.insert(samples.end(), corners.begin(), corners.end());
    const engine::MeshOrder::Trimmed trimmed =
        engine::MeshOrder::TrimFacing(mesh, corners, samples, 4.0f * push, moving);
    engine::Log::Debug(what + ": " + std::to_string(unseen) + " of " + std::to_string(before) +
                       " triangles out of the match camera's view, " + std::to_string(trimmed.dropped) +
                       " unlined never facing it, " + std::to_string(trimmed.unlined) +
                       " out of the outline pass (" +
                       std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count()) +
                       " us).");
}

void MatchView::Cut(engine::Mesh& mesh, const engine::SkinnedMeshRenderer& combined, const glm::mat4& toWorld,
                    const CameraController& camera, const std::vector<bool>& moving, const glm::vec3& eye,
                    const std::string& what) {
    const auto started = std::chrono::steady_clock::now();
    // What Fit reads of the camera, for the fingerprint (Fit works it out again when it runs).
    const CameraController::Sight sight = camera.Reach(WinnerGround(ArenaBuilder::ARENA_NUMBER));
    auto& cache = engine::World::Current().Service<engine::MeshEditCache>();
    const bool repeated =
        cache.Apply(what, mesh, CutContext(sight, combined, toWorld, moving, eye), [&](engine::Mesh& edited) {
            Fit(edited, combined, toWorld, camera, moving, true, what);
            engine::MeshOrder::NearFirst(edited, eye);
        });
    if (repeated) {
        engine::Log::Debug(what + ": the match camera's cut of an earlier match, " +
                           std::to_string(mesh.TriangleCount()) + " triangles (" +
                           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - started)
                                              .count()) +
                           " us).");
    }
}

} // namespace game
