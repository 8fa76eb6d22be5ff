// The low-detail copies the models carry for the match (tools/models/lod.js), as the importer links them: a
// copy is drawn with its mesh's materials and skin, so every one of its vertices must be one of the mesh's
// (position, normal, skin, baked colour), its outline normals as wide and pointing as the mesh's, and its
// parts the mesh's. A copy that does not match its mesh is left out with a warning.
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Mesh;
using engine::Model;

// Checks the link between a mesh and its low-detail copy from two sides. The first test loads the
// character and hat files listed here and compares each linked pair through Mismatch; the second
// alters the JSON of one character with Rewritten and checks that the importer drops the link and
// logs a warning. The list is sorted because directory iteration has no set order, so failures
// come out in the same order on each run.
std::vector<std::filesystem::path> CastAndHats() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"Characters", "Hats"}) {
        for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / folder)) {
            if (entry.path().extension() == ".glb") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Compares a copy with its mesh; returns what is wrong, or "".
std::string Mismatch(const Mesh& full, const Mesh& low) {
    // These comparisons come first because the code below indexes the copy's sub-meshes by the
    // mesh's count, and reads skin and colours from both whenever the copy has them.
    if (low.SubMeshCount() != full.SubMeshCount() || low.IsSkinned() != full.IsSkinned() ||
        low.Colors.empty() != full.Colors.empty() || low.Emissions.empty() != full.Emissions.empty()) {
        return "other parts or streams";
    }
    for (size_t s = 0; s < full.SubMeshCount(); ++s) {
        // Each part of the copy must keep some triangles, and must have an outline exactly when
        // the mesh's part has one.
        if (low.GetSubMesh(s).indexCount == 0 ||
            (low.GetSubMesh(s).outlineCount == 0) != (full.GetSubMesh(s).outlineCount == 0)) {
            return "sub-mesh " + std::to_string(s) + " lost its triangles or its line";
        }
    }
    // Each vertex of the copy is a vertex of the mesh: same place, normal, skin and colour.
    using Key = std::tuple<float, float, float, float, float, float>;
    // A multimap, since vertices can share place and normal yet differ in skin or colour. The key
    // compares floats exactly, so the copy has to reuse the mesh's values; a vertex moved by a
    // rounding error counts as a stranger.
    std::multimap<Key, size_t> byPlace;
    for (size_t v = 0; v < full.VertexCount(); ++v) {
        const glm::vec3& p = full.Positions[v];
        const glm::vec3& n = full.Normals[v];
        byPlace.emplace(Key{p.x, p.y, p.z, n.x, n.y, n.z}, v);
    }
    // Marks the vertices the index list uses, so that the loop below can pass over the rest.
    std::vector<bool> drawn(low.VertexCount(), false);
    for (uint32_t i : low.Indices) {
        drawn[i] = true;
    }
    size_t strangers = 0;
    size_t badOutlines = 0;
    std::string firstBad;
    for (size_t v = 0; v < low.VertexCount(); ++v) {
        if (!drawn[v]) {
            continue; // kept for a corner's outline normal only
        }
        const glm::vec3& p = low.Positions[v];
        const glm::vec3& n = low.Normals[v];
        auto [first, last] = byPlace.equal_range(Key{p.x, p.y, p.z, n.x, n.y, n.z});
        bool found = false;
        // The search ends at the first candidate whose skin and colour agree, and the outline
        // normal is compared with that one alone.
        for (auto it = first; it != last && !found; ++it) {
            const size_t t = it->second;
            found = (!low.IsSkinned() ||
                     (low.Joints[v] == full.Joints[t] && low.Weights[v] == full.Weights[t])) &&
                    (low.Colors.empty() || low.Colors[v] == full.Colors[t]);
            if (found) {
                // The outline hull: pushed out as far (the line's width) and the same way (closed where the
                // mesh's is).
                const glm::vec3 a = low.OutlineNormals[v];
                const glm::vec3 b = full.OutlineNormals[t];
                // Lengths may differ by less than 0.001 and directions by roughly 5.7 degrees.
                // With both lengths 0.5 the dot product must exceed 0.24875. A mesh normal of
                // nearly zero length has no direction, so then only the length is compared.
                const bool same =
                    std::abs(glm::length(a) - glm::length(b)) < 1e-3f &&
                    (glm::length(b) < 1e-6f || glm::dot(a, b) > 0.995f * glm::length(a) * glm::length(b));
                badOutlines += same ? 0 : 1;
                if (!same && firstBad.empty()) {
                    firstBad = " (first at " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                               std::to_string(p.z) + ")";
                }
            }
        }
        strangers += found ? 0 : 1;
    }
    // Strangers are reported ahead of outline faults, because a vertex with no counterpart never
    // had its outline compared.
    if (strangers > 0) {
        return std::to_string(strangers) + " vertices that are not the mesh's";
    }
    if (badOutlines > 0) {
        return std::to_string(badOutlines) + " vertices whose outline normal differs from the mesh's" +
               firstBad;
    }
    return "";
}

TEST(LowDetail, EveryBodyAndHatHasACopyWithTheMeshsSkinSeamsAndOutline) {
    testing_support::TestWorld world("low-detail");
    size_t fullTriangles = 0;
    size_t lowTriangles = 0;
    size_t meshes = 0;
    for (const auto& file : CastAndHats()) {
        std::string error;
        auto model = Model::LoadFile(file, error);
        ASSERT_NE(model, nullptr) << file << ": " << error;
        for (const auto& entry : model->Meshes()) {
            const Mesh& mesh = *entry.mesh;
            // Meshes() lists the copies beside the full meshes, so a copy is recognised by another
            // entry pointing to it. It is then skipped, as it was or will be compared through its
            // owner.
            bool isCopy = false;
            for (const auto& other : model->Meshes()) {
                isCopy = isCopy || other.mesh->LowDetail == entry.mesh;
            }
            if (isCopy) {
                EXPECT_EQ(mesh.LowDetail, nullptr) << file.filename() << ": a copy has no copy of its own";
                continue;
            }
            ASSERT_NE(mesh.LowDetail, nullptr) << file.filename() << ": " << mesh.Name << " has no copy";
            EXPECT_EQ(Mismatch(mesh, *mesh.LowDetail), "") << file.filename() << ": " << mesh.Name;
            // A single copy may keep all its triangles, as a small mesh may have none to spare;
            // the saving is demanded only of the totals below, where 740 of 1000 would pass and
            // 750 would not.
            EXPECT_LE(mesh.LowDetail->TriangleCount(), mesh.TriangleCount()) << file.filename();
            fullTriangles += mesh.TriangleCount();
            lowTriangles += mesh.LowDetail->TriangleCount();
            ++meshes;
        }
    }
    EXPECT_GE(meshes, 24u + 16u + 5u) << "every body, every hat and the five default hats";
    EXPECT_LT(static_cast<double>(lowTriangles), 0.75 * static_cast<double>(fullTriangles))
        << "the copies are a real saving";
}

// A .glb with its JSON changed.
std::vector<uint8_t> Rewritten(const std::vector<uint8_t>& glb,
                               const std::function<void(nlohmann::json&)>& change) {
    // Assembles the number byte by byte, lowest first as .glb files store it, so the result does
    // not depend on the machine's byte order or on alignment.
    auto read32 = [&glb](size_t at) {
        return static_cast<uint32_t>(glb[at]) | static_cast<uint32_t>(glb[at + 1]) << 8 |
               static_cast<uint32_t>(glb[at + 2]) << 16 | static_cast<uint32_t>(glb[at + 3]) << 24;
    };
    // A .glb starts with a 12-byte header, followed by the JSON chunk's length at 12, its type at
    // 16 and its text from 20. The input is taken to be a whole, valid file; no bounds are
    // checked.
    const uint32_t jsonLength = read32(12);
    nlohmann::json doc = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLength);
    change(doc);
    std::string json = doc.dump();
    // Chunks must end on a four-byte boundary, and JSON is padded with spaces: 101 characters
    // become 104. The lengths written below are taken after this padding.
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<uint8_t> out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    // Copied as it stands, with its own chunk header, so changes must be confined to the JSON and
    // leave the buffer's layout alone.
    const std::vector<uint8_t> rest(glb.begin() + 20 + jsonLength, glb.end()); // the binary chunk
    put32(0x46546C67);
    put32(2);
    // The total length covers the 12-byte header, the 8-byte chunk header, the new JSON and the
    // remaining bytes. It has to be computed anew because the edit can change the size of the
    // JSON.
    put32(static_cast<uint32_t>(20 + json.size() + rest.size()));
    put32(static_cast<uint32_t>(json.size()));
    put32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(LowDetail, ACopyThatDoesNotMatchItsMeshIsLeftOut) {
    testing_support::TestWorld world("low-detail-bad");
    auto bytes = engine::Files::ReadBytes(engine::Paths::AssetsDir() / "Characters" / "Frog.glb");
    ASSERT_TRUE(bytes);
    // The returned pointer is not owning and is good only while the model lives.
    auto body = [](const Model& model) -> const Mesh* {
        for (const auto& entry : model.Meshes()) {
            if (entry.mesh->Name == "Body") {
                return entry.mesh.get();
            }
        }
        return nullptr;
    };
    // Follows the index in Body's extras to the copy's entry in the mesh list. It returns a
    // reference so that edits land in the document itself; the whole document is returned only if
    // there is no Body.
    auto lowOf = [](nlohmann::json& doc) -> nlohmann::json& {
        for (auto& mesh : doc["meshes"]) {
            if (mesh["name"] == "Body") {
                return doc["meshes"][mesh["extras"]["lowDetail"].get<size_t>()];
            }
        }
        return doc;
    };
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        bool linked;
    };
    // The first case changes nothing and must stay linked. It shows that a lost link in the other
    // cases comes from the edit and not from rewriting the file.
    const Case cases[] = {
        {"as built", [](nlohmann::json&) {}, true},
        {"parts on other materials",
         [&](nlohmann::json& doc) {
             auto& parts = lowOf(doc)["primitives"];
             // The part count and the set of materials stay the same; only which part uses which
             // material differs, so comparing counts alone would not catch it.
             std::swap(parts[0]["material"], parts[1]["material"]);
         },
         false},
        {"a part missing", [&](nlohmann::json& doc) { lowOf(doc)["primitives"].erase(0); }, false},
        {"no skin",
         [&](nlohmann::json& doc) {
             for (auto& part : lowOf(doc)["primitives"]) {
                 // Both skin attributes go from every part, which leaves an unskinned copy beside
                 // a skinned mesh.
                 part["attributes"].erase("JOINTS_0");
                 part["attributes"].erase("WEIGHTS_0");
             }
         },
         false},
        {"names itself",
         [](nlohmann::json& doc) {
             for (size_t m = 0; m < doc["meshes"].size(); ++m) {
                 if (doc["meshes"][m]["name"] == "Body") {
                     // The index is valid but points back at Body, so a range check alone would
                     // accept it.
                     doc["meshes"][m]["extras"]["lowDetail"] = m;
                 }
             }
         },
         false},
        {"names no mesh",
         [](nlohmann::json& doc) {
             for (auto& mesh : doc["meshes"]) {
                 if (mesh["name"] == "Body") {
                     mesh["extras"]["lowDetail"] = 99;
                 }
             }
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a warning from one case cannot satisfy the check
        // of the next.
        testing_support::LogCapture log;
        std::string error;
        auto model = Model::FromGlb(Rewritten(*bytes, c.change), "Frog", error);
        // An unusable copy costs only the link: the model must still load and Body must still be
        // there.
        ASSERT_NE(model, nullptr) << c.name << ": " << error;
        const Mesh* mesh = body(*model);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->LowDetail != nullptr, c.linked) << c.name;
        // The warning has to appear exactly when the link is dropped, so the unchanged case also
        // proves that a good copy is not complained about.
        EXPECT_EQ(log.Contains("'Body' names a low-detail copy that does not match it"), !c.linked) << c.name;
    }
}

} // namespace
