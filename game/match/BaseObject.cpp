/*
 * Builds a match's arena from its model and changes its layout from round to round. Create loads
 * the model and hands its root to SetUp, which finds nodes by name, turns them into answer areas,
 * start spots, layouts and floor plates, and then merges their meshes into one skinned mesh.
 * Everything later is addressed by answer index, so the area list and the ring list run in
 * parallel. Initialize gives the areas their numbers, and ShowAreas moves, shows and hides the
 * parts before it refreshes the combined mesh. The handles are tested before use in a round, so an
 * area or ring that is gone is passed over.
 */
#include "game/match/BaseObject.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/NodeExtras.h"
#include "engine/render/ShownParts.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/AnswerArea.h"
#include "game/match/CameraController.h"
#include "game/match/MatchView.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {

// "Spot7" -> 7; -1 for names without the prefix.
int Numbered(const std::string& name, const std::string& prefix) {
    // The bare prefix is refused too: "Spot" alone would leave no digits, pass the digit test
    // below and come out as 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    const std::string digits = name.substr(prefix.size());
    // Without this test atoi would accept a partial number and read "Spot7b" as 7.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::atoi(digits.c_str());
}

// Keeps the order of the list, which becomes the answer order for areas. Anything but an array
// gives an empty list, and items that are not strings are dropped.
std::vector<std::string> Names(const nlohmann::json& list) {
    std::vector<std::string> names;
    if (list.is_array()) {
        for (const auto& item : list) {
            if (item.is_string()) {
                names.push_back(item.get<std::string>());
            }
        }
    }
    return names;
}

// The area's own copy of a material, so tinting one area leaves the others (and other arenas) alone.
std::shared_ptr<engine::Material> OwnCopy(const std::shared_ptr<engine::Material>& shared,
                                          const std::string& name) {
    if (shared == nullptr) {
        return nullptr;
    }
    auto copy = shared->Clone();
    copy->SetName(name);
    return copy;
}

// Fills the area from its node's children and appends the renderers it found to drawnParts, which
// SetUp later hands to the combiner. Without a ring the area's ringSR stays unset.
void SetUpArea(engine::GameObject& node, engine::GameObject* ring, AnswerArea& area,
               std::vector<engine::MeshRenderer*>& drawnParts) {
    // Spots in the order of their numbers.
    std::vector<std::pair<int, engine::GameObject*>> spots;
    // Grows by each tile's world bounds. It stays empty when the area has no tiles, which selects
    // the fixed touch box at the end.
    engine::Bounds floor;
    std::shared_ptr<engine::Material> floorMaterial;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        engine::GameObject* child = node.Child(i);
        if (int k = Numbered(child->Name(), "Spot"); k >= 0) {
            spots.emplace_back(k, child);
        } else if (Numbered(child->Name(), "Tile") >= 0) {
            if (auto* renderer = child->GetComponent<engine::MeshRenderer>()) {
                // The first tile with a material supplies the copy, and the tiles after it take
                // that same copy in place of their own.
                if (floorMaterial == nullptr) {
                    floorMaterial = OwnCopy(renderer->SharedMaterial(), node.Name() + "Floor");
                }
                if (floorMaterial != nullptr) {
                    renderer->SetSharedMaterial(floorMaterial); // the tiles tint together, in one batch
                }
                area.renderers.emplace_back(renderer);
                floor.Encapsulate(renderer->WorldBounds());
            }
        }
    }
    // Sorts by number, not by text or child order, so Spot10 comes after Spot2. Gaps close up:
    // Spot0 and Spot2 become entries 0 and 1.
    std::sort(spots.begin(), spots.end());
    const glm::vec3 centre = node.GetTransform().Position();
    for (const auto& [k, spot] : spots) {
        // Stored as the way from the spot to the centre, not as a place: centre (3, 0, 1) and spot
        // (2, 0, 1) give (1, 0, 0). Subtract the entry from the area's centre to get the spot
        // back. Being relative, it stays valid when ShowAreas moves the area.
        area.positions.push_back(centre - spot->GetTransform().Position());
    }
    // One flag per entry of positions, so this has to follow the loop that fills it.
    area.takenSpots.assign(area.positions.size(), false);
    area.Validate();
    if (ring != nullptr) {
        if (auto* renderer = ring->GetComponent<engine::MeshRenderer>()) {
            renderer->SetSharedMaterial(OwnCopy(renderer->SharedMaterial(), ring->Name()));
            area.ringSR = renderer;
        }
    }
    area.animator = node.GetComponent<engine::Animator>();
    // The tiles, the pit below them and the ring are drawn by the arena's combined mesh.
    for (const auto& renderer : area.renderers) {
        drawnParts.push_back(renderer.Get());
    }
    if (engine::GameObject* pit = node.FindChild("Pit")) {
        drawnParts.push_back(pit->GetComponent<engine::MeshRenderer>());
    }
    if (area.ringSR) {
        drawnParts.push_back(area.ringSR.Get());
    }
    // The touch box covers the floor tiles, a little higher than the floor so a finger on a contestant
    // counts.
    auto& collider = node.AddComponent<engine::Collider>();
    // Raising the centre by 0.15 and the height by 0.3 keeps the bottom where it was and lifts
    // only the top. Tiles from y -0.1 to 0.1 give a box from -0.1 to 0.4.
    if (!floor.Empty()) {
        collider.SetCenter(floor.Center() - centre + glm::vec3(0.0f, 0.15f, 0.0f));
        collider.SetSize(glm::vec3(floor.Size().x, floor.Size().y + 0.3f, floor.Size().z));
    } else {
        // With no tiles to measure, a fixed box reaches from the node's own height to 0.4 above
        // it.
        collider.SetCenter(glm::vec3(0.0f, 0.2f, 0.0f));
        collider.SetSize(glm::vec3(2.0f, 0.4f, 1.7f));
    }
}

} // namespace

