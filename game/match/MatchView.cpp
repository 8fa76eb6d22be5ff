/*
 * Prepares the combined arena and scenery meshes for the match camera. AnimatedJoints finds the
 * joints that may move, and Fit takes that list and removes triangles in up to three passes: out
 * of view, facing away, hidden. WinnerGround feeds the camera's reach, so the closing shot on a
 * winner counts as well. Fit keeps its latest results in a list shared by the process, under a
 * lock, and reuses one when the digest of its input matches. DrawBehindTheArena works on materials
 * alone and doesn't depend on the rest.
 */
#include "game/match/MatchView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshOcclusion.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/CameraController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace game {
namespace {

// The outline's push in pixels of a 1920-pixel-tall frame per unit of line width (the toon shader's unit).
constexpr float PUSH_PIXELS = 2.5f;
constexpr float FRAME_HEIGHT = 1920.0f;
// How far inside an occluder's edges (pixels of that frame) a hidden triangle must stay: the rasteriser's
// rounding, and a screen with fewer pixels.
constexpr float MARGIN_PIXELS = 3.0f;

// What a cut made of a mesh, by a digest of everything it read: a match builds the same scenery and arena
// from the same models for the same camera each time, and the cut costs the build frame several milliseconds.
struct Cut {
    // Digest of the mesh and its surroundings before cutting; the fields below hold the state
    // after it.
    uint64_t key = 0;
    std::vector<uint32_t> indices;
    std::vector<engine::SubMesh> subMeshes;
    std::string counts;
};
// The list is searched from the front and the oldest entry goes first, so a ninth different mesh
// pushes out the first.
constexpr size_t KEPT_CUTS = 8;

// Folds raw bytes into one 64-bit value, so order matters. Feed it only types without padding,
// whose bytes would differ between equal values; that is why Fit adds a submesh field by field.
class Digest {
public:
    template <typename T> void Add(const std::vector<T>& values) {
        // The length goes in first, so moving an element from the end of one list to the start of
        // the next changes the digest.
        Add(values.size());
        Bytes(values.data(), values.size() * sizeof(T));
    }
    template <typename T> void Add(const T& value) { Bytes(&value, sizeof(T)); }
    uint64_t Value() const { return hash; }

private:
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    uint64_t hash = 14695981039346656037ull;
};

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
        // The mesh's own heights are flattened to 0, so the box starts level at the node's height:
        // with a translation of 0.1 it reaches from 0.1 to 0.45 once the stance is added.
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
                // An empty target means the animator's own object. A target that isn't found is
                // skipped, as it can move nothing.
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
        // Walks from the bone up through its parents, since a bone without a channel is still
        // carried along by an animated ancestor.
        for (const engine::GameObject* node = combined.Bone(j); node != nullptr; node = node->Parent()) {
            if (std::find(animated.begin(), animated.end(), node) != animated.end()) {
                moving[j] = true;
                break;
            }
        }
    }
    return moving;
}

void MatchView::DrawBehindTheArena(engine::SkinnedMeshRenderer& scenery) {
    for (size_t m = 0; m < scenery.MaterialCount(); ++m) {
        const auto& shared = scenery.SharedMaterial(m);
        // Looks at the shared material first, so GetMaterial is asked only for those that change.
        // Materials already at or beyond this queue keep their place.
        if (shared != nullptr && shared->GetRenderQueue() < SCENERY_QUEUE) {
            scenery.GetMaterial(m).SetRenderQueue(SCENERY_QUEUE);
        }
    }
}