BaseObject* BaseObject::Create(int number) {
    const std::string path = "QuestionBase" + std::to_string(number);
    auto model = engine::Model::Load(path);
    if (model == nullptr) {
        engine::Log::Error("Failed to load arena '" + path + "': no such model.");
        return nullptr;
    }
    engine::GameObject& root = model->Instantiate();
    auto& base = root.AddComponent<BaseObject>();
    // The arena is returned built but not numbered: Initialize and ShowAreas are left to the
    // caller.
    base.SetUp(root);
    return &base;
}

void BaseObject::SetUp(engine::GameObject& root) {
    const auto* extras = root.GetComponent<engine::NodeExtras>();
    // A null value stands in for missing extras, so the type checks below see neither a list nor
    // an object and fall through to their defaults.
    const nlohmann::json none;
    const nlohmann::json& areaList = extras != nullptr ? extras->Get("areas") : none;
    std::vector<std::string> areaNames = Names(areaList);
    std::vector<engine::MeshRenderer*> drawnParts;
    // Without a list of names, the nodes Area0 to Area3 that exist are taken in number order. A
    // gap shifts the later ones: Area0 and Area2 alone become answers 0 and 1.
    if (areaNames.empty()) {
        for (int i = 0; i < MAX_AREAS; ++i) {
            if (root.FindChild("Area" + std::to_string(i)) != nullptr) {
                areaNames.push_back("Area" + std::to_string(i));
            }
        }
    }
    for (const std::string& name : areaNames) {
        engine::GameObject* node = root.FindChild(name);
        if (node == nullptr) {
            engine::Log::Error("Failed to set up area '" + name + "': the arena has no such node.");
            continue;
        }
        engine::GameObject* ring = root.FindChild(name + "Ring");
        auto& area = node->AddComponent<AnswerArea>();
        SetUpArea(*node, ring, area, drawnParts);
        answerAreas.emplace_back(&area);
        // Added even when the ring is null, because ShowAreas uses one index for both lists.
        // Skipping it would pair later areas with the wrong rings.
        rings.emplace_back(ring);
    }

    std::vector<std::string> startNames = Names(extras != nullptr ? extras->Get("starts") : none);
    for (const std::string& name : startNames) {
        if (engine::GameObject* start = root.FindChild(name)) {
            starts.push_back({start->GetTransform().Position(), start->GetTransform().Rotation()});
        }
    }

    const nlohmann::json& layoutList = extras != nullptr ? extras->Get("layouts") : none;
    if (layoutList.is_object()) {
        for (const auto& [key, centres] : layoutList.items()) {
            // A key that is not a number becomes 0 and fails the count test below.
            const int count = std::atoi(key.c_str());
            Layout layout;
            for (const auto& c : centres) {
                // Each point is an x and z pair: [-2, 1] becomes (-2, 0, 1). A malformed point is
                // dropped, which leaves the layout short, so the whole layout is then refused.
                if (c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_number()) {
                    layout.emplace_back(c[0].get<float>(), 0.0f, c[1].get<float>());
                }
            }
            if (count >= 2 && static_cast<int>(layout.size()) == count) {
                layouts[count] = layout;
            } else {
                engine::Log::Warning("Arena layout for " + key + " answers is not " + key +
                                     " points; left out.");
            }
        }
    }
    for (int count = 2; count <= MAX_AREAS; ++count) {
        if (engine::GameObject* floor = root.FindChild("Floor" + std::to_string(count))) {
            floors[count] = floor;
        }
    }
    // The whole arena floor as one mesh whose bones are its parts: the platform and its start pads, the floor
    // plates (one shown per answer count), and every area's trapdoor tiles (still swinging with its "Open"
    // clip), pit and ring. One draw and one outline; a part hides with its object, and the tiles and rings
    // tint on their own as their joints' tints.
    for (const char* name : {"Platform", "StartPads"}) {
        if (engine::GameObject* part = root.FindChild(name)) {
            drawnParts.push_back(part->GetComponent<engine::MeshRenderer>());
        }
    }
    for (const auto& [count, floor] : floors) {
        drawnParts.push_back(floor->GetComponent<engine::MeshRenderer>());
    }
    // Runs once every area, ring and plate has been collected. If it gives no mesh, shownParts
    // stays unset and ShowAreas simply has nothing to refresh.
    if (engine::SkinnedMeshRenderer* drawn =
            engine::MeshCombiner::Combine(root, drawnParts, engine::MeshCombiner::Looks::PartTints)) {
        for (const auto& handle : answerAreas) {
            AnswerArea& area = *handle.Get();
            // -1 marks an area without a ring.
            const int ring = area.ringSR ? drawn->BoneIndex(area.ringSR->Owner()) : -1;
            std::vector<int> tiles;
            for (const auto& tile : area.renderers) {
                if (const int joint = drawn->BoneIndex(tile->Owner()); joint >= 0) {
                    tiles.push_back(joint);
                }
            }
            area.drawnBy = drawn;
            area.ringJoint = ring;
            area.floorJoints = std::move(tiles);
        }
        // A round shows one floor plate and two to four areas: what it leaves out is not drawn at all.
        auto& parts = drawn->Owner().AddComponent<engine::ShownParts>();
        parts.Track(*drawn);
        // Seen from the match camera all match: what it can never show goes, and the nearer parts come first,
        // so the depth test spares what lies behind them (the platform under the areas, the far rim). The
        // areas' tiles swing and the areas and rings move with the layouts: only the rest is judged.
        const engine::Camera* camera = engine::Camera::Main();
        const auto* framing = camera != nullptr ? camera->Owner().GetComponent<CameraController>() : nullptr;
        // The trimming needs the main camera with its CameraController to exist before the arena
        // is created. Otherwise the mesh stays whole and in its given order.
        if (framing != nullptr) {
            std::vector<bool> moving = MatchView::AnimatedJoints(root, *drawn);
            for (size_t joint = 0; joint < drawn->BoneCount(); ++joint) {
                // Climbs from the joint towards the root, so a tile counts as moving through the
                // area above it, while a ring is matched by itself.
                for (const engine::GameObject* node = drawn->Bone(joint); node != nullptr && node != &root;
                     node = node->Parent()) {
                    const bool area = node->GetComponent<AnswerArea>() != nullptr;
                    const bool ring = std::any_of(rings.begin(), rings.end(),
                                                  [node](const auto& r) { return r.Get() == node; });
                    if (area || ring) {
                        moving[joint] = true;
                    }
                }
            }
            const glm::mat4 toWorld = root.GetTransform().LocalToWorld();
            // Carries the camera's position into the arena root's space. The 1 in the fourth
            // component makes the root's translation count.
            const glm::vec3 eye(root.GetTransform().WorldToLocal() *
                                glm::vec4(camera->GetTransform().Position(), 1.0f));
            parts.Rework([&](engine::Mesh& whole) {
                // Trimming comes first, so the sort handles only the triangles that are left.
                MatchView::Fit(whole, *drawn, toWorld, *framing, moving, true, false, "The arena");
                engine::MeshOrder::NearFirst(whole, eye);
            });
        }
        shownParts = &parts;
    }
    // Until the first ShowAreas call, ShownArea answers for every area.
    shown = static_cast<int>(answerAreas.size());
}

void BaseObject::Initialize() {
    for (size_t i = 0; i < answerAreas.size(); ++i) {
        if (answerAreas[i]) {
            // The number is the place in the list, so a missing area does not shift those after
            // it.
            answerAreas[i]->Initialize(static_cast<int>(i));
        }
    }
}

BaseObject::Layout BaseObject::LayoutFor(int count) const {
    if (auto it = layouts.find(count); it != layouts.end()) {
        return it->second;
    }
    // The fallback reads where the areas stand now, which may be where an earlier round's layout
    // put them. It ends at the last area, so the result can be shorter than count. A missing area
    // yields the origin to keep the indices aligned.
    Layout current;
    for (int i = 0; i < count && i < static_cast<int>(answerAreas.size()); ++i) {
        current.push_back(answerAreas[i] ? answerAreas[i]->GetTransform().Position() : glm::vec3(0.0f));
    }
    return current;
}

void BaseObject::ShowAreas(int count) {
    const int areas = static_cast<int>(answerAreas.size());
    if (count > areas) {
        engine::Log::Warning("A round of " + std::to_string(count) + " answers on an arena of " +
                             std::to_string(areas) + " areas shows only " + std::to_string(areas) + ".");
    }
    // A count of 5 on four areas shows four, and a negative count hides them all. The layout, the
    // plates and shown all use the clamped value.
    count = std::clamp(count, 0, areas);
    const Layout layout = LayoutFor(count);
    for (int i = 0; i < areas; ++i) {
        AnswerArea* area = answerAreas[i].Get();
        if (area == nullptr) {
            continue;
        }
        const bool visible = i < count;
        if (visible && i < static_cast<int>(layout.size())) {
            glm::vec3 at = layout[i];
            // Layout points lie at y = 0, so the area keeps its own height, and its ring is set to
            // that height as well.
            at.y = area->GetTransform().Position().y;
            area->GetTransform().SetPosition(at);
            if (rings[i]) {
                rings[i]->GetTransform().SetPosition(at);
            }
        }
        area->Owner().SetActive(visible);
        if (rings[i]) {
            rings[i]->SetActive(visible);
        }
        // Hidden areas are released too, so none returns in a later round with spots still taken.
        area->ReleaseSpots();
    }
    for (auto& [answers, floor] : floors) {
        if (floor) {
            // Plates are kept for 2 answers and up, so a count of 0 or 1 leaves every plate
            // hidden.
            floor->SetActive(answers == count);
        }
    }
    shown = count;
    // Has to come after all the SetActive calls above, since the refresh goes by which parts are
    // active.
    if (engine::ShownParts* parts = shownParts.Get()) {
        parts->Refresh();
    }
}

AnswerArea* BaseObject::ShownArea(int answer) const {
    if (answer < 0 || answer >= shown || answer >= static_cast<int>(answerAreas.size())) {
        return nullptr;
    }
    // Can still be null for an index in range, when the area itself is gone.
    return answerAreas[answer].Get();
}

std::optional<glm::vec3> BaseObject::Anchor(const std::string& name) const {
    if (engine::GameObject* anchor = Owner().FindChild("Anchors/" + name)) {
        return anchor->GetTransform().Position();
    }
    return std::nullopt;
}

} // namespace game