void MatchView::Fit(engine::Mesh& mesh, const engine::SkinnedMeshRenderer& combined, const glm::mat4& toWorld,
                    const CameraController& camera, const std::vector<bool>& moving, bool dropUnseen,
                    bool dropHidden, const std::string& what) {
    const auto started = std::chrono::steady_clock::now();
    const CameraController::Sight sight = camera.Reach(WinnerGround(ArenaBuilder::ARENA_NUMBER));
    // The camera may see anything, so no triangle can be ruled out and the mesh stays whole.
    if (sight.everything) {
        return;
    }
    mesh.EnsureStreams(); // read below; a combined mesh lets them go once drawn
    // All of this must be read before the first cut below: the key has to describe the mesh as it
    // came in, or the next build would never match it.
    Digest digest;
    digest.Add(mesh.Positions);
    digest.Add(mesh.Indices);
    digest.Add(mesh.SubMeshes.size());
    for (const engine::SubMesh& sub : mesh.SubMeshes) {
        digest.Add(sub.indexStart);
        digest.Add(sub.indexCount);
        digest.Add(sub.outlineCount);
    }
    digest.Add(mesh.OutlineNormals);
    digest.Add(mesh.Joints);
    // A vector<bool> packs its bits and has no data(), so it goes in one by one.
    for (bool m : moving) {
        digest.Add(m);
    }
    digest.Add(toWorld);
    digest.Add(sight.eyes);
    digest.Add(sight.roughEyes);
    digest.Add(sight.corners);
    for (float value :
         {sight.halfHeight, sight.halfWidth, sight.lowestPitch, sight.highestPitch, sight.farClip}) {
        digest.Add(value);
    }
    for (size_t m = 0; m < combined.MaterialCount(); ++m) {
        const auto& material = combined.SharedMaterial(m);
        // Width and queue are in the key because they decide the outline push and which faces may
        // hide others; -1 stands for a missing material.
        digest.Add(material != nullptr ? material->GetFloat("_OtlWidth") : -1.0f);
        digest.Add(material != nullptr ? material->GetRenderQueue() : -1);
    }
    digest.Add(dropUnseen);
    digest.Add(dropHidden);
    static std::mutex cutsLock;
    static std::vector<Cut> cuts;
    {
        // Held only for the search and again for the storing, not during the cut. Two threads with
        // the same mesh may both do the work, which costs time but gives the same result.
        const std::lock_guard<std::mutex> lock(cutsLock);
        for (const Cut& cut : cuts) {
            if (cut.key == digest.Value()) {
                mesh.Indices = cut.indices;
                mesh.SubMeshes = cut.subMeshes;
                mesh.MarkChanged();
                engine::Log::Debug(what + ": " + cut.counts + " (as the last build cut it).");
                return;
            }
        }
    }
    const size_t before = mesh.TriangleCount();
    size_t unseen = 0;
    if (dropUnseen) {
        // The longest axis of the transform, so a sphere still encloses its piece under uneven
        // scaling: with axis lengths 1, 1 and 2, a radius of 0.5 becomes 1.0.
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
    // The longest outline normal; without any it stays 0 and so does the push.
    float weight = 0.0f;
    for (const glm::vec3& n : mesh.OutlineNormals) {
        weight = std::max(weight, glm::length(n));
    }
    // Half the frame's height over the tangent of the half angle, in degrees: at 30 that is 960 /
    // 0.577, about 1663 pixels. A width of 2 and a weight of 1 then push by 5 pixels, about 0.003
    // radians.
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
    // The samples take in the corners as well as the rough eyes, so the extreme positions are
    // tried too.
    samples.insert(samples.end(), corners.begin(), corners.end());
    const engine::MeshOrder::Trimmed trimmed =
        engine::MeshOrder::TrimFacing(mesh, corners, samples, 4.0f * push, moving);
    size_t hidden = 0;
    if (dropHidden) {
        engine::MeshOcclusion::Options options;
        options.marginAngle = MARGIN_PIXELS / pixelsPerRadian;
        options.lineAngle = push;
        const auto* lens = camera.Owner().GetComponent<engine::Camera>();
        options.nearClip = lens != nullptr ? lens->NearClip() : 1.0f;
        options.moving = moving;
        const float scale = std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                                      glm::length(glm::vec3(toWorld[2]))});
        options.mightSee = [&](const glm::vec3& centre, float radius) {
            return sight.MightSee(glm::vec3(toWorld * glm::vec4(centre, 1.0f)), radius * scale);
        };
        for (size_t m = 0; m < mesh.SubMeshCount(); ++m) {
            const auto& material = m < combined.MaterialCount() ? combined.SharedMaterial(m) : nullptr;
            // One entry per submesh, in the same order. Only one with a material drawn ahead of
            // the transparent queue may hide others, as glass would let them show through; a
            // submesh without a material hides nothing.
            options.occludingSubMeshes.push_back(material != nullptr && material->GetRenderQueue() <
                                                                            engine::RenderQueue::TRANSPARENT);
        }
        hidden = engine::MeshOcclusion::DropHidden(mesh, corners, options);
    }
    // Kept with the cut, so a later reuse can log the same numbers.
    const std::string counts = std::to_string(unseen) + " of " + std::to_string(before) +
                               " triangles out of the match camera's view, " +
                               std::to_string(trimmed.dropped) + " unlined never facing it, " +
                               std::to_string(trimmed.unlined) + " out of the outline pass, " +
                               std::to_string(hidden) + " hidden behind its faces";
    engine::Log::Debug(what + ": " + counts + " (" +
                       std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count()) +
                       " us).");
    const std::lock_guard<std::mutex> lock(cutsLock);
    if (cuts.size() >= KEPT_CUTS) {
        cuts.erase(cuts.begin());
    }
    // Stored after the last pass, so a reuse gets the indices and the submesh ranges that belong
    // together.
    cuts.push_back({digest.Value(), mesh.Indices, mesh.SubMeshes, counts});
}

} // namespace game
